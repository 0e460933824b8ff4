/*
 * Replaces a file by writing a temporary one in the same folder and renaming it over the target.
 * Write, OpenStream and Commit each call Open first, so callers need not. The first error is kept
 * in m_error and answered by later calls, and Abandon clears away the descriptor and the temporary
 * file on failure or destruction.
 */
#include "LoadSave/LoadSaveFileWriter.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cerrno>
#include <utility>

#include "LoadSave/LoadSaveWriteTemps.h"

namespace {

// Shared by the writers of this process, so that each attempt gets a name of its own; atomic
// because writers may run on different threads.
std::atomic<unsigned> s_serial{0};

}  // namespace

CWholeFileWriter::CWholeFileWriter(std::string path) : m_path(std::move(path)) {}

CWholeFileWriter::~CWholeFileWriter()
{
    Abandon();
}

int CWholeFileWriter::Open()
{
    if (m_opened)
        return m_error;
    m_opened = true;
    const size_t cut = m_path.rfind('/');
    const std::string folder = cut == std::string::npos ? std::string() : m_path.substr(0, cut + 1);
    // Never a file the sweep of leftover temporary files would take.
    if (LoadSave_IsWriteTempName(m_path.c_str() + folder.size()))
        return m_error = EINVAL;
    // What the rename at the commit would refuse is refused before anything is written.
    if (m_path.size() - folder.size() > NAME_MAX || m_path.size() >= PATH_MAX)
        return m_error = ENAMETOOLONG;
    struct stat target {};
    if (lstat(m_path.c_str(), &target) == 0 && S_ISDIR(target.st_mode))
        return m_error = EISDIR;
    LoadSave_SweepWriteTemps(folder);
    // O_EXCL refuses a name that is already taken, and only that error leads to another try with
    // the next serial.
    for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt) {
        m_temp = folder + LoadSave_WriteTempName(s_serial++);
        m_fd = open(m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST) {
            m_temp.clear();
            return m_error = errno;
        }
    }
    if (m_fd < 0) {
        m_temp.clear();
        return m_error = EEXIST;
    }
    // Held until the file is closed: a sweep never takes the file of a writer it cannot see.
    flock(m_fd, LOCK_EX | LOCK_NB);
    struct stat old {};
    // The rename puts a new file in place of the old one, so the old permission bits are carried
    // over. A new target keeps 0666 less the process's umask.
    if (lstat(m_path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        fchmod(m_fd, old.st_mode & 07777);
    return 0;
}

int CWholeFileWriter::Write(const void* bytes, size_t size)
{
    if (Open() != 0)
        return m_error;
    const char* next = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t n = write(m_fd, next, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // The error is stored before Abandon, whose close and unlink may change errno.
            m_error = n < 0 ? errno : EIO;
            Abandon();
            return m_error;
        }
        next += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}

FILE* CWholeFileWriter::OpenStream(const char* mode)
{
    if (Open() != 0)
        return nullptr;
    // The copy shares the file offset and the lock with m_fd, so the stream carries on after
    // earlier Write calls, and closing it leaves m_fd open for the Commit.
    const int fd = fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    FILE* stream = fdopen(fd, mode);
    if (stream == nullptr)
        close(fd);
    return stream;
}

int CWholeFileWriter::Commit()
{
    if (Open() != 0)
        return m_error;
    // Given up before the close, so that Abandon cannot close the same number a second time.
    const int fd = std::exchange(m_fd, -1);
    if (close(fd) != 0)
        m_error = errno;
    if (m_error == 0 && rename(m_temp.c_str(), m_path.c_str()) != 0)
        m_error = errno;
    if (m_error != 0)
        Abandon();
    // With the name cleared, the destructor has nothing left to unlink.
    m_temp.clear();
    return m_error;
}

void CWholeFileWriter::Abandon()
{
    if (m_fd >= 0)
        close(std::exchange(m_fd, -1));
    if (!m_temp.empty())
        unlink(m_temp.c_str());
    m_temp.clear();
}
