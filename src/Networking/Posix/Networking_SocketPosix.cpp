// The socket calls of the networking layer on POSIX: non-blocking IPv4 handles, sends without
// SIGPIPE, connects bounded by a wait on the handle.
#include "Networking/Networking_Os.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "Support/Support_Stop.h"

namespace {

// The address must already be in network byte order and is stored as it is; the port comes in host
// order and is swapped here.
sockaddr_in SocketAddress(uint32_t address, uint16_t port)
{
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(port);
    where.sin_addr.s_addr = address;
    return where;
}

void WriteDotted(const sockaddr_in& where, char (&address)[kNetAddressText])
{
    NetOs_AddressText(where.sin_addr.s_addr, address);
}

// How long one look at a connection under way waits before the stop request is read again.
constexpr int64_t kConnectSliceMs = 10;

// Reads errno, so it must run straight after the failing call. Both names for "would block" become
// -EAGAIN, the one value callers compare with.
int Failed()
{
    return errno == EWOULDBLOCK ? -EAGAIN : -errno;
}

int SetFlag(int handle, int level, int option)
{
    const int on = 1;
    return setsockopt(handle, level, option, &on, sizeof on) == 0 ? 0 : -errno;
}

}  // namespace

void NetOs_AddressText(uint32_t address, char (&text)[kNetAddressText])
{
    // The address is in network order, so its bytes in memory already stand in dotted order on any
    // processor: 7F 00 00 01 gives 127.0.0.1.
    const auto* b = reinterpret_cast<const uint8_t*>(&address);
    std::snprintf(text, kNetAddressText, "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
}

int NetOs_Open(bool datagram)
{
    // Non-blocking mode is set as the handle is opened; the connect below and the send queue of
    // ZKSocket both rely on calls that return instead of waiting.
    const int handle = socket(AF_INET, (datagram ? SOCK_DGRAM : SOCK_STREAM) | SOCK_NONBLOCK | SOCK_CLOEXEC,
                              datagram ? IPPROTO_UDP : IPPROTO_TCP);
    if (handle < 0)
        return -errno;
    // The result is ignored because the socket works without the option; small sends may then just
    // be held back for a while.
    if (!datagram)
        SetFlag(handle, IPPROTO_TCP, TCP_NODELAY);
    return handle;
}

int NetOs_Close(int handle)
{
    if (handle < 0)
        return -EBADF;
    // Shutting down first ends the connection even if another descriptor still refers to it. It
    // fails on a socket that was never connected, which does not matter here.
    shutdown(handle, SHUT_RDWR);
    return close(handle) == 0 ? 0 : -errno;
}

int NetOs_ReuseAddress(int handle)
{
    return SetFlag(handle, SOL_SOCKET, SO_REUSEADDR);
}

int NetOs_AllowBroadcast(int handle)
{
    return SetFlag(handle, SOL_SOCKET, SO_BROADCAST);
}

int NetOs_Bind(int handle, uint16_t port, bool loopbackOnly)
{
    // The INADDR constants are in host order, while SocketAddress expects network order, hence the
    // htonl.
    const sockaddr_in where = SocketAddress(htonl(loopbackOnly ? INADDR_LOOPBACK : INADDR_ANY), port);
    return bind(handle, reinterpret_cast<const sockaddr*>(&where), sizeof where) == 0 ? 0 : -errno;
}

int NetOs_Listen(int handle)
{
    return listen(handle, SOMAXCONN) == 0 ? 0 : -errno;
}

// Gives the port actually bound, which for a bind to port 0 is the one the system picked.
int NetOs_LocalPort(int handle)
{
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (getsockname(handle, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return -errno;
    return ntohs(local.sin_port);
}

int NetOs_Accept(int handle, char (&address)[kNetAddressText])
{
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    // An accepted handle does not inherit the listener's non-blocking mode on Linux, so the flags
    // are given again.
    const int client = accept4(handle, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (client < 0)
        return Failed();
    SetFlag(client, IPPROTO_TCP, TCP_NODELAY);
    WriteDotted(peer, address);
    return client;
}

int NetOs_PeerAddress(int handle, char (&address)[kNetAddressText])
{
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    if (getpeername(handle, reinterpret_cast<sockaddr*>(&peer), &length) != 0)
        return -errno;
    WriteDotted(peer, address);
    return 0;
}

// Returns 0 once connected or a negative errno value. The handle stays open on failure, so closing
// it is left to the caller.
int NetOs_Connect(int handle, uint32_t address, uint16_t port, int timeoutMs)
{
    const sockaddr_in where = SocketAddress(address, port);
    if (connect(handle, reinterpret_cast<const sockaddr*>(&where), sizeof where) == 0)
        return 0;
    if (errno != EINPROGRESS)
        return -errno;
    // The wait goes in slices, so that a stop request (which a signal may make on another thread)
    // ends it at once; an interruption goes on with the time left.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    pollfd entry{handle, POLLOUT, 0};
    int ready = 0;
    while (ready <= 0) {
        if (Support_StopRequested())
            return -EINTR;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return -ETIMEDOUT;
        // With 25 ms left the waits are at most 10, 10 and 5 ms. A slice that runs out gives 0 and
        // an interrupted one -1 with EINTR; both go round again and work out the time left anew.
        ready = poll(&entry, 1, static_cast<int>(std::min<int64_t>(left, kConnectSliceMs)));
        if (ready < 0 && errno != EINTR)
            return -errno;
    }
    // A writable handle only says that the attempt has ended. SO_ERROR tells how: 0 for a
    // connection, otherwise the errno value of the failure, returned negated.
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return -errno;
    return -error;
}

int NetOs_Send(int handle, const void* data, size_t count)
{
    // With MSG_NOSIGNAL a send to a closed connection fails with EPIPE instead of raising a signal
    // that would end the process. Fewer bytes than asked may be taken, so callers must look at the
    // count.
    const ssize_t sent = send(handle, data, count, MSG_NOSIGNAL);
    return sent < 0 ? Failed() : static_cast<int>(sent);
}

// On a stream, 0 for a nonzero `count` means that the peer has closed its side; nothing to read
// yet is -EAGAIN.
int NetOs_Recv(int handle, void* data, size_t count)
{
    ssize_t got = 0;
    do {
        got = recv(handle, data, count, 0);
    } while (got < 0 && errno == EINTR);
    return got < 0 ? Failed() : static_cast<int>(got);
}

int NetOs_RecvFrom(int handle, void* data, size_t count, char (&address)[kNetAddressText], int32_t* port)
{
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    // MSG_TRUNC makes the result the datagram's full length, even when the buffer is shorter: 1500
    // bytes arriving in a buffer of 512 give 1500 with 512 written. Callers must compare the
    // result with `count` before using it as a length.
    const ssize_t got = recvfrom(handle, data, count, MSG_TRUNC, reinterpret_cast<sockaddr*>(&peer), &length);
    if (got < 0)
        return Failed();
    WriteDotted(peer, address);
    *port = ntohs(peer.sin_port);
    return static_cast<int>(got);
}

int NetOs_SendTo(int handle, uint32_t address, uint16_t port, const void* data, size_t count)
{
    const sockaddr_in where = SocketAddress(address, port);
    const ssize_t sent =
        sendto(handle, data, count, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&where), sizeof where);
    return sent < 0 ? Failed() : static_cast<int>(sent);
}

int NetOs_Pending(int handle)
{
    int count = 0;
    return ioctl(handle, FIONREAD, &count) == 0 ? count : -errno;
}

// Takes the negative values the calls above return. A positive number, 0, a resolver error such as
// -11001 or an errno value not listed gives null, and Net_PrintError then prints nothing.
const char* NetOs_ErrorText(int error)
{
    switch (-error) {
    case EINTR: return "Error (WSAEINTR): interrupted system call\r\n";
    case EBADF: return "Error (WSAEBADF): bad file number\r\n";
    case EACCES: return "Error (WSAEACCES): permission denied\r\n";
    case EFAULT: return "Error (WSAEFAULT): bad address\r\n";
    case EINVAL: return "Error (WSAEINVAL): invalid argument\r\n";
    case EMFILE: return "Error (WSAEMFILE): too many open files\r\n";
    case EAGAIN: return "Error (WSAEWOULDBLOCK): operation would block\r\n";
    case EINPROGRESS: return "Error (WSAEINPROGRESS): operation now in progress\r\n";
    case EALREADY: return "Error (WSAEALREADY): operation already in progress\r\n";
    case ENOTSOCK: return "Error (WSAENOTSOCK): socket operation on non-socket\r\n";
    case EDESTADDRREQ: return "Error (WSAEDESTADDRREQ): destination address required\r\n";
    case EPROTOTYPE: return "Error (WSAEPROTOTYPE): protocol wrong type for socket\r\n";
    case EPROTONOSUPPORT: return "Error (WSAEPROTONOSUPPORT): protocol not suppported\r\n";
    case EOPNOTSUPP: return "Error (WSAEOPNOTSUPP): operation not supported on socket\r\n";
    case ETIMEDOUT: return "Error (WSAETIMEDOUT): Connection timed out.\r\n";
    case ECONNREFUSED: return "Error (WSAECONNREFUSED): Connection refused.\r\n";
    default: return nullptr;
    }
}
