/*
 * Sorts files into folders spelled out in their own names, by splitting each name at "@", making
 * the folders and renaming the file into the last one. Win32_MoveAtFiles picks the candidates and
 * passes each to Win32_MoveAtFile. It drops the result, so one failed move does not stop the rest.
 */
#include "Corvantix/Corvantix_AtFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace {

constexpr size_t MAX_NAME = 2047;

bool IsBadPart(const std::string& part)
{
    return part.empty() || part == "." || part == "..";
}

// Renames without replacing an existing destination.
bool MoveNoReplace(const std::string& from, const std::string& to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // Only these two errors mean that the flag or the call is unsupported; others, such as EEXIST,
    // are final.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // The file system cannot refuse a replacement itself.
    struct stat st;
    // lstat does not follow links, so even a dangling link at the destination counts as existing.
    if (lstat(to.c_str(), &st) == 0)
        return false;
    return rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

bool Win32_MoveAtFile(const std::string& folder, const std::string& name)
{
    if (name.size() > MAX_NAME || name.find('@') == std::string::npos || name.find('/') != std::string::npos)
        return false;

    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = name.find('@'); at != std::string::npos; at = name.find('@', start)) {
        parts.push_back(name.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(name.substr(start));
    // Every part is checked before the first mkdir, so "a@@b", with its empty middle part, leaves
    // no folder behind.
    for (const std::string& part : parts) {
        if (IsBadPart(part))
            return false;
    }

    std::string target = folder;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        target += parts[i];
        mkdir(target.c_str(), 0777);  // may exist already; the move reports real failures
        target += '/';
    }
    target += parts.back();
    return MoveNoReplace(folder + name, target);
}

void Win32_MoveAtFiles(const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return;
    // Names are gathered first, since moving files during readdir could change what it returns.
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.empty() || name[0] == '.' || name.find('@') == std::string::npos)
            continue;
        const std::string path = folder + name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (access(path.c_str(), W_OK) != 0)  // read-only files stay
            continue;
        names.push_back(name);
    }
    closedir(dir);
    for (const std::string& name : names)
        Win32_MoveAtFile(folder, name);
}
