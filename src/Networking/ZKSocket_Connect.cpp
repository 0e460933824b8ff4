// The client side of a connection: the bounded connect and the runner handshake, during which
// this runner's own servers keep accepting and answering.
#include "Networking/ZKSocket.h"

#include <cerrno>
#include <cstring>

#include "Networking/Networking_Manager.h"
#include "Support/Support_Stop.h"

namespace {

// How long one look at the handle waits between polls of the servers.
constexpr int kLookMs = 1;

int MillisecondsLeft(std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

int32_t ZKSocket::Connect(const char* host, int32_t port)
{
    return Connect(host, port, kHandshakeMs);
}

int32_t ZKSocket::Connect(const char* host, int32_t port, int timeoutMs)
{
    uint32_t address = 0;
    int32_t result = NetOs_Resolve(host, &address);
    if (result == 0 && (port < 0 || port > 65535))
        result = -EINVAL;
    Net_SetLastError(result);
    if (result != 0)
        return result;
    char text[kNetAddressText];
    NetOs_AddressText(address, text);
    SetAddress(text);
    Close();
    const int handle = NetOs_Open(false);
    if (handle < 0) {
        Net_SetLastError(handle);
        return handle;
    }
    result = NetOs_Connect(handle, address, static_cast<uint16_t>(port), timeoutMs);
    Net_SetLastError(result);
    if (result != 0) {
        NetOs_Close(handle);
        return result;
    }
    m_handle = handle;
    m_state = kConnected;
    m_raw = true;
    return 0;
}

bool ZKSocket::WaitForBytes(size_t count, Clock::time_point deadline)
{
    for (;;) {
        if (Support_StopRequested() || !Flush() || ReadStream(kNetMaxPayload) == ReadResult::kGone)
            return false;
        if (m_received.size() >= count)
            return true;
        Network_PollServers();
        const int left = MillisecondsLeft(deadline);
        if (left == 0)
            return false;
        uint8_t readable = 0;
        NetOs_PollReadable(&m_handle, 1, &readable, left < kLookMs ? left : kLookMs);
    }
}

int32_t ZKSocket::HandshakeFailed()
{
    Close();
    m_state = kClosed;
    // A wait that a stop request ended answers as a connect that one ended does.
    return Support_StopRequested() ? -EINTR : -1;
}

int32_t ZKSocket::ConnectWithHandshake(const char* host, int32_t port)
{
    return ConnectWithHandshake(host, port, kHandshakeMs);
}

int32_t ZKSocket::ConnectWithHandshake(const char* host, int32_t port, int timeoutMs)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Events of the servers polled meanwhile may ask to destroy this socket.
    m_busy = true;
    const int32_t result = Handshake(host, port, deadline);
    m_busy = false;
    return result;
}

int32_t ZKSocket::Handshake(const char* host, int32_t port, Clock::time_point deadline)
{
    const int32_t connected = Connect(host, port, MillisecondsLeft(deadline));
    if (connected != 0)
        return connected;
    // A runner's connection: its bytes are packets.
    m_raw = false;
    if (!WaitForBytes(kNetGreetingSize, deadline) || m_received.size() != kNetGreetingSize ||
        std::memcmp(m_received.data(), kNetGreeting, kNetGreetingSize) != 0)
        return HandshakeFailed();
    m_received.clear();
    uint8_t hello[kNetHelloSize];
    Net_WriteHello(hello);
    if (Send(hello, sizeof hello) < 0 || !WaitForBytes(kNetAnswerSize, deadline))
        return HandshakeFailed();
    uint8_t answer[kNetAnswerSize];
    Net_WriteAnswer(answer);
    if (std::memcmp(m_received.data(), answer, sizeof answer) != 0)
        return HandshakeFailed();
    // What the server sent right after its answer is the first data of the connection.
    m_received.erase(m_received.begin(), m_received.begin() + kNetAnswerSize);
    return 0;
}
