// Reading a socket: what is waiting, streams and datagrams, and the data events of a socket that
// no server reads.
#include "Networking/ZKSocket.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Networking/Networking_Manager.h"

namespace {

// One read's chunk; also the largest datagram kept.
constexpr size_t kChunk = 65536;

}  // namespace

int32_t ZKSocket::PendingBytes() const
{
    const int pending = NetOs_Pending(m_handle);
    if (pending < 0) {
        Net_PrintError(pending);
        return 1;
    }
    return pending;
}

int32_t ZKSocket::ReadAvailable()
{
    if (m_handle < 0 || m_receive.empty())
        return 0;
    size_t sum = 0;
    while (sum < m_receive.size() && PendingBytes() > 0) {
        const int got = NetOs_Recv(m_handle, m_receive.data() + sum, m_receive.size() - sum);
        if (got <= 0)
            break;
        sum += static_cast<size_t>(got);
    }
    return static_cast<int32_t>(sum);
}

ZKSocket::ReadResult ZKSocket::ReadStream(size_t limit)
{
    if (m_handle < 0)
        return ReadResult::kGone;
    // A packet that begins now is judged from now on.
    const bool fresh = m_received.empty();
    bool drained = false;
    size_t total = 0;
    uint8_t chunk[16384];
    while (total < limit) {
        const size_t want = limit - total < sizeof chunk ? limit - total : sizeof chunk;
        const int got = NetOs_Recv(m_handle, chunk, want);
        if (got == -EAGAIN) {
            drained = true;
            break;
        }
        if (got <= 0)
            return total == 0 ? ReadResult::kGone : ReadResult::kData;
        m_received.insert(m_received.end(), chunk, chunk + got);
        total += static_cast<size_t>(got);
    }
    m_readTotal += static_cast<int64_t>(total);
    if (m_sharesRoom && fresh && total > 0)
        m_watch.Begin(Net_NowMs(), m_readTotal - static_cast<int64_t>(total));
    // Time until the next look is the peer's only when the runner took all it had.
    m_watch.SetReady(drained);
    return total > 0 ? ReadResult::kData : ReadResult::kNothing;
}

size_t ZKSocket::ReadRoom(size_t most)
{
    if (!m_sharesRoom)
        return most;
    // A header announcing more than a packet may hold closes the connection when it is cut.
    const size_t frame = m_raw ? 0 : Net_FrameSize(m_received.data(), m_received.size());
    if (frame > kNetOwnRoom && frame <= kNetPacketHeaderSize + kNetMaxPayload && frame != m_room) {
        ReleaseRoom();
        if (!Net_ClaimUnfinished(frame)) {
            // Waiting for room is no stall of the sender's: the runner holds it back.
            SetWaiting(true);
            m_watch.SetReady(false);
            return 0;
        }
        SetWaiting(false);
        m_room = frame;
        m_watch.Hold(m_readTotal - static_cast<int64_t>(m_received.size()) + static_cast<int64_t>(frame));
        // Its bytes, and no more, are what the connection holds until it is out.
        m_received.reserve(frame);
    }
    // Up to the end of the packet that has its room, and no further: its room is let go when it is out.
    const size_t room = std::max(m_room, kNetOwnRoom);
    return m_received.size() < room ? std::min(most, room - m_received.size()) : 0;
}

bool ZKSocket::Overdue(int64_t nowMs)
{
    if (!m_sharesRoom || m_received.empty() || !m_watch.Coming())
        return false;
    // Bytes that wait in the connection have moved; the runner just has not read them yet.
    const int pending = m_handle >= 0 ? NetOs_Pending(m_handle) : 0;
    const int64_t waiting = pending > 0 ? pending : 0;
    m_watch.Look(nowMs, m_readTotal + waiting, Net_PacketsWaiting() > (m_waiting ? 1u : 0u));
    m_watch.SetReady(waiting == 0 && !m_waiting && !m_messagesLeft);
    return m_watch.Stalled() || m_watch.Yields();
}

void ZKSocket::ReadDatagrams(size_t limit, size_t most, std::vector<NetMessage>* out)
{
    if (m_handle < 0)
        return;
    // The receive buffer holds each datagram in turn: no allocation on the step's pass.
    if (m_receive.size() < kChunk)
        m_receive.resize(kChunk);
    std::vector<uint8_t>& datagram = m_receive;
    size_t total = 0;
    const size_t first = out->size();
    while (total < limit && out->size() - first < most) {
        char address[kNetAddressText] = {};
        int32_t port = 0;
        const int got = NetOs_RecvFrom(m_handle, datagram.data(), datagram.size(), address, &port);
        if (got < 0)
            break;
        total += static_cast<size_t>(got);
        if (static_cast<size_t>(got) > datagram.size())
            continue;
        NetMessage message;
        Net_SplitDatagram(datagram.data(), static_cast<size_t>(got), &message.bytes);
        if (message.bytes.empty())
            continue;
        std::memcpy(message.address, address, sizeof address);
        message.port = port;
        out->push_back(std::move(message));
    }
}

bool ZKSocket::TakeMessages(std::vector<NetMessage>* out, const NetDebugReader* debug, size_t most)
{
    const size_t first = out->size();
    bool whole = true;
    if (!m_raw) {
        whole = Net_SplitStream(&m_received, out, debug, most);
    } else if (most > 0 && !m_received.empty()) {
        out->emplace_back();
        out->back().bytes.swap(m_received);
    }
    if (!whole)
        m_received.clear();
    m_messagesLeft = out->size() - first == most && !m_received.empty();
    SettleReceived();
    return whole;
}

void ZKSocket::DispatchReceived(size_t most)
{
    std::vector<NetMessage> messages;
    if (!TakeMessages(&messages, nullptr, most))
        Close();
    // The last use of this socket: an event may destroy it.
    Network_DeliverMessages(m_tableId, &messages);
}
