// The listening side: a TCP server that accepts clients, greets them, checks their hello and cuts
// what they send into messages, or a UDP server that takes datagrams. Script servers report
// through the socket table's events; the debugger link's server (one client, the debugger flag,
// no table entry) reports to its own link instead.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Networking/Networking_SocketSet.h"
#include "Networking/ZKSocket.h"

// What a debugger server tells its link. `message` reads a debugger message at the front of the
// bytes and answers how many it used (0 while it is incomplete).
struct ZKDebugLink {
    void (*connected)(ZKSocket* client);
    void (*disconnected)(ZKSocket* client);
    size_t (*message)(ZKSocket* client, const uint8_t* bytes, size_t count);
};

class ZKServer {
public:
    // Scripts may allow at most this many clients.
    static constexpr int32_t kMaxClients = 1014;
    // Connections taken in one poll; the rest wait for the next.
    static constexpr int kAcceptsPerPoll = 64;
    // Bytes read from one client (or datagrams in all) in one poll; the rest wait for the next.
    static constexpr size_t kReadPerPoll = 1u << 20;
    // A client that has not said hello this long after its greeting is dropped.
    static constexpr int kHelloMs = 5000;

    ZKServer() = default;
    // Closes the server; its clients stay in their table entries, read from then on as sockets.
    ~ZKServer();
    ZKServer(const ZKServer&) = delete;
    ZKServer& operator=(const ZKServer&) = delete;

    // type 0 TCP, 1 UDP: 0, -1, or the failing call's negative result (console texts written).
    int32_t Start(int32_t type, int32_t port, int32_t clientLimit, bool debugger);
    int32_t SetId(int32_t id);
    // One round without waiting: accepts, reads clients, raises events. A poll running already
    // (an event of this server that polls again) makes this one do nothing.
    void Poll();
    // Closes the listening socket; a poll running stops after the event it is in.
    void Close();
    // A client is being destroyed elsewhere (its table entry): the server lets go of it.
    void Forget(ZKSocket* client);
    void SetDebugLink(const ZKDebugLink* link) { m_link = link; }
    // Before Start: listen on the loopback address only.
    void SetLoopbackOnly(bool on) { m_loopbackOnly = on; }
    // Waits at most `timeoutMs` for the listening socket or a client to have something to read;
    // true when one has.
    bool Wait(int timeoutMs) const;

    bool IsBusy() const { return m_busy > 0; }
    ZKSocket* Listener() const { return m_listener.get(); }
    int32_t Type() const { return m_type; }
    int32_t TableId() const { return m_tableId; }
    // The clients in the set: all but the listening socket.
    int32_t ClientCount() const { return m_listener != nullptr ? static_cast<int32_t>(m_master.Count()) - 1 : 0; }
    int32_t ClientLimit() const { return m_clientLimit; }
    // The port the server listens on (useful when it was started on port 0), -1 before Start.
    int32_t Port() const;

private:
    void PollStream();
    void PollDatagrams();
    void AcceptPending();
    // Sends the refusal to a connection not taken; the caller closes it.
    void Refuse(ZKSocket* client);
    // Reads the client when it is `readable` and has no messages left over, then cuts at most
    // `most` messages off what it sent and raises their events.
    void ServeClient(ZKSocket* client, bool readable, size_t most);
    void HandleReceived(ZKSocket* client, size_t most);
    // True when the hello was good and the client is now connected; false when it was dropped or
    // the hello is still incomplete (`dropped` tells).
    bool CheckHello(ZKSocket* client, bool* dropped);
    // Drops the clients that said no hello in time (without an event) and those whose packet
    // still coming stopped moving (with their disconnect event).
    void DropIdleClients();
    // The client leaves: closed and out of the set; with `report`, the disconnect goes
    // out (console line, event or debugger notification).
    void Drop(ZKSocket* client, bool report);
    bool Stopped(ZKSocket* client) const { return m_closed || !m_master.Contains(client); }

    std::unique_ptr<ZKSocket> m_listener;
    CSocketSet m_master;
    std::vector<std::unique_ptr<ZKSocket>> m_debugClients;  // a debugger server's own clients
    const ZKDebugLink* m_link = nullptr;
    int32_t m_tableId = -1;
    int32_t m_type = 0;
    int32_t m_clientLimit = kMaxClients;
    int32_t m_busy = 0;
    size_t m_firstSlot = 0;  // the slot whose client a poll serves first
    bool m_closed = false;
    bool m_loopbackOnly = false;
};
