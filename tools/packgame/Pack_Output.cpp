/*
 * Writes the bytes to a temporary file beside the target and renames it over the target only after
 * a complete write and a good close, so a failure leaves any older file there unchanged.
 */
#include "packgame/Pack_Output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "packgame/Pack_Context.h"

namespace packgame {

namespace {

bool WriteAll(int fd, const std::vector<uint8_t>& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take only part: after 4 of 10 bytes, the next call offers the other 6.
        const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

}  // namespace

bool Pack_WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    const std::string cannot = "cannot write " + Pack_Quoted(path) + ": ";
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = cannot + std::strerror(errno);
        return false;
    }
    const bool written = WriteAll(fd, bytes);
    // Saved because fchmod and close may change errno before the message is made.
    const int writeErrno = errno;
    // mkstemp makes the file private; a data file is an ordinary file for everyone to read.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    const bool closed = close(fd) == 0;
    if (!written || !closed) {
        error = cannot + std::strerror(written ? errno : writeErrno);
        unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = cannot + std::strerror(errno);
        unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace packgame
