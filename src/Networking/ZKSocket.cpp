/*
 * Wraps one system socket, with a queue for stream bytes that the system does not take at once and
 * the bookkeeping for bytes received. Send flushes older bytes before new ones, which keeps the
 * stream in order, while datagrams bypass the queue. SettleReceived has to follow a change of the
 * received bytes, as it brings the shared counts of waiting sockets and reserved room back in line
 * with this socket. Close resets this state so that the object can be opened again.
 */
#include "Networking/ZKSocket.h"

#include <cerrno>
#include <cstring>

#include "Base/Base_Console.h"
#include "Networking/ZKServer.h"

namespace {

// Shared by all sockets: constructing any ZKSocket sets it to 0, so it must be read before another
// one is made.
int32_t g_lastSocketError = 0;
// The room of the received bytes kept when they shrink (one read's most).
constexpr size_t kKeptRoom = ZKServer::kReadPerPoll;

}  // namespace

int32_t Net_LastError()
{
    return g_lastSocketError;
}

void Net_SetLastError(int32_t error)
{
    g_lastSocketError = error;
}

void Net_PrintError(int32_t error)
{
    if (const char* text = NetOs_ErrorText(error))
        DebugConsole.Output("%s", text);
}

void ZKSocket::SettleReceived()
{
    // The room was reserved for the packet at the front. Once the front bytes no longer announce a
    // packet of that size, the reservation is given back.
    if (m_room > 0 && Net_FrameSize(m_received.data(), m_received.size()) != m_room)
        ReleaseRoom();
    if (m_received.empty()) {
        SetWaiting(false);
        m_watch.End();
    } else if (m_messagesLeft) {
        m_watch.SetReady(false);
    }
    // A packet that has its room keeps the memory reserved for it until it is out.
    if (m_room == 0 && m_received.capacity() > kKeptRoom && m_received.size() < m_received.capacity() / 4)
        m_received.shrink_to_fit();
}

void ZKSocket::ReleaseRoom()
{
    Net_ReleaseUnfinished(m_room);
    m_room = 0;
    m_watch.Release();
}

void ZKSocket::SetWaiting(bool waiting)
{
    // The shared count changes only when this socket's state does, so repeated calls with the same
    // value count it once.
    if (waiting != m_waiting)
        Net_CountWaiting(waiting);
    m_waiting = waiting;
}

ZKSocket::ZKSocket(int32_t type) : m_type(type)
{
    g_lastSocketError = 0;
}

ZKSocket::ZKSocket(int handle, int32_t type) : m_handle(handle), m_type(type)
{
    g_lastSocketError = 0;
}

ZKSocket::~ZKSocket()
{
    // Done first, so that the server's set never holds a pointer to a destroyed socket.
    if (m_owner != nullptr)
        m_owner->Forget(this);
    CloseAll();
    // Close returns early for a socket without a handle and then settles nothing, so the bytes and
    // their counts are released here as well.
    m_received.clear();
    SettleReceived();
}

void ZKSocket::AllocReceiveBuffer(size_t size)
{
    m_receive.assign(size, 0);
}

void ZKSocket::SetAddress(const char* text)
{
    // Zeroing the whole array and copying at most one byte less than its size keeps the text
    // terminated; null leaves it empty.
    std::memset(m_address, 0, sizeof m_address);
    if (text != nullptr)
        std::strncpy(m_address, text, sizeof m_address - 1);
}

int32_t ZKSocket::Create()
{
    if (m_type != 0 && m_type != 1)
        return -1;
    Close();
    const int handle = NetOs_Open(m_type == 1);
    if (handle < 0) {
        DebugConsole.Output("Error: Can't create socket\n");
        return handle;
    }
    m_handle = handle;
    return SetTimeout(m_receiveTimeout, m_sendTimeout);
}

// Unlike Create, it writes nothing to the console and does not check the type: anything but 1
// opens a TCP socket.
int32_t ZKSocket::OpenHandle()
{
    Close();
    const int handle = NetOs_Open(m_type == 1);
    if (handle < 0)
        return handle;
    m_handle = handle;
    return 0;
}

int32_t ZKSocket::Bind(int32_t port, bool loopbackOnly)
{
    // Checked before the cast to 16 bits, which would turn 65536 into 0 and bind a port of the
    // system's choice.
    int32_t result = port >= 0 && port <= 65535 ? 0 : -EINVAL;
    // For TCP this lets a restarted server bind while old connections linger. UDP is left out, as
    // there the option can let two sockets share a port.
    if (result == 0 && m_type != 1)
        NetOs_ReuseAddress(m_handle);
    if (result == 0)
        result = NetOs_Bind(m_handle, static_cast<uint16_t>(port), loopbackOnly);
    if (result < 0)
        DebugConsole.Output("Error: Can't bind port\n");
    return result;
}

int32_t ZKSocket::Listen()
{
    const int32_t result = NetOs_Listen(m_handle);
    if (result < 0)
        DebugConsole.Output("Error: Can't listen to socket\n");
    return result;
}

int ZKSocket::Accept(char (&address)[kNetAddressText])
{
    const int handle = NetOs_Accept(m_handle, address);
    // -EAGAIN only means that no connection is waiting, so it is not printed.
    if (handle < 0 && handle != -EAGAIN)
        Net_PrintError(handle);
    return handle;
}

// On a stream the result is `count` when all bytes were sent or queued, 0 when the queue has no
// room and nothing was taken, and -1 on failure. A full count therefore does not mean that the
// peer has them.
int32_t ZKSocket::Send(const uint8_t* data, size_t count)
{
    if (m_handle < 0)
        return -1;
    if (m_type == 1) {
        const int sent = NetOs_Send(m_handle, data, count);
        return sent < 0 ? -1 : sent;
    }
    if (!Flush())
        return -1;
    const size_t waiting = m_queued.size() - m_queuedAt;
    // The limit applies only while older bytes wait; with an empty queue a block of any size is
    // taken.
    if (waiting > 0 && waiting + count > kMaxQueued)
        return 0;
    size_t sent = 0;
    if (waiting == 0) {
        const int result = count > 0 ? NetOs_Send(m_handle, data, count) : 0;
        if (result < 0 && result != -EAGAIN)
            return -1;
        sent = result > 0 ? static_cast<size_t>(result) : 0;
    }
    // The bytes sent go from the front once they are as many as those waiting, so the queue
    // holds at most twice what waits.
    if (m_queuedAt > 0 && m_queuedAt >= waiting) {
        // With 100 bytes queued and 60 of them sent, 40 wait and the 60 are erased. With 30 sent
        // and 70 waiting they stay, which avoids moving a long tail on each send.
        m_queued.erase(m_queued.begin(), m_queued.begin() + static_cast<std::ptrdiff_t>(m_queuedAt));
        m_queuedAt = 0;
    }
    // Queues just the part not sent: of 1000 bytes with 600 taken, the last 400.
    m_queued.insert(m_queued.end(), data + sent, data + count);
    return static_cast<int32_t>(count);
}

int32_t ZKSocket::SendPacket(const uint8_t* data, size_t count)
{
    const std::vector<uint8_t> frame = Net_Frame(data, count);
    return Send(frame.data(), frame.size());
}

// True also when bytes still wait because the system takes no more for now. False means that the
// send failed, and the queue is emptied.
bool ZKSocket::Flush()
{
    while (m_queuedAt < m_queued.size()) {
        const int sent = NetOs_Send(m_handle, m_queued.data() + m_queuedAt, m_queued.size() - m_queuedAt);
        if (sent == -EAGAIN)
            return true;
        if (sent < 0) {
            EmptyQueue();
            return false;
        }
        m_queuedAt += static_cast<size_t>(sent);
    }
    EmptyQueue();
    return true;
}

void ZKSocket::EmptyQueue()
{
    m_queuedAt = 0;
    // Clearing a vector keeps its memory, so one that has grown past kKeptRoom is swapped with an
    // empty one to give it back.
    if (m_queued.capacity() > kKeptRoom)
        std::vector<uint8_t>().swap(m_queued);
    m_queued.clear();
}

int32_t ZKSocket::Broadcast(int32_t port, const uint8_t* data, size_t count)
{
    // Broadcasts use a UDP handle of their own, opened on first use and kept until CloseAll, so
    // Close and a reopening leave it alone.
    if (m_broadcast < 0) {
        const int handle = NetOs_Open(true);
        if (handle < 0)
            return -1;
        if (NetOs_AllowBroadcast(handle) < 0) {
            NetOs_Close(handle);
            return -1;
        }
        m_broadcast = handle;
    }
    const int sent = NetOs_SendTo(m_broadcast, 0xFFFFFFFFu, static_cast<uint16_t>(port), data, count);
    if (sent < 0)
        return -2;
    return static_cast<size_t>(sent) < count ? -3 : 0;
}

int32_t ZKSocket::SendTo(const char* host, int32_t port, const uint8_t* data, size_t count)
{
    uint32_t address = 0;
    const int resolved = NetOs_Resolve(host, &address);
    // Records the outcome of the name lookup, 0 included. A lookup error is also returned
    // unchanged, while -2 stands for a bad handle, port or send and -3 for a short send.
    g_lastSocketError = resolved;
    if (resolved != 0)
        return resolved;
    if (m_handle < 0 || port < 0 || port > 65535)
        return -2;
    const int sent = NetOs_SendTo(m_handle, address, static_cast<uint16_t>(port), data, count);
    if (sent < 0)
        return -2;
    return static_cast<size_t>(sent) < count ? -3 : 0;
}

int32_t ZKSocket::SendUdpPacket(const char* host, int32_t port, const uint8_t* data, size_t count)
{
    const std::vector<uint8_t> frame = Net_Frame(data, count);
    return SendTo(host, port, frame.data(), frame.size());
}

int32_t ZKSocket::SetTimeout(int32_t receiveMs, int32_t sendMs)
{
    m_receiveTimeout = receiveMs;
    m_sendTimeout = sendMs;
    return 0;
}

int32_t ZKSocket::Close()
{
    if (m_handle < 0)
        return -1;
    const int result = NetOs_Close(m_handle);
    m_handle = kNetNoHandle;
    // Emptied before SettleReceived, which then gives back the reserved room, ends the watch and
    // stops counting this socket as waiting. Messages not yet taken are lost.
    m_received.clear();
    m_messagesLeft = false;
    SettleReceived();
    m_raw = false;
    EmptyQueue();
    return result;
}

void ZKSocket::CloseAll()
{
    Close();
    if (m_broadcast >= 0)
        NetOs_Close(m_broadcast);
    m_broadcast = kNetNoHandle;
}
