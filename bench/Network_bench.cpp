// Script networking over the loopback in one process: a TCP client sending framed 64-byte packets
// to a script server, and a UDP socket sending framed 64-byte datagrams to a UDP server; every
// packet is read, cut out of the stream, copied into a buffer of its own and raised as a Networking
// event that an instance performs (a builtin counting it). Items: packets delivered.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "BenchGame.h"
#include "Code/Code_Function.h"
#include "Networking/Networking_Manager.h"
#include "Networking/ZKServer.h"
#include "Networking/ZKSocket.h"

namespace {

constexpr size_t kPayload = 64;

int64_t g_delivered = 0;

void CountDelivered(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    ++g_delivered;
}

// A started game whose one instance counts its Networking events, and a server of the type on a
// port the system picks (its port in `port`).
class CNetworkBench {
public:
    explicit CNetworkBench(int32_t type)
    {
        int32_t id = -1;
        if (!Code_Function_Find("bench_net_count", &id))
            Code_Function_Add("bench_net_count", CountDelivered, 0);
        const int32_t object = m_game.AddObject("obj_net", {});
        CEvent** slot = Object_FindByIndex(object)->EventSlot(EVENT_OTHER, kNetworkingEvent);
        *slot = new CEvent();
        (*slot)->Load(false, -1, "bench_net_count();");
        m_game.PlaceInstance(0, 0, object);
        if (!m_game.Start())
            return;
        const int32_t server = Network_AllocSocket();
        auto made = std::make_unique<ZKServer>();
        if (made->Start(type, 0, 4, false) == 0) {
            made->SetId(server);
            m_port = made->Port();
            Network_SetEntryServer(server, std::move(made));
        }
    }
    ~CNetworkBench() { Networking_Shutdown(); }
    CNetworkBench(const CNetworkBench&) = delete;
    CNetworkBench& operator=(const CNetworkBench&) = delete;

    // A script socket of the type in the table.
    ZKSocket* AddSocket(int32_t type)
    {
        const int32_t id = Network_AllocSocket();
        auto socket = std::make_unique<ZKSocket>(type);
        socket->SetTableId(id);
        ZKSocket* made = socket.get();
        Network_SetEntrySocket(id, std::move(socket));
        return made;
    }
    bool Ok(benchmark::State& state) const
    {
        if (!m_game.Ok(state))
            return false;
        if (m_port <= 0)
            state.SkipWithError("the server did not start");
        return m_port > 0;
    }
    int32_t Port() const { return m_port; }

    // Passes until `target` packets were delivered; false when that takes over a second.
    static bool DeliverUntil(int64_t target)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (g_delivered < target) {
            Networking_Process();
            if (std::chrono::steady_clock::now() > deadline)
                return false;
        }
        return true;
    }

private:
    CBenchGame m_game;
    int32_t m_port = -1;
};

template <typename Send>
void RunBatches(benchmark::State& state, int batch, Send send)
{
    for (auto _ : state) {
        const int64_t target = g_delivered + batch;
        for (int k = 0; k < batch; ++k)
            send();
        if (!CNetworkBench::DeliverUntil(target)) {
            state.SkipWithError("packets were lost");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * batch);
}

void BM_Network_TcpPackets(benchmark::State& state)
{
    CNetworkBench bench(0);
    if (!bench.Ok(state))
        return;
    ZKSocket* client = bench.AddSocket(0);
    if (client->ConnectWithHandshake("127.0.0.1", bench.Port()) != 0) {
        state.SkipWithError("the client did not connect");
        return;
    }
    const uint8_t payload[kPayload] = {1, 2, 3};
    RunBatches(state, 256, [&] { client->SendPacket(payload, sizeof payload); });
}
BENCHMARK(BM_Network_TcpPackets);

void BM_Network_UdpDatagrams(benchmark::State& state)
{
    CNetworkBench bench(1);
    if (!bench.Ok(state))
        return;
    ZKSocket* client = bench.AddSocket(1);
    client->OpenHandle();
    const uint8_t payload[kPayload] = {1, 2, 3};
    RunBatches(state, 64, [&] { client->SendUdpPacket("127.0.0.1", bench.Port(), payload, sizeof payload); });
}
BENCHMARK(BM_Network_UdpDatagrams);

}  // namespace
