// The wait of the socket sets on POSIX: one poll over the handles.
#include "Networking/Networking_Os.h"

#include <poll.h>

#include <cerrno>
#include <vector>

int NetOs_PollReadable(const int* handles, size_t count, uint8_t* readable, int timeoutMs)
{
    std::vector<pollfd> entries(count);
    for (size_t i = 0; i < count; ++i)
        entries[i] = pollfd{handles[i], POLLIN, 0};
    int ready = 0;
    do {
        ready = poll(entries.data(), entries.size(), timeoutMs);
    } while (ready < 0 && errno == EINTR);
    for (size_t i = 0; i < count; ++i)
        readable[i] = ready > 0 && (entries[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0 ? 1 : 0;
    return ready < 0 ? -errno : ready;
}
