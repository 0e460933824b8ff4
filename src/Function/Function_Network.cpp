/*
 * Backs the network_* script functions by turning script arguments into calls on sockets and
 * servers, which sit in a shared table under integer ids. A create builtin takes a free id, sets
 * the object up and hands it to the table; later calls find the object again through that id.
 * Apart from name resolution, the handlers write a default result first, then check the argument
 * count and kinds before reading values, so an early return leaves the default as the answer.
 * Registration empties the table, so it belongs before any script opens a socket.
 */
#include "Function/Function_Network.h"

#include <memory>
#include <string>

#include "Buffer/Buffer_Interface.h"
#include "Buffer/Buffer_Table.h"
#include "Code/Code_Error.h"
#include "Networking/Networking_Manager.h"
#include "Networking/ZKServer.h"
#include "Networking/ZKSocket.h"

namespace {

constexpr int32_t kBluetooth = 2;
constexpr size_t kSocketReceiveBuffer = 65536;

// Reads the real field without looking at the value's kind, so callers run Function_CheckArguments
// first. The fraction is dropped, not rounded: 2.9 gives 2.
int32_t NetInt(const ScriptValue* args, int32_t i)
{
    return Function_TruncInt32(args[i].real);
}

// The first `size` bytes of a buffer's data, the size kept within the buffer; false when the id
// names no buffer.
bool BufferBytes(const ScriptValue* args, int32_t bufferArg, const uint8_t** data, size_t* count)
{
    // The pointer handed out is the buffer's own storage, not a copy, so it has to be used before
    // the buffer is resized or freed. On false both outputs stay as the caller set them.
    const IBuffer* buffer = Buffer_Get(NetInt(args, bufferArg));
    if (buffer == nullptr)
        return false;
    // The size is the argument right after the buffer id. For a buffer of 100 bytes, 500 gives
    // 100, 40 gives 40 and -3 gives 0; a zero count still returns true, so the send goes ahead
    // with no bytes.
    const int32_t size = NetInt(args, bufferArg + 1);
    *data = buffer->data;
    *count = size <= 0 ? 0 : static_cast<size_t>(size < buffer->size ? size : buffer->size);
    return true;
}

// A script socket of the id that is no server's client (a server reads and owns those).
ZKSocket* ScriptSocket(const ScriptValue* args)
{
    // Only the connect builtins use this lookup. The sends call Network_SocketOf directly, so a
    // script can send to a server's client but cannot reconnect it.
    ZKSocket* socket = Network_SocketOf(NetInt(args, 0));
    return socket != nullptr && socket->Owner() == nullptr ? socket : nullptr;
}

// A free id for a socket or server of the type (Bluetooth is reported, then made as TCP would
// be); -1 when the table is full.
int32_t TakeEntryFor(int32_t type)
{
    // The message does not stop the call: an id is still taken below.
    if (type == kBluetooth)
        Error_ShowAction("Error: Bluetooth not yet implemented", false);
    return Network_AllocSocket();
}

// Send builtins with (socket, buffer, size): the send's result, the default -1 otherwise.
template <int32_t (ZKSocket::*Send)(const uint8_t*, size_t)>
void SendBufferBytes(ScriptValue* result, int32_t argc, const ScriptValue* args)
{
    Function_SetReal(result, -1);
    if (!Function_CheckArguments(argc, args, 3, {VALUE_REAL, VALUE_REAL, VALUE_REAL}))
        return;
    const uint8_t* data = nullptr;
    size_t count = 0;
    ZKSocket* socket = Network_SocketOf(NetInt(args, 0));
    // The method is a template argument, so SendPacket and Send share the same checks. The socket
    // is tested first, and the buffer is not looked up when the id names no socket.
    if (socket != nullptr && BufferBytes(args, 1, &data, &count))
        Function_SetReal(result, (socket->*Send)(data, count));
}

// Connect builtins with (socket, host, port): the connect's result, the default 0 otherwise.
template <int32_t (ZKSocket::*Connect)(const char*, int32_t)>
void ConnectSocket(ScriptValue* result, int32_t argc, const ScriptValue* args)
{
    Function_SetReal(result, 0);
    if (!Function_CheckArguments(argc, args, 3, {VALUE_REAL, VALUE_STRING, VALUE_REAL}))
        return;
    if (ZKSocket* socket = ScriptSocket(args))
        Function_SetReal(result, (socket->*Connect)(Function_TextOf(&args[1]), NetInt(args, 2)));
}

}  // namespace

void F_NetworkCreateSocket(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Function_SetReal(result, -1);
    if (!Function_CheckArguments(argc, args, 1, {VALUE_REAL}))
        return;
    const int32_t type = NetInt(args, 0);
    // The id is taken before the socket is built, so a full table ends the call with -1 and
    // nothing to undo.
    const int32_t id = TakeEntryFor(type);
    if (id < 0)
        return;
    auto socket = std::make_unique<ZKSocket>(type);
    socket->SetTableId(id);
    socket->AllocReceiveBuffer(kSocketReceiveBuffer);
    // Type 1 gets its handle at creation; for the other types this builtin opens none.
    if (type == 1)
        socket->OpenHandle();
    // Ownership passes to the table here, so the local pointer is empty afterwards and the script
    // keeps just the id.
    Network_SetEntrySocket(id, std::move(socket));
    Function_SetReal(result, id);
}

void F_NetworkCreateServer(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Function_SetReal(result, -1);
    if (!Function_CheckArguments(argc, args, 3, {VALUE_REAL, VALUE_REAL, VALUE_REAL}))
        return;
    const double clients = args[2].real;
    // Written as a negated range so that NaN, which fails both comparisons, is rejected too. The
    // test is on the untruncated value: 0.5 is refused, while 2.9 passes and becomes 2 clients
    // below.
    if (!(clients >= 1 && clients <= ZKServer::kMaxClients)) {
        Error_ShowAction("Illegal number of clients for server", false);
        return;
    }
    const int32_t type = NetInt(args, 0);
    // Taken after the client count is accepted, so the rejection above has no table entry to give
    // back.
    const int32_t id = TakeEntryFor(type);
    if (id < 0)
        return;
    auto server = std::make_unique<ZKServer>();
    // A negative start result means failure: the id must be released or its entry would stay
    // taken, and the server object itself dies with the local pointer.
    if (server->Start(type, NetInt(args, 1), Function_TruncInt32(clients), false) < 0) {
        Network_DestroySocket(id);
        return;
    }
    server->SetId(id);
    Network_SetEntryServer(id, std::move(server));
    Function_SetReal(result, id);
}

void F_NetworkConnect(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    ConnectSocket<&ZKSocket::ConnectWithHandshake>(result, argc, args);
}

void F_NetworkConnectRaw(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    ConnectSocket<&ZKSocket::Connect>(result, argc, args);
}

void F_NetworkSendPacket(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    SendBufferBytes<&ZKSocket::SendPacket>(result, argc, args);
}

void F_NetworkSendRaw(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    SendBufferBytes<&ZKSocket::Send>(result, argc, args);
}

void F_NetworkSendBroadcast(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Function_SetReal(result, 0);
    if (!Function_CheckArguments(argc, args, 4, {VALUE_REAL, VALUE_REAL, VALUE_REAL, VALUE_REAL}))
        return;
    const uint8_t* data = nullptr;
    size_t count = 0;
    // Unlike the other sends, a bad buffer id is reported, and it is tested before the server id.
    // A bad server id just leaves the result at 0.
    if (!BufferBytes(args, 2, &data, &count)) {
        Error_ShowAction("Illegal Buffer ID", false);
        return;
    }
    if (ZKSocket* endpoint = Network_EndpointOf(NetInt(args, 0)))
        Function_SetReal(result, endpoint->Broadcast(NetInt(args, 1), data, count));
}

void F_NetworkSendUdp(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Function_SetReal(result, -1);
    if (!Function_CheckArguments(argc, args, 5, {VALUE_REAL, VALUE_STRING, VALUE_REAL, VALUE_REAL, VALUE_REAL}))
        return;
    const uint8_t* data = nullptr;
    size_t count = 0;
    ZKSocket* socket = Network_SocketOf(NetInt(args, 0));
    if (socket != nullptr && BufferBytes(args, 3, &data, &count))
        Function_SetReal(result,
                         socket->SendUdpPacket(Function_TextOf(&args[1]), NetInt(args, 2), data, count));
}

void F_NetworkResolve(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    std::string text;
    uint32_t address = 0;
    if (Function_CheckArguments(argc, args, 1, {VALUE_STRING})) {
        const int resolved = NetOs_Resolve(Function_TextOf(&args[0]), &address);
        // Stored on success as well, so a 0 replaces the error of an earlier call.
        Net_SetLastError(resolved);
        const auto* b = reinterpret_cast<const uint8_t*>(&address);
        if (resolved == 0)
            text = std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." +
                   std::to_string(b[3]);
    }
    Function_SetText(result, text);
}

void F_NetworkReceivePacket(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Function_SetReal(result, 0);
    if (!Function_CheckArguments(argc, args, 3, {VALUE_REAL, VALUE_REAL, VALUE_REAL}))
        return;
    if (Buffer_Get(NetInt(args, 1)) == nullptr)
        Error_ShowAction("Illegal Buffer ID", false);
}

void F_NetworkDestroy(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    // The answer is -1 whether or not an entry was destroyed, so scripts cannot tell the two
    // apart.
    Function_SetReal(result, -1);
    if (Function_CheckArguments(argc, args, 1, {VALUE_REAL}))
        Network_DestroySocket(NetInt(args, 0));
}

void F_NetworkSetTimeout(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Function_SetReal(result, 0);
    if (!Function_CheckArguments(argc, args, 3, {VALUE_REAL, VALUE_REAL, VALUE_REAL}))
        return;
    if (ZKSocket* endpoint = Network_EndpointOf(NetInt(args, 0)))
        Function_SetReal(result, endpoint->SetTimeout(NetInt(args, 1), NetInt(args, 2)));
}

void Network_RegisterFunctions()
{
    Networking_Shutdown();
    // Each count here has to agree with the one the handler passes to Function_CheckArguments, or
    // correct calls would be turned away with the default result.
    Code_Function_Add("network_create_socket", F_NetworkCreateSocket, 1);
    Code_Function_Add("network_create_server", F_NetworkCreateServer, 3);
    Code_Function_Add("network_connect", F_NetworkConnect, 3);
    Code_Function_Add("network_connect_raw", F_NetworkConnectRaw, 3);
    Code_Function_Add("network_send_packet", F_NetworkSendPacket, 3);
    Code_Function_Add("network_send_raw", F_NetworkSendRaw, 3);
    Code_Function_Add("network_send_broadcast", F_NetworkSendBroadcast, 4);
    Code_Function_Add("network_send_udp", F_NetworkSendUdp, 5);
    Code_Function_Add("network_resolve", F_NetworkResolve, 1);
    Code_Function_Add("network_receive_packet", F_NetworkReceivePacket, 3);
    Code_Function_Add("network_destroy", F_NetworkDestroy, 1);
    Code_Function_Add("network_set_timeout", F_NetworkSetTimeout, 3);
}
