// tavrel-run [project-folder]
//
// Stands in for the Android activity: fixes the "assets:" folder, loads the libraries as the
// activity does and calls the application library's exported main. It reads no other argument.
// A project folder that holds lib/libBrivak.so (a model built for that project) gets that model
// runtime loaded first, so the application binds to it instead of the blank default one. When
// that library is missing, unreadable or no model library, the blank default model runs; the
// launcher then says so (the file and the reason) through QORV_LAUNCH_NOTE, which the
// application shows in its message window and on the standard error stream.

#include "platform/launcher/ElfSymbols.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string ExecutableFolder()
{
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0)
        return ".";
    buf[n] = '\0';
    std::string path(buf);
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string AbsoluteFolder(const std::string& folder)
{
    char buf[PATH_MAX];
    if (!realpath(folder.c_str(), buf))
        return std::string();
    return buf;
}

void* Load(const std::string& path)
{
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle)
        std::fprintf(stderr, "tavrel-run: cannot load %s: %s\n", path.c_str(), dlerror());
    return handle;
}

// The model-interface functions the application library needs, one of them when there are
// several missing ("Sim_Run and 3 more").
std::string Missing(void* model, const std::vector<std::string>& needed)
{
    std::string first;
    int more = 0;
    for (const std::string& name : needed) {
        if (dlsym(model, name.c_str()))
            continue;
        if (first.empty())
            first = name;
        else
            ++more;
    }
    if (more > 0)
        first += " and " + std::to_string(more) + " more";
    return first;
}

// Loads the project's model library when it is one; otherwise returns why not (the default
// blank model then runs). Empty when there is no reason to say anything.
std::string LoadProjectModel(const std::string& path, const std::string& appLibrary)
{
    struct stat info
    {
    };
    if (stat(path.c_str(), &info) != 0)
        return errno == ENOENT
            ? "the project has no model library " + path
            : "cannot read the project's model library " + path + ": " + std::strerror(errno);
    if (!S_ISREG(info.st_mode))
        return "the project's model library " + path + " is not a regular file";
    if (access(path.c_str(), R_OK) != 0)
        return "cannot read the project's model library " + path + ": " + std::strerror(errno);
    // Loaded locally first: a library that turns out not to be a model must not stand in for
    // the default runtime when the application library binds.
    void* probe = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!probe)
        return "the project's model library " + path + " cannot be loaded: " + dlerror();
    std::vector<std::string> needed;
    std::string error;
    std::string missing;
    if (UndefinedDynamicSymbols(appLibrary, "Sim_", needed, error))
        missing = Missing(probe, needed);
    dlclose(probe);
    if (!missing.empty())
        return "the project's model library " + path + " is not a model library: it lacks "
            + missing;
    if (!dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL))
        return "the project's model library " + path + " cannot be loaded: " + dlerror();
    return std::string();
}

} // namespace

int main(int argc, char** argv)
{
    std::string project;
    if (argc > 1 && argv[1][0] != '\0')
        project = argv[1];
    else if (const char* env = getenv("QORV_ASSETS"); env && *env)
        project = env;
    else
        project = ".";

    const std::string folder = AbsoluteFolder(project);
    if (folder.empty()) {
        std::fprintf(stderr, "tavrel-run: project folder not found: %s\n", project.c_str());
        return 2;
    }
    setenv("QORV_ASSETS", folder.c_str(), 1);

    const std::string libFolder = ExecutableFolder() + "/../lib";
    const std::string appLibrary = libFolder + "/libTavrel.so";
    const std::string problem = LoadProjectModel(folder + "/lib/libBrivak.so", appLibrary);
    if (!problem.empty())
        setenv("QORV_LAUNCH_NOTE", (problem + "; running the default blank model").c_str(), 1);
    else
        unsetenv("QORV_LAUNCH_NOTE");

    void* tavrel = Load(appLibrary);
    if (!tavrel) {
        if (!problem.empty())
            std::fprintf(stderr, "tavrel-run: %s\n", problem.c_str());
        return 2;
    }
    using MainFunc = int (*)(int, char**);
    auto appMain = reinterpret_cast<MainFunc>(dlsym(tavrel, "main"));
    if (!appMain) {
        std::fprintf(stderr, "tavrel-run: libTavrel.so exports no main\n");
        return 2;
    }
    // The activity hands over only the program name.
    char* appArgv[] = { argv[0], nullptr };
    return appMain(1, appArgv);
}
