// The socket table of scripts (64 ids, the lowest free one reused), the once-a-step pass over it
// and the Networking event (other event 68) with its one map in async_load. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Networking/Networking_Framing.h"

class ZKServer;
class ZKSocket;

constexpr int32_t kNetworkSocketCount = 64;
// Data events one pass over the table may raise, and the share of one client in the first round of
// its server's poll; what is left over waits (unread, so its sender is held back) for the next pass.
constexpr size_t kNetworkMessagesPerPass = 4096;
constexpr size_t kNetworkMessagesPerClient = 256;
// The event's subtype among the other events.
constexpr int32_t kNetworkingEvent = 68;

// The lowest free id, taken with nothing in it; -1 when all are in use.
int32_t Network_AllocSocket();
// Puts what an id taken by Network_AllocSocket holds; the table owns it.
void Network_SetEntrySocket(int32_t id, std::unique_ptr<ZKSocket> socket);
void Network_SetEntryServer(int32_t id, std::unique_ptr<ZKServer> server);
bool Network_InUse(int32_t id);
// What an id in use holds; nullptr otherwise.
ZKSocket* Network_SocketOf(int32_t id);
ZKServer* Network_ServerOf(int32_t id);
// The socket's own, or its server's listening socket.
ZKSocket* Network_EndpointOf(int32_t id);
// Frees the entry holding the socket (destroying it): its id, or -1 when no entry holds it.
int32_t Network_RemoveClientSocket(ZKSocket* socket);
// Frees an id in use, destroying what it holds; other ids are left alone. A server in the middle
// of its poll is closed at once and destroyed when the poll has unwound.
void Network_DestroySocket(int32_t id);
// Every server polls, in id order (the waits of a connect).
void Network_PollServers();
// The budget of data events a pass over the table shares: the outermost pass (the step's, a
// server's poll, a connect's wait) opens one, nested passes spend the same.
class CNetworkMessagePass {
public:
    CNetworkMessagePass();
    ~CNetworkMessagePass();
    CNetworkMessagePass(const CNetworkMessagePass&) = delete;
    CNetworkMessagePass& operator=(const CNetworkMessagePass&) = delete;

private:
    bool m_outer;
};
// Data events the pass may still raise: none once a stop was requested.
size_t Network_MessagesLeft();

// The step's pass: servers poll, other sockets send what waits and read, events go out at once.
void Networking_Process();
// Destroys every entry and the event map.
void Networking_Shutdown();

// The event map, created on the first event and cleared before every later one: its id.
int32_t Network_ResetAsyncMap();
// The map's id, -1 before the first event.
int32_t Network_AsyncMapId();
// A client connected to (or left) a server: the event with "type" 1 (2), "id", "socket", "ip".
void Network_PostConnectEvent(int32_t serverId, int32_t socketId, bool connected);
// Data arrived: the event with "type" 3, "id", "buffer", "size", "ip", "port".
void Network_PostDataEvent(int32_t socketId, int32_t bufferId, int32_t size);
// A data event for each message, in order, each with a buffer of its own deleted after it, spending
// the pass's budget; stops when an event destroyed the id's entry or a stop was requested (the rest
// are dropped). Ids below 0 raise nothing.
void Network_DeliverMessages(int32_t id, std::vector<NetMessage>* messages);
