/*
 * Keeps the table from script ids to sockets and servers, and turns received messages into script
 * events. Networking_Process polls the servers and reads the other sockets;
 * Network_DeliverMessages gives each message a temporary buffer and raises its event through one
 * shared map. Scripts run inside those events and may destroy sockets, servers, the map or the
 * buffer, so entries are looked up again or checked by serial afterwards. Objects still busy when
 * destroyed are parked in the retired lists until FreeRetired finds them idle. Nested passes share
 * one message budget.
 */
#include "Networking/Networking_Manager.h"

#include <array>
#include <chrono>
#include <cstring>

#include "Buffer/Buffer_Interface.h"
#include "Buffer/Buffer_Table.h"
#include "Object/Event_Main.h"
#include "Networking/ZKServer.h"
#include "Networking/ZKSocket.h"
#include "Run/Run_PassWalk.h"
#include "Run/Run_State.h"
#include "Support/Support_DSMap.h"
#include "Support/Support_DSMapTable.h"
#include "Support/Support_Stop.h"

namespace {

// An entry in use may hold nothing yet: after Network_AllocSocket both pointers are null until a
// Set call fills one. A freed entry keeps its old serial until the id is taken again.
struct NetworkSocketEntry {
    bool inUse = false;
    std::unique_ptr<ZKSocket> socket;
    std::unique_ptr<ZKServer> server;
    uint64_t serial = 0;  // tells a reused id from the entry an event began with
};

std::array<NetworkSocketEntry, kNetworkSocketCount> g_entries;
uint64_t g_nextSerial = 1;
// Servers destroyed during their own poll and sockets destroyed during their handshake, freed
// once that has unwound.
std::vector<std::unique_ptr<ZKServer>> g_retired;
std::vector<std::unique_ptr<ZKSocket>> g_retiredSockets;
int32_t g_eventMap = -1;
bool g_passOpen = false;
size_t g_messagesLeft = kNetworkMessagesPerPass;
// The address the map had when it was registered, used for comparison to tell whether g_eventMap
// still names that map.
const CDS_Map* g_eventMapRecord = nullptr;

bool ValidId(int32_t id)
{
    return id >= 0 && id < kNetworkSocketCount;
}

void FreeRetired()
{
    // A nested pass can end while an outer poll or handshake is still on the call stack, so busy
    // objects stay for a later call.
    std::erase_if(g_retired, [](const std::unique_ptr<ZKServer>& server) { return !server->IsBusy(); });
    std::erase_if(g_retiredSockets, [](const std::unique_ptr<ZKSocket>& socket) { return !socket->IsBusy(); });
}

void RaiseNetworkingEvent(int32_t map)
{
    // A handler can itself cause another event, for example through a connect's wait; restoring
    // the value gives the outer handler its own async_load back.
    const int32_t previous = g_Run.asyncLoad;
    g_Run.asyncLoad = map;
    Run_WalkEventList(EVENT_OTHER, kNetworkingEvent);
    g_Run.asyncLoad = previous;
}

CDS_Map* EventMap()
{
    return Ds_MapGet(Network_ResetAsyncMap());
}

}  // namespace

// Only the outermost pass refills the budget. If 4000 of the 4096 events are spent when a handler
// starts a nested pass, that pass has 96 left.
CNetworkMessagePass::CNetworkMessagePass() : m_outer(!g_passOpen)
{
    if (m_outer) {
        g_passOpen = true;
        g_messagesLeft = kNetworkMessagesPerPass;
    }
}

CNetworkMessagePass::~CNetworkMessagePass()
{
    if (m_outer)
        g_passOpen = false;
}

size_t Network_MessagesLeft()
{
    return Support_StopRequested() ? 0 : g_messagesLeft;
}

int32_t Network_AllocSocket()
{
    for (int32_t id = 0; id < kNetworkSocketCount; ++id) {
        NetworkSocketEntry& entry = g_entries[id];
        if (!entry.inUse) {
            entry.inUse = true;
            entry.socket.reset();
            entry.server.reset();
            // A new serial for each allocation stops a delivery loop that began with the id's
            // former holder.
            entry.serial = g_nextSerial++;
            return id;
        }
    }
    return -1;
}

// An id that is out of range or already freed takes nothing, and the object is destroyed with the
// parameter.
void Network_SetEntrySocket(int32_t id, std::unique_ptr<ZKSocket> socket)
{
    if (ValidId(id) && g_entries[id].inUse)
        g_entries[id].socket = std::move(socket);
}

void Network_SetEntryServer(int32_t id, std::unique_ptr<ZKServer> server)
{
    if (ValidId(id) && g_entries[id].inUse)
        g_entries[id].server = std::move(server);
}

bool Network_InUse(int32_t id)
{
    return ValidId(id) && g_entries[id].inUse;
}

ZKSocket* Network_SocketOf(int32_t id)
{
    return Network_InUse(id) ? g_entries[id].socket.get() : nullptr;
}

ZKServer* Network_ServerOf(int32_t id)
{
    return Network_InUse(id) ? g_entries[id].server.get() : nullptr;
}

ZKSocket* Network_EndpointOf(int32_t id)
{
    if (ZKSocket* socket = Network_SocketOf(id))
        return socket;
    ZKServer* server = Network_ServerOf(id);
    return server != nullptr ? server->Listener() : nullptr;
}

int32_t Network_RemoveClientSocket(ZKSocket* socket)
{
    for (int32_t id = 0; id < kNetworkSocketCount; ++id) {
        // The null test matters because an entry that holds a server has a null socket and would
        // otherwise match.
        if (g_entries[id].inUse && g_entries[id].socket.get() == socket && socket != nullptr) {
            Network_DestroySocket(id);
            return id;
        }
    }
    return -1;
}

void Network_DestroySocket(int32_t id)
{
    if (!Network_InUse(id))
        return;
    NetworkSocketEntry& entry = g_entries[id];
    // Marked free before anything is destroyed, so code run by the destruction finds the id unused
    // and a second destroy of it returns at once.
    entry.inUse = false;
    // Moved out first: destroying them may run code that looks at the table.
    std::unique_ptr<ZKServer> server = std::move(entry.server);
    std::unique_ptr<ZKSocket> socket = std::move(entry.socket);
    // A busy server has its poll on the call stack and would run on in freed memory if destroyed
    // now. Whatever is not parked is destroyed when the two locals go out of scope, the socket
    // before the server.
    if (server != nullptr && server->IsBusy()) {
        server->Close();
        g_retired.push_back(std::move(server));
    }
    if (socket != nullptr && socket->IsBusy())
        g_retiredSockets.push_back(std::move(socket));
}

void Network_PollServers()
{
    const CNetworkMessagePass pass;
    for (int32_t id = 0; id < kNetworkSocketCount; ++id) {
        if (ZKServer* server = Network_ServerOf(id))
            server->Poll();
    }
    FreeRetired();
}

void Networking_Process()
{
    const CNetworkMessagePass pass;
    // Each id is looked up when its turn comes, since an event raised for an earlier one may have
    // freed or filled it.
    for (int32_t id = 0; id < kNetworkSocketCount; ++id) {
        if (ZKServer* server = Network_ServerOf(id)) {
            server->Poll();
            continue;
        }
        ZKSocket* socket = Network_SocketOf(id);
        // A server's client is read by its server's poll only.
        if (socket == nullptr || socket->Owner() != nullptr || socket->Handle() < 0)
            continue;
        if (!socket->Flush())
            continue;
        if (socket->Type() == 1) {
            std::vector<NetMessage> messages;
            socket->ReadDatagrams(ZKServer::kReadPerPoll, Network_MessagesLeft(), &messages);
            // Delivery goes by id and not by the socket pointer, because the first event may
            // destroy the socket.
            Network_DeliverMessages(id, &messages);
            continue;
        }
        // Messages left over from an earlier pass go first; the connection is read once they are out.
        // A client whose server is gone is read here, under the same bounds; only servers announce
        // that a client left.
        if (socket->Overdue(Net_NowMs())) {
            socket->Close();
            continue;
        }
        if (socket->HasMessagesLeft() ||
            socket->ReadStream(socket->ReadRoom(ZKServer::kReadPerPoll)) == ZKSocket::ReadResult::kData)
            socket->DispatchReceived(Network_MessagesLeft());
    }
    FreeRetired();
}

void Networking_Shutdown()
{
    for (int32_t id = 0; id < kNetworkSocketCount; ++id)
        Network_DestroySocket(id);
    // Emptied without the busy test, so shutdown must not be called from inside a server's poll or
    // a socket's handshake.
    g_retired.clear();
    g_retiredSockets.clear();
    // The same comparison as in Network_ResetAsyncMap keeps a script's own map from being
    // destroyed if it has been given this id.
    if (g_eventMap >= 0 && Ds_MapGet(g_eventMap) == g_eventMapRecord)
        DS_MapDestroy(g_eventMap);
    g_eventMap = -1;
    g_eventMapRecord = nullptr;
}

int32_t Network_ResetAsyncMap()
{
    // A script may have destroyed the map (its id may even name another map now): make a new one.
    CDS_Map* map = g_eventMap >= 0 ? Ds_MapGet(g_eventMap) : nullptr;
    if (map == nullptr || map != g_eventMapRecord) {
        map = new CDS_Map();
        g_eventMap = DS_MapRegister(map);
        g_eventMapRecord = g_eventMap >= 0 ? map : nullptr;
        return g_eventMap;
    }
    // Without this, a connect event that follows a data event would still carry "buffer" and
    // "size".
    map->Clear();
    return g_eventMap;
}

int32_t Network_AsyncMapId()
{
    return g_eventMap;
}

void Network_PostConnectEvent(int32_t serverId, int32_t socketId, bool connected)
{
    CDS_Map* map = EventMap();
    if (map == nullptr)
        return;
    // The address comes from the table entry, so a leaving client must be announced before its
    // entry is freed.
    const ZKSocket* socket = Network_SocketOf(socketId);
    map->AddKeyValue("type", connected ? 1 : 2, nullptr);
    map->AddKeyValue("id", serverId, nullptr);
    map->AddKeyValue("socket", socketId, nullptr);
    map->AddKeyValue("ip", 0, socket != nullptr ? socket->Address() : "");
    RaiseNetworkingEvent(g_eventMap);
}

void Network_PostDataEvent(int32_t socketId, int32_t bufferId, int32_t size)
{
    CDS_Map* map = EventMap();
    if (map == nullptr)
        return;
    // For a server's id this is the listening socket, whose address and port
    // Network_DeliverMessages sets from the message just before.
    const ZKSocket* endpoint = Network_EndpointOf(socketId);
    map->AddKeyValue("type", 3, nullptr);
    map->AddKeyValue("id", socketId, nullptr);
    map->AddKeyValue("buffer", bufferId, nullptr);
    map->AddKeyValue("size", size, nullptr);
    map->AddKeyValue("ip", 0, endpoint != nullptr ? endpoint->Address() : "");
    map->AddKeyValue("port", endpoint != nullptr ? endpoint->PeerPort() : 0, nullptr);
    RaiseNetworkingEvent(g_eventMap);
}

void Network_DeliverMessages(int32_t id, std::vector<NetMessage>* messages)
{
    if (!Network_InUse(id))
        return;
    // If a handler frees the id and a script takes it again, inUse is true once more but the
    // serial differs, so the remaining messages do not reach the new holder.
    const uint64_t serial = g_entries[id].serial;
    for (NetMessage& message : *messages) {
        if (!g_entries[id].inUse || g_entries[id].serial != serial || Support_StopRequested())
            return;
        // The count is unsigned, so a decrement at 0 would wrap to a huge budget. Messages already
        // handed over still go out at 0; the callers limit how many they cut.
        if (g_messagesLeft > 0)
            --g_messagesLeft;
        ZKSocket* endpoint = Network_EndpointOf(id);
        // Stream messages have an empty address and leave the socket's own peer data as it is.
        if (endpoint != nullptr && message.address[0] != '\0') {
            endpoint->SetAddress(message.address);
            endpoint->SetPeerPort(message.port);
        }
        const int32_t size = static_cast<int32_t>(message.bytes.size());
        const int32_t buffer = Buffer_Create(size, BUFFER_FIXED, 1);
        IBuffer* block = Buffer_Get(buffer);
        // A message without a buffer raises no event, though it has used its share of the budget.
        if (block == nullptr)
            continue;
        std::memcpy(block->data, message.bytes.data(), message.bytes.size());
        Network_PostDataEvent(id, buffer, size);
        // Unless the script deleted it itself (its id may name a new buffer by now).
        if (Buffer_Get(buffer) == block)
            Buffer_Delete(buffer);
    }
}
