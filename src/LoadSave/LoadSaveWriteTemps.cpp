#include "LoadSave/LoadSaveWriteTemps.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr char kWriteTempPrefix[] = ".cx-write-";

// Reads the decimal digits at `text` (at least one, no sign) up to `end`; false when there are
// none or the number passes INT_MAX.
bool ReadNumber(const char*& text, char end, long* number)
{
    const char* start = text;
    long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        if (value > INT_MAX)
            return false;
    }
    *number = value;
    return text != start && *text == end;
}

// The writer's process id in a temporary file's name; 0 when the name is no such name.
pid_t WriterOf(const char* name)
{
    if (strncmp(name, kWriteTempPrefix, sizeof kWriteTempPrefix - 1) != 0)
        return 0;
    const char* at = name + sizeof kWriteTempPrefix - 1;
    long pid = 0;
    long serial = 0;
    if (!ReadNumber(at, '-', &pid) || !ReadNumber(++at, '\0', &serial))
        return 0;
    return static_cast<pid_t>(pid);
}

bool WriterIsGone(pid_t pid)
{
    return pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH;
}

// Removes the plain file `name` of the folder open as `folder` unless someone holds its lock.
void RemoveUnlessHeld(int folder, const char* name)
{
    const int fd = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
        unlinkat(folder, name, 0);
    close(fd);
}

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

std::mutex s_sweptLock;
std::set<std::string> s_swept;

}  // namespace

std::string LoadSave_WriteTempName(unsigned serial)
{
    return kWriteTempPrefix + std::to_string(getpid()) + "-" + std::to_string(serial);
}

bool LoadSave_IsWriteTempName(const char* name)
{
    return name != nullptr && WriterOf(name) > 0;
}

void LoadSave_SweepWriteTemps(const std::string& folder)
{
    const std::string path = folder.empty() ? "." : folder;
    const std::lock_guard<std::mutex> lock(s_sweptLock);
    if (!s_swept.insert(path).second)
        return;
    const std::unique_ptr<DIR, DirCloser> dir(opendir(path.c_str()));
    if (!dir)
        return;
    // Listed first, removed after: a listing may skip entries while its folder changes.
    std::vector<std::string> leftovers;
    while (const dirent* entry = readdir(dir.get())) {
        const pid_t writer = WriterOf(entry->d_name);
        if (writer > 0 && WriterIsGone(writer))
            leftovers.emplace_back(entry->d_name);
    }
    for (const std::string& name : leftovers)
        RemoveUnlessHeld(dirfd(dir.get()), name.c_str());
}
