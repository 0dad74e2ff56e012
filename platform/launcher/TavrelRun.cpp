// tavrel-run [project-folder]
//
// Stands in for the Android activity: fixes the "assets:" folder, loads the libraries as the
// activity does and calls the application library's exported main. It reads no other argument.
// A project folder that holds lib/libBrivak.so (a model built for that project) gets that model
// runtime loaded first, so the application binds to it instead of the blank default one.

#include <cstdio>
#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <string>
#include <unistd.h>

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

bool FileExists(const std::string& path)
{
    return access(path.c_str(), R_OK) == 0;
}

void* Load(const std::string& path)
{
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle)
        std::fprintf(stderr, "tavrel-run: cannot load %s: %s\n", path.c_str(), dlerror());
    return handle;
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
    const std::string projectModel = folder + "/lib/libBrivak.so";
    if (FileExists(projectModel) && !Load(projectModel))
        return 2;

    void* tavrel = Load(libFolder + "/libTavrel.so");
    if (!tavrel)
        return 2;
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
