#include "model/blocks/FileHelpers.h"

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace {

// One folder on the chain being listed, to recognise a folder reached again through a link.
struct FolderOnChain
{
    dev_t device;
    ino_t inode;
    const FolderOnChain* parent;
};

bool IsOnChain(const FolderOnChain* chain, const struct stat& info)
{
    for (const FolderOnChain* f = chain; f != nullptr; f = f->parent) {
        if (f->device == info.st_dev && f->inode == info.st_ino)
            return true;
    }
    return false;
}

bool ExtensionListed(const char* extension, const char extensions[][SIM_FILE_EXT_LEN], int count)
{
    if (count <= 0)
        return true;
    for (int i = 0; i < count; ++i) {
        if (std::strncmp(extension, extensions[i], SIM_FILE_EXT_LEN) == 0
            && std::strlen(extension) <= SIM_FILE_EXT_LEN)
            return true;
    }
    return false;
}

// folder + "/" + name into a slot; false when it does not fit.
bool JoinPath(char* slot, const char* folder, const char* name)
{
    const int written = std::snprintf(slot, SIM_FILE_PATH_LEN, "%s/%s", folder, name);
    return written >= 0 && written < SIM_FILE_PATH_LEN;
}

int ListFolder(const char* folder, const char extensions[][SIM_FILE_EXT_LEN], int extensionCount,
    char results[][SIM_FILE_PATH_LEN], int capacity, bool recursive, const FolderOnChain* parent)
{
    if (capacity <= 0)
        return 0;
    struct stat folderInfo;
    if (stat(folder, &folderInfo) != 0 || IsOnChain(parent, folderInfo))
        return 0;
    DIR* dir = opendir(folder);
    if (dir == nullptr)
        return 0;
    const FolderOnChain self { folderInfo.st_dev, folderInfo.st_ino, parent };
    int count = 0;
    while (count < capacity) {
        const dirent* entry = readdir(dir);
        if (entry == nullptr)
            break;
        const char* name = entry->d_name;
        if (name[0] == '\0' || name[0] == '.')
            continue;
        const char* dot = std::strchr(name, '.');
        if (dot != nullptr) {
            if (ExtensionListed(dot + 1, extensions, extensionCount)
                && JoinPath(results[count], folder, name))
                ++count;
        } else if (recursive) {
            char subfolder[SIM_FILE_PATH_LEN];
            if (JoinPath(subfolder, folder, name))
                count += ListFolder(subfolder, extensions, extensionCount, results + count,
                    capacity - count, recursive, &self);
        }
    }
    closedir(dir);
    return count;
}

} // namespace

int GetDirFileNames(const char* folder, const char extensions[][SIM_FILE_EXT_LEN],
    int extensionCount, char results[][SIM_FILE_PATH_LEN], int capacity, bool recursive)
{
    if (folder == nullptr || results == nullptr)
        return 0;
    if (extensions == nullptr)
        extensionCount = 0;
    return ListFolder(folder, extensions, extensionCount, results, capacity, recursive, nullptr);
}

void ReplaceCharInString(char* text, char find, char replacement)
{
    if (text == nullptr || find == '\0')
        return;
    for (char* p = text; *p != '\0'; ++p) {
        if (*p == find)
            *p = replacement;
    }
}
