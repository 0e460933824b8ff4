// One TCP or UDP endpoint of script networking or of the debugger link: its handles, the bytes
// received and not yet cut into messages, the bytes a send could not hand to the system yet, and
// the peer's address. Main thread only.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Networking/Networking_Framing.h"
#include "Networking/Networking_PacketRoom.h"
#include "Networking/Networking_PacketWatch.h"

class ZKServer;

// The last error of an address resolution or a connect (0 after success), shared by all sockets;
// every new socket clears it.
int32_t Net_LastError();
void Net_SetLastError(int32_t error);
// Writes the console text of an error, when it has one.
void Net_PrintError(int32_t error);

class ZKSocket {
public:
    enum State : int32_t { kNew = 0, kAwaitingHello = 1, kConnected = 2, kClosed = 3 };
    // Default time-outs (ms); stored only, as every handle is non-blocking.
    static constexpr int32_t kDefaultTimeout = 120;
    // The handshake of a connect, the connect itself included, takes at most this long.
    static constexpr int kHandshakeMs = 5000;
    // Bytes a connection may have waiting to be sent: a send that would pass it while bytes wait
    // takes nothing (a send when nothing waits is always taken).
    static constexpr size_t kMaxQueued = 16u << 20;

    // type: 0 TCP, 1 UDP (others behave as TCP).
    explicit ZKSocket(int32_t type);
    // Wraps a handle accepted by a server.
    ZKSocket(int handle, int32_t type);
    ~ZKSocket();
    ZKSocket(const ZKSocket&) = delete;
    ZKSocket& operator=(const ZKSocket&) = delete;

    void AllocReceiveBuffer(size_t size);
    // The listening handle of a server: TCP for type 0, UDP for type 1 (-1 for others); 0 or an
    // error.
    int32_t Create();
    // A handle of the socket's type without options (a script's UDP socket).
    int32_t OpenHandle();
    // On every local address, or only on the loopback address.
    int32_t Bind(int32_t port, bool loopbackOnly = false);
    int32_t Listen();
    // The handle of a pending connection (its address in `address`), or a negative error.
    int Accept(char (&address)[kNetAddressText]);
    // Connects a new TCP handle to host and port within kHandshakeMs (or `timeoutMs`): 0 or the
    // error. A connection made so is raw: what it receives is delivered as it came, never cut at
    // packet headers.
    int32_t Connect(const char* host, int32_t port);
    int32_t Connect(const char* host, int32_t port, int timeoutMs);
    // Connect, then the greeting, the hello and the server's answer within kHandshakeMs (or
    // `timeoutMs`) in all, this runner's servers polled meanwhile: 0, -1 (refused or no runner),
    // or the connect error. A stop request ends every wait at once (-EINTR).
    int32_t ConnectWithHandshake(const char* host, int32_t port);
    int32_t ConnectWithHandshake(const char* host, int32_t port, int timeoutMs);

    // Hands the bytes to the connection in order, queuing what cannot go now: the count; 0 when
    // they would pass kMaxQueued behind the bytes waiting (nothing taken, the connection is
    // fine); -1 without a handle or when the connection failed.
    int32_t Send(const uint8_t* data, size_t count);
    // The header and the payload as one send: 12 + count, 0 or -1.
    int32_t SendPacket(const uint8_t* data, size_t count);
    // Sends what waits in the queue as far as the system takes it; false when the connection failed.
    bool Flush();
    // 0 sent, -1 no broadcast handle, -2 the send failed, -3 it was cut.
    int32_t Broadcast(int32_t port, const uint8_t* data, size_t count);
    // One datagram to host and port: 0, -2, -3, or the resolution error.
    int32_t SendTo(const char* host, int32_t port, const uint8_t* data, size_t count);
    // The same with the packet header in front.
    int32_t SendUdpPacket(const char* host, int32_t port, const uint8_t* data, size_t count);

    // Bytes waiting on the handle; 1 when that cannot be asked, so the read that follows fails.
    int32_t PendingBytes() const;
    // Reads what is waiting into the receive buffer, at most its capacity (the rest waits for the
    // next call): the count, 0 when nothing was waiting.
    int32_t ReadAvailable();
    // How a read of the connection went.
    enum class ReadResult { kNothing, kData, kGone };
    // Appends waiting bytes to the received bytes, at most `limit`; kGone when the peer closed or
    // the connection failed before any byte came.
    ReadResult ReadStream(size_t limit);
    // How many bytes the connection may read now, at most `most`. A socket that shares the room of
    // packets still coming reads up to its own room, or up to the end of a larger packet once the
    // shared bound has room for all of it; 0 while that packet waits for room.
    size_t ReadRoom(size_t most);
    // The runner looks at the socket before reading it (see CNetPacketWatch): true when it shares
    // that room and its packet still coming stopped moving, or holds room it must give up to the
    // packets that wait: it must be dropped.
    bool Overdue(int64_t nowMs);
    // Reads waiting datagrams (at most `limit` bytes and `most` messages in all) as messages with
    // their senders; those larger than 64 KiB are dropped.
    void ReadDatagrams(size_t limit, size_t most, std::vector<NetMessage>* out);
    // Cuts at most `most` messages off the received bytes (see Net_SplitStream; a raw
    // connection's bytes are one message, whatever they hold); false when a header announced too
    // much or the debugger reader refused a message (the bytes are dropped).
    bool TakeMessages(std::vector<NetMessage>* out, const NetDebugReader* debug, size_t most = SIZE_MAX);
    // True when the last cut stopped at its most with bytes left: they go before anything is read.
    bool HasMessagesLeft() const { return m_messagesLeft; }
    // Cuts at most `most` messages off the received bytes and raises a data event for each under
    // the socket's table id. The socket may be gone when this returns (a script destroyed it).
    void DispatchReceived(size_t most = SIZE_MAX);
    std::vector<uint8_t>& Received() { return m_received; }

    // Stored for the scripts' sake (see kDefaultTimeout): 0.
    int32_t SetTimeout(int32_t receiveMs, int32_t sendMs);
    // Closes the main handle: -1 when there is none.
    int32_t Close();
    // Closes both handles.
    void CloseAll();

    int Handle() const { return m_handle; }
    int32_t Type() const { return m_type; }
    int32_t State() const { return m_state; }
    void SetState(int32_t state) { m_state = state; }
    int32_t TableId() const { return m_tableId; }
    void SetTableId(int32_t id) { m_tableId = id; }
    bool IsDebugger() const { return m_debugger; }
    void SetDebugger(bool debugger) { m_debugger = debugger; }
    const char* Address() const { return m_address; }
    void SetAddress(const char* text);
    int32_t PeerPort() const { return m_peerPort; }
    void SetPeerPort(int32_t port) { m_peerPort = port; }
    int32_t ReceiveTimeout() const { return m_receiveTimeout; }
    int32_t SendTimeout() const { return m_sendTimeout; }
    // The server whose client this is (it reads the socket), none for others.
    ZKServer* Owner() const { return m_owner; }
    void SetOwner(ZKServer* owner) { m_owner = owner; }
    // True while the socket waits in its handshake: destroying it must wait until the wait ends.
    bool IsBusy() const { return m_busy; }
    std::chrono::steady_clock::time_point AcceptedAt() const { return m_acceptedAt; }
    void SetAcceptedAt(std::chrono::steady_clock::time_point at) { m_acceptedAt = at; }
    // A client of a script server: its packets still coming share one bound with the others' and
    // are dropped with the connection when they stop moving (ReadRoom, Overdue).
    void SetSharesRoom(bool on) { m_sharesRoom = on; }

private:
    using Clock = std::chrono::steady_clock;
    // Reads until the received bytes hold `count`, polling this runner's servers between reads;
    // false at the deadline or when the peer left first.
    bool WaitForBytes(size_t count, Clock::time_point deadline);
    // After the received bytes were cut or dropped: lets go of the shared room of a packet that is
    // out and of the memory a message larger than what is left needed; a socket with nothing
    // still coming has nothing to judge, one whose messages wait for the next pass is held back.
    void SettleReceived();
    void ReleaseRoom();
    void SetWaiting(bool waiting);
    // Forgets the queue, letting go of a large one's room.
    void EmptyQueue();
    int32_t Handshake(const char* host, int32_t port, Clock::time_point deadline);
    int32_t HandshakeFailed();

    int m_handle = kNetNoHandle;
    int m_broadcast = kNetNoHandle;
    int32_t m_type = 0;
    int32_t m_state = kNew;
    bool m_debugger = false;
    bool m_raw = false;  // connected without the handshake: its received bytes are no packets
    int32_t m_tableId = -1;
    char m_address[kNetAddressText] = {};
    int32_t m_peerPort = 0;
    int32_t m_receiveTimeout = kDefaultTimeout;
    int32_t m_sendTimeout = kDefaultTimeout;
    std::vector<uint8_t> m_receive;   // the receive buffer of ReadAvailable and ReadDatagrams
    std::vector<uint8_t> m_received;  // bytes read and not yet cut into messages
    bool m_sharesRoom = false;
    size_t m_room = 0;                // the frame whose room the shared bound gave, 0 for none
    bool m_waiting = false;           // its packet waits for room
    CNetPacketWatch m_watch;          // judges its packet still coming
    int64_t m_readTotal = 0;          // bytes ever read
    std::vector<uint8_t> m_queued;    // bytes not yet taken by the system, from m_queuedAt
    size_t m_queuedAt = 0;
    ZKServer* m_owner = nullptr;
    bool m_busy = false;
    bool m_messagesLeft = false;
    Clock::time_point m_acceptedAt{};
};
