#include "Support/Support_Files.h"

#include "Platform/MemoryManager.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

char* NewText(const char* text, size_t length)
{
    char* copy = static_cast<char*>(MEM_ALLOC(length + 1));
    if (length)
        memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

// Index of the last separator of either kind, or -1.
long LastSeparator(const char* path)
{
    long last = -1;
    for (long i = 0; path[i]; ++i)
        if (IsSeparator(path[i]))
            last = i;
    return last;
}

bool IsDrive(const char* path, size_t length)
{
    return length == 2 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) && path[1] == ':';
}

// mkdir that also accepts a folder made meanwhile by someone else.
bool MakeFolder(const std::string& path)
{
    if (mkdir(path.c_str(), 0777) == 0)
        return true;
    return errno == EEXIST && Support_DirectoryExists(path.c_str());
}

// Gives a folder, reached through fd, read, write and search permission for its owner.
void MakeFolderUsable(int fd)
{
    struct stat info {};
    if (fstat(fd, &info) == 0 && (info.st_mode & S_IRWXU) != S_IRWXU)
        fchmod(fd, (info.st_mode & 07777) | S_IRWXU);
}

// How deep a removal goes: every level holds a descriptor and a listing buffer on the stack, which
// may be a signal handler's.
constexpr int kMaxRemovalDepth = 128;
// At least one entry of the longest name.
constexpr size_t kListingBytes = 512;

// The names in a folder open as a descriptor, read into a buffer of its own: neither the heap nor
// a lock, so that a removal may run in a signal handler while the process is held anywhere.
class CFolderListing {
public:
    explicit CFolderListing(int fd) : m_fd(fd) {}

    void Rewind()
    {
        m_failed = lseek(m_fd, 0, SEEK_SET) != 0;
        m_filled = m_at = 0;
    }
    // The next name other than "." and ".."; nullptr at the end or on a failure (Failed).
    const char* Next()
    {
        for (;;) {
            if (m_failed)
                return nullptr;
            if (m_at >= m_filled) {
                const ssize_t got = getdents64(m_fd, m_buffer, sizeof m_buffer);
                m_failed = got < 0;
                if (got <= 0)
                    return nullptr;
                m_filled = static_cast<size_t>(got);
                m_at = 0;
            }
            const auto* entry = reinterpret_cast<const dirent64*>(m_buffer + m_at);
            m_at += entry->d_reclen;
            if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
                return entry->d_name;
        }
    }
    bool Failed() const { return m_failed; }

private:
    int m_fd;
    alignas(dirent64) char m_buffer[kListingBytes];
    size_t m_filled = 0;
    size_t m_at = 0;
    bool m_failed = false;
};

bool RemoveEntry(int parent, dev_t device, const char* name, int depth);

// Removes everything in the folder open as fd (owned: closed here).
bool RemoveContents(int fd, dev_t device, int depth)
{
    CFolderListing listing(fd);
    // Passes repeat until one finds nothing, so entries a listing skips while it is being
    // changed are still caught.
    bool ok = depth <= kMaxRemovalDepth;
    for (bool removedAny = true; ok && removedAny;) {
        removedAny = false;
        listing.Rewind();
        while (const char* name = listing.Next()) {
            if (!RemoveEntry(fd, device, name, depth)) {
                ok = false;
                break;
            }
            removedAny = true;
        }
        ok = ok && !listing.Failed();
    }
    close(fd);
    return ok;
}

int OpenFolderNoFollow(int parent, const char* name)
{
    return openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool RemoveEntry(int parent, dev_t device, const char* name, int depth)
{
    int fd = OpenFolderNoFollow(parent, name);
    if (fd < 0 && errno == EACCES) {
        // A folder without read permission: give its owner access, then try again.
        struct stat info {};
        if (fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode) && info.st_dev == device) {
            fchmodat(parent, name, (info.st_mode & 07777) | S_IRWXU, 0);
            fd = OpenFolderNoFollow(parent, name);
        }
    }
    if (fd < 0) {
        if (errno == ENOTDIR || errno == ELOOP)  // a file, a link or anything else that is no folder
            return unlinkat(parent, name, 0) == 0 || errno == ENOENT;
        return errno == ENOENT;  // gone meanwhile
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || info.st_dev != device) {  // another file system is mounted here
        close(fd);
        return false;
    }
    MakeFolderUsable(fd);
    if (!RemoveContents(fd, device, depth + 1))
        return false;
    return unlinkat(parent, name, AT_REMOVEDIR) == 0;
}

}  // namespace

std::string Support_LocalPath(const char* path)
{
    std::string local = path ? path : "";
    for (char& c : local)
        if (c == '\\')
            c = '/';
    return local;
}

char* Support_GetWorkingDirectory()
{
    char* current = getcwd(nullptr, 0);
    char* copy = MEM_STRDUP(current ? current : "");
    free(current);
    return copy;
}

bool Support_FileExists(const char* path)
{
    struct stat info {};
    return path && *path && stat(Support_LocalPath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool Support_DirectoryExists(const char* path)
{
    struct stat info {};
    return path && *path && stat(Support_LocalPath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

char* Support_ExtractFileDir(const char* path)
{
    if (!path)
        return NewText("", 0);
    const long last = LastSeparator(path);
    return NewText(path, last > 0 ? static_cast<size_t>(last) : 0);
}

char* Support_ExtractFileDrive(const char* path)
{
    const bool drive = path && path[0] && IsDrive(path, 2);
    return NewText(path, drive ? 2 : 0);
}

char* Support_ExtractFileName(const char* path)
{
    if (!path)
        return NewText("", 0);
    const char* name = path + LastSeparator(path) + 1;
    return NewText(name, strlen(name));
}

char* Support_ExtractFileExt(const char* path)
{
    if (!path)
        return NewText("", 0);
    const char* name = path + LastSeparator(path) + 1;
    const char* dot = strrchr(name, '.');
    return dot ? NewText(dot, strlen(dot)) : NewText("", 0);
}

char* Support_ExcludeTrailingBackslash(char* path)
{
    if (path) {
        const size_t length = strlen(path);
        if (length >= 2 && IsSeparator(path[length - 1]))
            path[length - 1] = '\0';
    }
    return path;
}

bool Support_ForceDirectories(char* path)
{
    if (!path || !*path)
        return false;
    Support_ExcludeTrailingBackslash(path);
    const std::string local = Support_LocalPath(path);
    if (IsDrive(local.c_str(), local.size()) || Support_DirectoryExists(local.c_str()))
        return true;

    // Each ancestor in turn, from the top; a drive or an empty part ("a//b", the root) is skipped.
    for (size_t i = 1; i < local.size(); ++i) {
        if (local[i] != '/' || local[i - 1] == '/')
            continue;
        const std::string ancestor = local.substr(0, i);
        if (IsDrive(ancestor.c_str(), ancestor.size()) || Support_DirectoryExists(ancestor.c_str()))
            continue;
        if (!MakeFolder(ancestor))
            return false;
    }
    return MakeFolder(local);
}

bool Support_DeleteFolderTree(const char* path)
{
    std::string local = Support_LocalPath(path);
    // Trailing separators would make the last part follow a symbolic link.
    while (local.size() > 1 && local.back() == '/')
        local.pop_back();
    if (local.empty())
        return false;

    return Support_DeleteLocalFolderTree(local.c_str());
}

bool Support_DeleteLocalFolderTree(const char* path)
{
    const int fd = OpenFolderNoFollow(AT_FDCWD, path);
    if (fd < 0)
        return false;
    struct stat info {};
    struct stat root {};
    if (fstat(fd, &info) != 0 || stat("/", &root) != 0 || (info.st_dev == root.st_dev && info.st_ino == root.st_ino)) {
        close(fd);
        return false;
    }
    MakeFolderUsable(fd);
    if (!RemoveContents(fd, info.st_dev, 1))
        return false;
    return rmdir(path) == 0;
}
