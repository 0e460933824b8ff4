/*
 * Names the temporary files of whole-file writes and removes those left behind by processes that
 * ended. The name carries the writer's process id, which the sweep reads back to see whether that
 * process still exists. A file lock is the second test, for writers whose process id cannot be
 * seen from here.
 */
#include "LoadSave/LoadSaveWriteTemps.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr char kWriteTempPrefix[] = ".cx-write-";

// The writer's process id in a temporary file's name; 0 when the name is no such name.
pid_t WriterOf(const char* name)
{
    const std::string_view text(name);
    if (!text.starts_with(kWriteTempPrefix))
        return 0;
    const char* const last = text.data() + text.size();
    unsigned pid = 0;
    unsigned serial = 0;
    const auto first = std::from_chars(text.data() + sizeof kWriteTempPrefix - 1, last, pid);
    // The id must fit a positive pid_t, and a dash must follow it. ".cx-write-123-4" gives 123,
    // while ".cx-write-123" and ".cx-write-123-4x" give 0.
    if (first.ec != std::errc() || first.ptr == last || *first.ptr != '-' || pid > INT_MAX)
        return 0;
    const auto second = std::from_chars(first.ptr + 1, last, serial);
    return second.ec == std::errc() && second.ptr == last ? static_cast<pid_t>(pid) : 0;
}

bool WriterIsGone(pid_t pid)
{
    // Signal 0 sends nothing and only tests for the process. Any error but ESRCH, such as a lack
    // of permission, counts as still running.
    return pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH;
}

// Removes the plain file `name` of the folder open as `folder` unless someone holds its lock.
void RemoveUnlessHeld(int folder, const char* name)
{
    // O_NONBLOCK keeps the open from waiting on a pipe of that name, and O_NOFOLLOW refuses a
    // symbolic link.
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

// Guards s_swept and is held through the whole sweep, so a second thread waits until the folder is
// done.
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
    // Each folder text is swept once per process. It is entered before the folder is opened, so a
    // folder that cannot be opened is not tried again.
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
