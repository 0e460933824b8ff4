// Helpers of the networking tests: a test peer on a real loopback socket (blocking, with short
// time-outs, so a missing answer fails the test instead of hanging it), the wire words of the
// handshake and packets, and a world whose object records every Networking event (its map and
// buffer as the event saw them) and lets the test act inside the event.
#pragma once

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Buffer/Buffer_Interface.h"
#include "Buffer/Buffer_Table.h"
#include "Function/Buffer_Functions.h"
#include "Function/FunctionTestSupport.h"
#include "Function/Function_DataInterface.h"
#include "Networking/Networking_Driver.h"
#include "Networking/Networking_Manager.h"
#include "Networking/ZKServer.h"
#include "Object/WorldTestSupport.h"
#include "Run/Run_State.h"
#include "Support/Support_DSMap.h"
#include "Support/Support_DSMapTable.h"
#include "Support/DSTestValue.h"

using Bytes = std::vector<uint8_t>;

inline Bytes Words(std::initializer_list<uint32_t> words)
{
    Bytes bytes;
    for (uint32_t word : words) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(word >> (8 * i)));
    }
    return bytes;
}
inline Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}
inline Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
inline Bytes Framed(const Bytes& payload)
{
    return Join({Words({0xDEADC0DE, 12, static_cast<uint32_t>(payload.size())}), payload});
}
inline Bytes Hello()
{
    return Words({0x43584831, 0x21214F4C, 16, 0});
}
inline Bytes Greeting()
{
    const char text[] = "Corvantix-Connect";
    return Bytes(text, text + sizeof text);
}

// A peer of the engine's sockets: a plain blocking TCP or UDP socket of the test.
class TestPeer {
public:
    explicit TestPeer(bool datagram = false)
    {
        m_handle = socket(AF_INET, datagram ? SOCK_DGRAM : SOCK_STREAM, 0);
        const timeval wait{2, 0};
        setsockopt(m_handle, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        const int on = 1;
        if (!datagram)
            setsockopt(m_handle, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    ~TestPeer() { Close(); }
    TestPeer(const TestPeer&) = delete;
    TestPeer& operator=(const TestPeer&) = delete;

    bool Connect(int port)
    {
        const sockaddr_in where = Loopback(port);
        return connect(m_handle, reinterpret_cast<const sockaddr*>(&where), sizeof where) == 0;
    }
    void Send(const Bytes& bytes)
    {
        ASSERT_EQ(send(m_handle, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }
    void SendTo(int port, const Bytes& bytes)
    {
        const sockaddr_in where = Loopback(port);
        ASSERT_EQ(sendto(m_handle, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&where),
                         sizeof where),
                  static_cast<ssize_t>(bytes.size()));
    }
    // Exactly `count` bytes, pumping the engine meanwhile; fewer when the wait ran out or the
    // connection ended.
    Bytes Receive(size_t count, int waitMs = 2000)
    {
        Bytes bytes;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while (bytes.size() < count && std::chrono::steady_clock::now() < deadline) {
            m_pump();
            pollfd entry{m_handle, POLLIN, 0};
            if (poll(&entry, 1, 2) <= 0)
                continue;
            uint8_t chunk[65536];
            const ssize_t got = recv(m_handle, chunk, std::min(sizeof chunk, count - bytes.size()), 0);
            if (got <= 0)
                break;
            bytes.insert(bytes.end(), chunk, chunk + got);
        }
        return bytes;
    }
    // True when the engine closed the connection (end of stream or reset) within the wait.
    bool ClosedByEngine(int waitMs = 2000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while (std::chrono::steady_clock::now() < deadline) {
            m_pump();
            pollfd entry{m_handle, POLLIN, 0};
            if (poll(&entry, 1, 2) <= 0)
                continue;
            uint8_t byte = 0;
            const ssize_t got = recv(m_handle, &byte, 1, 0);
            if (got <= 0)
                return true;
        }
        return false;
    }
    // Connects and makes the handshake, waiting up to `waitMs` for each answer; false when it failed.
    bool Handshake(int port, int waitMs = 2000)
    {
        if (!Connect(port) || Receive(18, waitMs) != Greeting())
            return false;
        Send(Hello());
        return Receive(12, waitMs) == Words({0x43584132, 0x21214B4F, 12});
    }
    void Close()
    {
        if (m_handle >= 0)
            close(m_handle);
        m_handle = -1;
    }
    int Handle() const { return m_handle; }
    // Takes a handle the test accepted (its own is closed), with the same time-out.
    void Adopt(int handle)
    {
        Close();
        m_handle = handle;
        const timeval wait{2, 0};
        setsockopt(m_handle, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    }
    // What runs the engine's side while the peer waits (the step's network pass by default).
    void SetPump(std::function<void()> pump) { m_pump = std::move(pump); }
    int LocalPort() const
    {
        sockaddr_in local{};
        socklen_t length = sizeof local;
        getsockname(m_handle, reinterpret_cast<sockaddr*>(&local), &length);
        return ntohs(local.sin_port);
    }

private:
    static sockaddr_in Loopback(int port)
    {
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_port = htons(static_cast<uint16_t>(port));
        where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return where;
    }
    int m_handle = -1;
    std::function<void()> m_pump = Networking_Process;
};

// A server of the test's own on a loopback port the system picks, for the engine's sockets to
// connect to. With `silent` its backlog is filled by connections of its own, so that a connect to
// it is never answered (the system drops the connection's first packet while the backlog is full).
class TestListener {
public:
    explicit TestListener(bool silent = false)
    {
        m_handle = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof where;
        if (bind(m_handle, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 || listen(m_handle, silent ? 0 : 8) != 0 ||
            getsockname(m_handle, reinterpret_cast<sockaddr*>(&where), &length) != 0)
            ADD_FAILURE() << "no test listener";
        m_port = ntohs(where.sin_port);
        for (int i = 0; silent && i < 3; ++i) {
            m_fillers.push_back(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
            connect(m_fillers.back(), reinterpret_cast<sockaddr*>(&where), sizeof where);
        }
        if (silent)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ~TestListener()
    {
        for (int filler : m_fillers)
            close(filler);
        close(m_handle);
    }
    TestListener(const TestListener&) = delete;
    TestListener& operator=(const TestListener&) = delete;

    int Port() const { return m_port; }
    // Puts the next connection in `peer`; false when none came within two seconds.
    bool Accept(TestPeer* peer)
    {
        pollfd entry{m_handle, POLLIN, 0};
        if (poll(&entry, 1, 2000) <= 0)
            return false;
        const int handle = accept(m_handle, nullptr, nullptr);
        if (handle < 0)
            return false;
        peer->Adopt(handle);
        return true;
    }

private:
    int m_handle = -1;
    int m_port = 0;
    std::vector<int> m_fillers;
};

// One Networking event as its instance saw it.
struct SeenEvent {
    int32_t map = -1;
    int32_t keys = 0;
    double type = -1, id = -1, socket = -1, size = -1, port = -1, buffer = -1;
    std::string ip = "<none>";
    Bytes data;
};

inline std::vector<SeenEvent>& SeenEvents()
{
    static std::vector<SeenEvent> events;
    return events;
}
// Runs inside every recorded event, after it is recorded (the test's action in the event).
inline std::function<void(const SeenEvent&)>& OnNetworkEvent()
{
    static std::function<void(const SeenEvent&)> action;
    return action;
}

inline const ScriptValue* MapValue(CDS_Map* map, const char* key)
{
    ScriptValue name = ScriptValue::String(key);
    const CDS_MapEntry* entry = map->Find(&name);
    ScriptValue::Free(&name);
    return entry != nullptr ? &entry->value : nullptr;
}
inline double MapReal(CDS_Map* map, const char* key)
{
    const ScriptValue* value = MapValue(map, key);
    return value != nullptr && value->Kind() == VALUE_REAL ? value->real : -999;
}

inline void RecordNetworkEvent(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    SeenEvent seen;
    seen.map = g_Run.asyncLoad;
    CDS_Map* map = Ds_MapGet(seen.map);
    ASSERT_NE(map, nullptr);
    seen.keys = map->Size();
    seen.type = MapReal(map, "type");
    seen.id = MapReal(map, "id");
    seen.socket = MapReal(map, "socket");
    seen.size = MapReal(map, "size");
    seen.port = MapReal(map, "port");
    seen.buffer = MapReal(map, "buffer");
    if (const ScriptValue* ip = MapValue(map, "ip"); ip != nullptr && ip->Kind() == VALUE_STRING)
        seen.ip = ip->text != nullptr ? ip->text : "";
    if (const IBuffer* buffer = Buffer_Get(static_cast<int32_t>(seen.buffer)); buffer != nullptr && seen.size >= 0)
        seen.data.assign(buffer->data, buffer->data + static_cast<size_t>(seen.size));
    SeenEvents().push_back(seen);
    if (OnNetworkEvent())
        OnNetworkEvent()(SeenEvents().back());
}

// A world with the network, buffer and data-structure builtins and one instance whose Networking
// event records itself; the socket table is emptied afterwards.
class NetworkWorldTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        int32_t id = -1;
        if (!Code_Function_Find("network_create_socket", &id))
            Networking_Driver()->initNetworkFunctions();
        if (!Code_Function_Find("buffer_create", &id))
            Buffer_RegisterFunctions();
        if (!Code_Function_Find("net_record", &id))
            Code_Function_Add("net_record", RecordNetworkEvent, 0);
        SeenEvents().clear();
        OnNetworkEvent() = nullptr;
        for (int32_t b = 0; b < Buffer_TableSize(); ++b)
            m_buffersBefore.push_back(Buffer_Get(b) != nullptr);
        m_object = MakeObject("obj_net", -1, {{EVENT_OTHER, kNetworkingEvent, "net_record();"}});
        Prepare();
        m_instance = Create(m_object);
    }
    void TearDown() override
    {
        OnNetworkEvent() = nullptr;
        Networking_Shutdown();
        for (int32_t b = 0; b < Buffer_TableSize(); ++b) {
            if (static_cast<size_t>(b) >= m_buffersBefore.size() || !m_buffersBefore[b])
                Buffer_Delete(b);
        }
        WorldTest::TearDown();
    }

    // A builtin called by name as a script calls it.
    static ScriptValue Call(const char* name, std::vector<ScriptValue> args)
    {
        return CallHandlerExactly(nullptr, name, std::move(args));
    }
    static double Real(const char* name, std::vector<ScriptValue> args)
    {
        ScriptValue result = Call(name, std::move(args));
        const double real = result.Kind() == VALUE_REAL ? result.real : -999;
        ScriptValue::Free(&result);
        return real;
    }
    // A TCP (0) or UDP (1) server on a port the system picks: its id and port.
    int32_t MakeServer(int32_t type, double clients, int* port)
    {
        const auto id = static_cast<int32_t>(Real("network_create_server", {R(type), R(0), R(clients)}));
        ZKServer* server = Network_ServerOf(id);
        *port = server != nullptr ? server->Port() : -1;
        return id;
    }
    // A fixed buffer holding the bytes: its id.
    static int32_t BufferOf(const Bytes& bytes)
    {
        const int32_t id = Buffer_Create(static_cast<int32_t>(bytes.size()), BUFFER_FIXED, 1);
        if (!bytes.empty())
            std::memcpy(Buffer_Get(id)->data, bytes.data(), bytes.size());
        return id;
    }
    // Runs the step's network pass until `count` events were seen or the wait ran out.
    static bool PumpUntil(size_t count, int waitMs = 2000)
    {
        return PumpUntil([count] { return SeenEvents().size() >= count; }, waitMs);
    }
    // A few passes, for what should raise nothing.
    static void PumpAWhile(int passes = 30)
    {
        for (int i = 0; i < passes; ++i) {
            Networking_Process();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Runs the step's network pass until `done` holds or the wait ran out.
    static bool PumpUntil(const std::function<bool()>& done, int waitMs)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Networking_Process();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    static size_t EventsOfType(double type)
    {
        size_t count = 0;
        for (const SeenEvent& event : SeenEvents())
            count += event.type == type ? 1 : 0;
        return count;
    }
    // The data events' payloads seen so far, in order.
    static std::vector<Bytes> DataSeen()
    {
        std::vector<Bytes> data;
        for (const SeenEvent& event : SeenEvents()) {
            if (event.type == 3)
                data.push_back(event.data);
        }
        return data;
    }

    int32_t m_object = -1;
    CGameInstance* m_instance = nullptr;
    std::vector<bool> m_buffersBefore;
};
