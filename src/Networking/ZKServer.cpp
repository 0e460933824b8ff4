/*
 * Runs a TCP or UDP server in rounds: Start sets up the listener, and each Poll does one pass
 * without waiting. A TCP pass flushes queued sends, drops idle clients, accepts connections and
 * then serves the clients that have data, first checking their hello and later cutting their bytes
 * into messages. The socket set borrows its pointers: debugger clients are owned by the server,
 * the others by their table entries. Event handlers may close the server or destroy a client in
 * the middle of a pass, so a client pointer has to be checked with Stopped after anything that can
 * raise an event.
 */
#include "Networking/ZKServer.h"

#include <algorithm>
#include <cstring>

#include "Base/Base_Console.h"
#include "Networking/Networking_Manager.h"

namespace {

// A debugger client's bytes go to its link through the message splitter.
struct DebugReadContext {
    const ZKDebugLink* link;
    ZKSocket* client;
};

size_t ReadDebugMessage(void* context, const uint8_t* bytes, size_t count)
{
    auto* debug = static_cast<DebugReadContext*>(context);
    // Without a callback all bytes count as used, so they are discarded instead of piling up as an
    // incomplete message.
    return debug->link->message != nullptr ? debug->link->message(debug->client, bytes, count) : count;
}

}  // namespace

ZKServer::~ZKServer()
{
    Close();
}

int32_t ZKServer::Start(int32_t type, int32_t port, int32_t clientLimit, bool debugger)
{
    m_type = type;
    m_clientLimit = clientLimit;
    if (type != 0 && type != 1)
        return -1;
    // The new listener stays in a local until it is bound and, for TCP, listening. An early return
    // therefore destroys it along with its handle, and m_listener is not touched.
    auto listener = std::make_unique<ZKSocket>(type);
    listener->SetDebugger(debugger);
    listener->Create();
    if (listener->Handle() < 0) {
        DebugConsole.Output("Error: Can't open main server socket\n");
        return -1;
    }
    int32_t result = listener->Bind(port, m_loopbackOnly);
    if (result < 0) {
        DebugConsole.Output("cannot bind port ");
        return result;
    }
    if (type == 0) {
        result = listener->Listen();
        if (result < 0) {
            DebugConsole.Output("cannot listen on selected port");
            return result;
        }
    }
    m_listener = std::move(listener);
    m_master.Clear();
    // The listener shares the set with the clients so that one wait covers both. This is why
    // ClientCount subtracts one and the loops over the slots skip it.
    m_master.Add(m_listener.get());
    m_closed = false;
    return 0;
}

int32_t ZKServer::SetId(int32_t id)
{
    m_tableId = id;
    if (m_listener != nullptr)
        m_listener->SetTableId(id);
    return id;
}

int32_t ZKServer::Port() const
{
    return m_listener != nullptr ? NetOs_LocalPort(m_listener->Handle()) : -1;
}

bool ZKServer::Wait(int timeoutMs) const
{
    return m_listener != nullptr && m_master.WaitReadable(timeoutMs);
}

void ZKServer::Close()
{
    // Set before anything else, as a pass further up the call stack reads it to learn that it must
    // stop.
    m_closed = true;
    for (size_t slot = 0; slot < CSocketSet::kCapacity; ++slot) {
        // Clients in table entries outlive the server, and a socket's destructor calls Forget on
        // its owner. The links must be cut while the set still lists the clients, so before it is
        // cleared.
        if (ZKSocket* client = m_master.At(slot); client != nullptr && client != m_listener.get())
            client->SetOwner(nullptr);
    }
    m_master.Clear();
    m_debugClients.clear();
    m_listener.reset();
}

// Called from the socket's destructor. Once the pointer is out of the set, Stopped answers true
// for it, and a running pass skips it without reading it.
void ZKServer::Forget(ZKSocket* client)
{
    m_master.Remove(client);
}

void ZKServer::Poll()
{
    // An event raised by this server may call Poll again; the counter turns that inner call into a
    // no-op, so passes never nest.
    if (m_listener == nullptr || m_busy > 0)
        return;
    const CNetworkMessagePass pass;
    ++m_busy;
    if (m_type == 1)
        PollDatagrams();
    else
        PollStream();
    --m_busy;
}

void ZKServer::PollDatagrams()
{
    std::vector<NetMessage> messages;
    // The datagrams are gathered first and delivered together, so no event can close the listener
    // while it is being read.
    m_listener->ReadDatagrams(kReadPerPoll, Network_MessagesLeft(), &messages);
    Network_DeliverMessages(m_tableId, &messages);
}

void ZKServer::PollStream()
{
    for (size_t slot = 0; slot < CSocketSet::kCapacity; ++slot) {
        if (ZKSocket* client = m_master.At(slot); client != nullptr && client != m_listener.get() && !client->Flush())
            client->Close();
    }
    DropIdleClients();
    if (m_closed)
        return;
    std::vector<ZKSocket*> ready;
    m_master.Readable(&ready);
    // Sorted by pointer value only for the binary searches below; the serving order comes from the
    // slots. A client accepted in this pass is not in the list and is first read in the next one.
    std::sort(ready.begin(), ready.end());
    if (std::binary_search(ready.begin(), ready.end(), m_listener.get()))
        AcceptPending();
    // The clients with something to do, from the one the last poll's budget stopped at on: each
    // takes a share of the budget first, then those with more take what is left, so a flood from
    // some leaves the others their turn.
    std::vector<std::pair<ZKSocket*, bool>> due;  // client, readable
    for (size_t k = 0; k < CSocketSet::kCapacity && !m_closed; ++k) {
        // The walk starts at m_firstSlot and wraps round: from slot 1000, step 30 lands on 1030 %
        // 1024 = 6.
        ZKSocket* client = m_master.At((m_firstSlot + k) % CSocketSet::kCapacity);
        if (client == nullptr || client == m_listener.get())
            continue;
        const bool readable = std::binary_search(ready.begin(), ready.end(), client);
        if (readable || client->HasMessagesLeft())
            due.emplace_back(client, readable);
    }
    const ZKSocket* heldBack = nullptr;
    for (size_t share : {kNetworkMessagesPerClient, SIZE_MAX}) {
        for (auto& [client, readable] : due) {
            if (m_closed)
                return;
            // Stopped must come first: it only compares the pointer, and an earlier client's event
            // may have destroyed this one. The second test limits the SIZE_MAX round to clients
            // that still hold messages.
            if (Stopped(client) || (share == SIZE_MAX && !client->HasMessagesLeft()))
                continue;
            // A debugger's messages are no data events; a handshake raises one event at most.
            const size_t most = client->IsDebugger() ? SIZE_MAX : std::min(share, Network_MessagesLeft());
            // With the budget spent, a connected client waits, and the first one to do so is
            // remembered as the next pass's start. A client still in its handshake is served even
            // with 0, so a flood of messages cannot keep new clients from connecting.
            if (most == 0 && client->State() == ZKSocket::kConnected) {
                if (heldBack == nullptr)
                    heldBack = client;
                continue;
            }
            ServeClient(client, readable, most);
            readable = false;
        }
    }
    // The remembered client may be destroyed by now, so it is only compared, never read. If it has
    // left the set, the starting slot stays as it was.
    for (size_t slot = 0; heldBack != nullptr && slot < CSocketSet::kCapacity; ++slot) {
        if (m_master.At(slot) == heldBack)
            m_firstSlot = slot;
    }
}

void ZKServer::Refuse(ZKSocket* client)
{
    DebugConsole.Output("Client Refused: %s\n", client->Address());
    if (client->Send(reinterpret_cast<const uint8_t*>(kNetRefusal), kNetRefusalSize) < 0 || !client->Flush())
        DebugConsole.Output("send error");
}

// Takes connections until none is waiting, an accept fails or the limit for one poll is reached. A
// refused connection is closed when its unique_ptr goes out of scope at the `continue`.
void ZKServer::AcceptPending()
{
    for (int k = 0; k < kAcceptsPerPoll && !m_closed; ++k) {
        char address[kNetAddressText] = {};
        const int handle = m_listener->Accept(address);
        if (handle < 0)
            return;
        auto client = std::make_unique<ZKSocket>(handle, m_type);
        client->SetAddress(address);
        // Tested before an id is allocated, so a refusal for this reason uses none up.
        if (ClientCount() >= m_clientLimit) {
            Refuse(client.get());
            continue;
        }
        // A client that finds no free socket id (or no room in the set) is refused the same way.
        const bool debugger = m_listener->IsDebugger();
        const int32_t id = debugger ? -1 : Network_AllocSocket();
        if (!debugger && id < 0) {
            Refuse(client.get());
            continue;
        }
        // Ownership moves away below; this plain pointer keeps the client reachable for the
        // greeting and the set.
        ZKSocket* accepted = client.get();
        // The listener fills one of the 1024 slots, so a client limit of up to 1023 is reached
        // before the set is full. For a higher limit, the id already allocated is given back here.
        if (!m_master.Add(accepted)) {
            Network_DestroySocket(id);
            Refuse(accepted);
            continue;
        }
        accepted->SetTableId(id);
        accepted->SetDebugger(debugger);
        accepted->SetSharesRoom(!debugger);
        accepted->SetOwner(this);
        accepted->SetState(ZKSocket::kAwaitingHello);
        // The time allowed for the hello runs from here; DropIdleClients compares it with
        // kHelloMs.
        accepted->SetAcceptedAt(std::chrono::steady_clock::now());
        if (debugger)
            m_debugClients.push_back(std::move(client));
        else
            Network_SetEntrySocket(id, std::move(client));
        // A debugger has no socket id of the game's: its line names it as the debugger.
        if (debugger)
            DebugConsole.Output("Debugger connecting from %s\n", address);
        else
            DebugConsole.Output("Client(%d) Connected: %s\n", id, address);
        // Sent only after the client is in the set and has its owner, because Drop undoes both. No
        // connect event has gone out yet, so a failure here is not reported as a disconnect.
        if (accepted->Send(reinterpret_cast<const uint8_t*>(kNetGreeting), kNetGreetingSize) < 0) {
            DebugConsole.Output("send error");
            Drop(accepted, false);
        }
    }
}

void ZKServer::ServeClient(ZKSocket* client, bool readable, size_t most)
{
    // Messages left from an earlier poll go out before the connection is read again.
    if (!client->HasMessagesLeft()) {
        if (!readable)
            return;
        switch (client->ReadStream(client->ReadRoom(kReadPerPoll))) {
        case ZKSocket::ReadResult::kNothing:
            return;
        case ZKSocket::ReadResult::kGone:
            // One that never finished its handshake was never announced: it leaves without an event.
            Drop(client, client->State() != ZKSocket::kAwaitingHello);
            return;
        case ZKSocket::ReadResult::kData:
            break;
        }
    }
    HandleReceived(client, most);
}

bool ZKServer::CheckHello(ZKSocket* client, bool* dropped)
{
    std::vector<uint8_t>& bytes = client->Received();
    // The first three words are checked; the fourth is the client's own.
    uint8_t expected[kNetHelloSize];
    // Compares only what has arrived, up to 12 bytes: after 5 bytes, those 5 must match. A wrong
    // hello is thus dropped at once instead of after its full length.
    Net_WriteHello(expected);
    *dropped = std::memcmp(bytes.data(), expected, std::min<size_t>(bytes.size(), 12)) != 0;
    if (*dropped) {
        Drop(client, false);
        return false;
    }
    // Right so far but incomplete: the bytes stay in the buffer and the check starts over when
    // more arrive, until the hello time runs out.
    if (bytes.size() < kNetHelloSize)
        return false;
    // Only the hello is removed. Messages sent right behind it stay in the buffer and are handled
    // in the same pass.
    bytes.erase(bytes.begin(), bytes.begin() + kNetHelloSize);
    uint8_t answer[kNetAnswerSize];
    Net_WriteAnswer(answer);
    if (client->Send(answer, sizeof answer) < 0) {
        *dropped = true;
        Drop(client, false);
        return false;
    }
    client->SetState(ZKSocket::kConnected);
    return true;
}

void ZKServer::HandleReceived(ZKSocket* client, size_t most)
{
    if (client->State() == ZKSocket::kAwaitingHello) {
        bool dropped = false;
        if (!CheckHello(client, &dropped))
            return;
        if (client->IsDebugger()) {
            if (m_link != nullptr && m_link->connected != nullptr)
                m_link->connected(client);
        } else {
            Network_PostConnectEvent(m_tableId, client->TableId(), true);
        }
        // The connect handler may have closed the server or destroyed the client, so Stopped is
        // asked before the received bytes are looked at.
        if (Stopped(client) || client->Received().empty())
            return;
        // The connect event may have used up part of the budget that `most` was worked out from.
        if (!client->IsDebugger())
            most = std::min(most, Network_MessagesLeft());
    }
    DebugReadContext context{m_link, client};
    const NetDebugReader reader{ReadDebugMessage, &context};
    std::vector<NetMessage> messages;
    const bool whole =
        client->TakeMessages(&messages, client->IsDebugger() && m_link != nullptr ? &reader : nullptr, most);
    // Messages cut off before TakeMessages returned false are still delivered; only then is the
    // client dropped, unless a handler has already removed it.
    Network_DeliverMessages(client->TableId(), &messages);
    if (!whole && !Stopped(client))
        Drop(client, true);
}

void ZKServer::DropIdleClients()
{
    const auto now = std::chrono::steady_clock::now();
    const int64_t nowMs = Net_NowMs();
    // Collected first and dropped afterwards, because dropping empties slots and may raise events
    // while the set would still be walked.
    std::vector<std::pair<ZKSocket*, bool>> idle;  // client, announced
    for (size_t slot = 0; slot < CSocketSet::kCapacity; ++slot) {
        ZKSocket* client = m_master.At(slot);
        if (client == nullptr || client == m_listener.get())
            continue;
        // The limit is inclusive: a client still without its hello at exactly 5000 ms is dropped.
        if (client->State() == ZKSocket::kAwaitingHello && now - client->AcceptedAt() >= std::chrono::milliseconds(kHelloMs))
            idle.emplace_back(client, false);
        else if (client->State() == ZKSocket::kConnected && client->Overdue(nowMs))
            idle.emplace_back(client, true);
    }
    // A disconnect event may close this server or destroy other clients.
    for (auto [client, announced] : idle) {
        if (m_closed)
            return;
        if (!Stopped(client))
            Drop(client, announced);
    }
}

void ZKServer::Drop(ZKSocket* client, bool report)
{
    const int32_t id = client->TableId();
    if (report && client->IsDebugger())
        DebugConsole.Output("Debugger at %s gone\n", client->Address());
    else if (report)
        DebugConsole.Output("Client(%d) Disconnected: %s\n", id, client->Address());
    // The client leaves the set, loses its owner and is closed before anyone is told, so a handler
    // that runs next finds it already gone.
    m_master.Remove(client);
    client->SetOwner(nullptr);
    client->Close();
    client->SetState(ZKSocket::kClosed);
    if (client->IsDebugger()) {
        if (report && m_link != nullptr && m_link->disconnected != nullptr)
            m_link->disconnected(client);
        // Destroys the client, so this must follow the callback that still receives it. Callers
        // must not use the pointer once Drop returns.
        std::erase_if(m_debugClients, [client](const std::unique_ptr<ZKSocket>& owned) { return owned.get() == client; });
        return;
    }
    // Gives the id for the event; a negative one means there is no entry to report, and no event
    // is posted.
    const int32_t released = Network_RemoveClientSocket(client);
    if (report && released >= 0)
        Network_PostConnectEvent(m_tableId, released, false);
}
