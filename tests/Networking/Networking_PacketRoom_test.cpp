// Packets still coming: the party that holds their bytes pays. Large packets share one bound and
// wait for room instead of being cut, a connection that keeps moving is never dropped for what
// others hold, a client's packet that stops moving is dropped with its connection, and the game's
// own connections wait for their server however long it takes.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <thread>

#include "Networking/NetworkTestSupport.h"

namespace {

// The stall bounds for the scope of a test.
class CPacketBoundsScope {
public:
    explicit CPacketBoundsScope(const NetPacketBounds& bounds) { Net_SetPacketBounds(bounds); }
    ~CPacketBoundsScope() { Net_SetPacketBounds(kNetPacketBounds); }
    CPacketBoundsScope(const CPacketBoundsScope&) = delete;
    CPacketBoundsScope& operator=(const CPacketBoundsScope&) = delete;
};

// Sends the bytes on a test peer's handle from a thread of its own: a blocking send of megabytes
// waits for the engine's reads, which the test's passes make. Leaving shuts the handle down, so a
// send the engine never takes ends too.
class CSendingThread {
public:
    CSendingThread(int handle, const Bytes& bytes) : m_handle(handle)
    {
        m_thread = std::thread([this, &bytes] {
            for (size_t at = 0; at < bytes.size();) {
                const ssize_t put = send(m_handle, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
                if (put <= 0)
                    return;
                at += static_cast<size_t>(put);
            }
            m_done = true;
        });
    }
    ~CSendingThread()
    {
        shutdown(m_handle, SHUT_RDWR);
        m_thread.join();
    }
    CSendingThread(const CSendingThread&) = delete;
    CSendingThread& operator=(const CSendingThread&) = delete;
    bool Done() const { return m_done; }

private:
    int m_handle;
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

Bytes Pattern(size_t count, uint8_t seed)
{
    Bytes bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + seed);
    return bytes;
}

class NetworkingPacketRoomTest : public NetworkWorldTest {
protected:
    void SetUp() override
    {
        NetworkWorldTest::SetUp();
        m_server = MakeServer(0, 16, &m_port);
        ASSERT_GE(m_server, 0);
    }
    // A client of the server through its handshake and connect event: its socket id.
    int32_t Join(TestPeer* peer)
    {
        const size_t before = SeenEvents().size();
        EXPECT_TRUE(peer->Handshake(m_port));
        EXPECT_TRUE(PumpUntil(before + 1));
        return SeenEvents().size() > before ? static_cast<int32_t>(SeenEvents().back().socket) : -1;
    }
    // The ids of the sockets the events of a type name.
    static std::multiset<double> IdsOfType(double type, bool socketKey)
    {
        std::multiset<double> ids;
        for (const SeenEvent& event : SeenEvents()) {
            if (event.type == type)
                ids.insert(socketKey ? event.socket : event.id);
        }
        return ids;
    }

    int32_t m_server = -1;
    int m_port = 0;
};

// Four peers start packets of the largest size and stop 64 KiB short of their end. The shared
// bound gives room to as many of them as it holds whole and keeps the others' senders waiting,
// unread. A client that sends a 4 MiB packet meanwhile, and the game's own connection that
// receives one, are served at once. The holders pay: once their packets stand still for the stall
// time, each is dropped with its disconnect event, and the room is free again.
TEST_F(NetworkingPacketRoomTest, HoldersOfUnfinishedPacketsNeitherCutNorStarveThoseThatMove)
{
    CPacketBoundsScope patient({600000, 1});
    const Bytes held = ::Join({Words({0xDEADC0DE, 12, kNetMaxPayload}), Bytes(kNetMaxPayload - (64u << 10), 0x33)});
    const size_t frame = kNetPacketHeaderSize + kNetMaxPayload;
    const size_t fit = kNetMaxUnfinished / frame;
    ASSERT_GE(fit, 1u);
    ASSERT_LT(fit, 4u);
    std::vector<std::unique_ptr<TestPeer>> holders;
    std::set<double> holderIds;
    for (int k = 0; k < 4; ++k) {
        holders.push_back(std::make_unique<TestPeer>());
        holderIds.insert(Join(holders.back().get()));
    }
    std::vector<std::unique_ptr<CSendingThread>> sending;
    for (auto& holder : holders)
        sending.push_back(std::make_unique<CSendingThread>(holder->Handle(), held));
    const auto sentWhole = [&] {
        size_t count = 0;
        for (const auto& thread : sending)
            count += thread->Done() ? 1 : 0;
        return count;
    };
    ASSERT_TRUE(PumpUntil([&] { return sentWhole() >= fit; }, 60000));
    EXPECT_TRUE(PumpUntil([&] { return Net_UnfinishedBytes() == fit * frame; }, 10000)) << Net_UnfinishedBytes();

    // The game connects to its own server, the lobby, which sends it 4 MiB; a client sends 4 MiB.
    const auto sock = static_cast<int32_t>(Real("network_create_socket", {R(0)}));
    ASSERT_EQ(Real("network_connect", {R(sock), S("127.0.0.1"), R(m_port)}), 0);
    ASSERT_EQ(SeenEvents().back().type, 1);
    const auto lobby = static_cast<int32_t>(SeenEvents().back().socket);
    TestPeer good;
    const int32_t goodId = Join(&good);
    const Bytes fromLobby = Pattern(4u << 20, 1);
    const Bytes fromGood = Pattern(4u << 20, 2);
    const Bytes goodWire = Framed(fromGood);
    const CSendingThread goodSending(good.Handle(), goodWire);
    EXPECT_EQ(Real("network_send_packet", {R(lobby), R(BufferOf(fromLobby)), R(fromLobby.size())}),
              static_cast<double>(kNetPacketHeaderSize + fromLobby.size()));
    ASSERT_TRUE(PumpUntil([] { return EventsOfType(3) >= 2; }, 60000));
    EXPECT_EQ(IdsOfType(3, false), (std::multiset<double>{static_cast<double>(sock), static_cast<double>(goodId)}));
    for (const SeenEvent& event : SeenEvents()) {
        if (event.type == 3)
            EXPECT_TRUE(event.data == (event.id == sock ? fromLobby : fromGood)) << "socket " << event.id;
    }
    EXPECT_EQ(EventsOfType(2), 0u);
    EXPECT_NE(Network_SocketOf(sock)->Handle(), kNetNoHandle) << "the game's connection stays";
    EXPECT_LE(Net_UnfinishedBytes(), kNetMaxUnfinished);

    // The holders stand still: each is dropped once the stall time passes, the one that waited for
    // room after it has had its room and stopped.
    Net_SetPacketBounds({200, 1});
    ASSERT_TRUE(PumpUntil([] { return EventsOfType(2) >= 4; }, 60000));
    const std::multiset<double> dropped = IdsOfType(2, true);
    EXPECT_EQ(std::set<double>(dropped.begin(), dropped.end()), holderIds);
    EXPECT_EQ(EventsOfType(2), 4u);
    for (auto& holder : holders)
        EXPECT_TRUE(holder->ClosedByEngine());
    EXPECT_EQ(Net_UnfinishedBytes(), 0u);
    EXPECT_EQ(EventsOfType(3), 2u) << "no part of a held packet is delivered";
    Real("network_destroy", {R(sock)});
}

// Six clients send a 15 MiB packet each, all at once: together more than the shared bound holds,
// and every one keeps moving. None is cut: those without room wait for it, and all come whole.
TEST_F(NetworkingPacketRoomTest, PacketsThatKeepMovingAllComeWholeWhateverTheyHoldTogether)
{
    constexpr int kClients = 6;
    const Bytes payload = Pattern(15u << 20, 3);
    const Bytes wire = Framed(payload);
    ASSERT_GT(kClients * wire.size(), kNetMaxUnfinished);
    std::vector<std::unique_ptr<TestPeer>> peers;
    std::multiset<double> ids;
    for (int k = 0; k < kClients; ++k) {
        peers.push_back(std::make_unique<TestPeer>());
        ids.insert(Join(peers.back().get()));
    }
    std::vector<std::unique_ptr<CSendingThread>> sending;
    for (auto& peer : peers)
        sending.push_back(std::make_unique<CSendingThread>(peer->Handle(), wire));
    ASSERT_TRUE(PumpUntil([] { return EventsOfType(3) + EventsOfType(2) >= kClients; }, 120000));
    EXPECT_EQ(EventsOfType(2), 0u);
    EXPECT_EQ(IdsOfType(3, false), ids);
    for (const SeenEvent& event : SeenEvents()) {
        if (event.type == 3)
            EXPECT_TRUE(event.data == payload) << "socket " << event.id;
    }
    EXPECT_EQ(Net_UnfinishedBytes(), 0u);
}

// A client's packet that stops moving is dropped after the stall time with its disconnect event;
// one that trickles on above the stall's bytes is not, and comes whole; the game's own connection
// keeps a packet its server stops sending through any stall time and takes it whole at last.
TEST_F(NetworkingPacketRoomTest, OnlyAClientsPacketThatStopsMovingIsDropped)
{
    constexpr int kStallMs = 1500;
    CPacketBoundsScope quick({kStallMs, 512});
    // The lobby answers the game's connect from a thread (the connect waits), with plain calls.
    TestListener lobbyServer;
    TestPeer lobby;
    std::thread lobbySide([&] {
        const Bytes greeting = Greeting();
        const Bytes answer = Words({0x43584132, 0x21214B4F, 12});
        uint8_t hello[16];
        if (lobbyServer.Accept(&lobby) && send(lobby.Handle(), greeting.data(), greeting.size(), MSG_NOSIGNAL) == 18 &&
            recv(lobby.Handle(), hello, sizeof hello, MSG_WAITALL) == 16)
            send(lobby.Handle(), answer.data(), answer.size(), MSG_NOSIGNAL);
    });
    const auto sock = static_cast<int32_t>(Real("network_create_socket", {R(0)}));
    EXPECT_EQ(Real("network_connect", {R(sock), S("127.0.0.1"), R(lobbyServer.Port())}), 0);
    lobbySide.join();

    TestPeer stops;
    TestPeer trickles;
    const int32_t stopsId = Join(&stops);
    const int32_t tricklesId = Join(&trickles);
    const Bytes payload = Pattern(200u << 10, 4);
    const Bytes wire = Framed(payload);
    const size_t start = 10u << 10;
    stops.Send(Bytes(wire.begin(), wire.begin() + static_cast<std::ptrdiff_t>(start)));
    lobby.Send(Bytes(wire.begin(), wire.begin() + static_cast<std::ptrdiff_t>(start)));
    size_t trickled = 0;
    const auto began = std::chrono::steady_clock::now();
    // The trickling client sends 1 KiB a pass until the stopped one is gone and twice the stall
    // time has passed.
    while (EventsOfType(2) == 0 || std::chrono::steady_clock::now() - began < std::chrono::milliseconds(2 * kStallMs)) {
        ASSERT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(60));
        const size_t step = std::min<size_t>(1024, wire.size() - 1 - trickled);
        trickles.Send(Bytes(wire.begin() + static_cast<std::ptrdiff_t>(trickled),
                            wire.begin() + static_cast<std::ptrdiff_t>(trickled + step)));
        trickled += step;
        PumpAWhile(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(IdsOfType(2, true), std::multiset<double>{static_cast<double>(stopsId)});
    EXPECT_GE(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(kStallMs));
    EXPECT_TRUE(stops.ClosedByEngine());
    EXPECT_EQ(EventsOfType(3), 0u);
    trickles.Send(Bytes(wire.begin() + static_cast<std::ptrdiff_t>(trickled), wire.end()));
    lobby.Send(Bytes(wire.begin() + static_cast<std::ptrdiff_t>(start), wire.end()));
    ASSERT_TRUE(PumpUntil([] { return EventsOfType(3) >= 2; }, 10000));
    EXPECT_EQ(IdsOfType(3, false),
              (std::multiset<double>{static_cast<double>(tricklesId), static_cast<double>(sock)}));
    for (const SeenEvent& event : SeenEvents()) {
        if (event.type == 3)
            EXPECT_TRUE(event.data == payload) << "socket " << event.id;
    }
    EXPECT_EQ(EventsOfType(2), 1u);
    Real("network_destroy", {R(sock)});
}

}  // namespace
