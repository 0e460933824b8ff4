// Packets still coming: the party that holds their bytes pays. Large packets share one bound and
// wait for room instead of being cut, a connection that keeps moving is never dropped for what
// others hold, a client's packet that stops moving is dropped with its connection, holders that
// will not finish soon give their room up while others wait, the runner's own pauses cost no one,
// and the game's own connections wait for their server however long it takes. The rules' time is
// virtual: only the tests move it.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <thread>

#include "Networking/NetworkTestSupport.h"

namespace {

// The packet rules' clock for the scope of a test: virtual time that only the test moves.
class CVirtualClock {
public:
    CVirtualClock() { Net_SetClock(&Now); }
    ~CVirtualClock() { Net_SetClock(nullptr); }
    CVirtualClock(const CVirtualClock&) = delete;
    CVirtualClock& operator=(const CVirtualClock&) = delete;
    void Advance(int64_t ms) { s_now += ms; }
    static int64_t Now() { return s_now; }

private:
    static inline int64_t s_now = 1'000'000'000;
};

// A client whose queued bytes go out as its connection takes them, never holding the test up.
class CFeeder {
public:
    explicit CFeeder(TestPeer* peer) : m_peer(peer) {}
    void Add(const Bytes& bytes) { m_queue.insert(m_queue.end(), bytes.begin(), bytes.end()); }
    void Feed()
    {
        while (m_at < m_queue.size()) {
            const ssize_t put =
                send(m_peer->Handle(), m_queue.data() + m_at, m_queue.size() - m_at, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (put <= 0)
                return;
            m_at += static_cast<size_t>(put);
        }
    }
    bool Done() const { return m_at == m_queue.size(); }

private:
    TestPeer* m_peer;
    Bytes m_queue;
    size_t m_at = 0;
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
        // Another client's disconnect may come first: the id is the connect event's.
        const auto connected = [before] {
            for (size_t k = before; k < SeenEvents().size(); ++k) {
                if (SeenEvents()[k].type == 1)
                    return static_cast<int32_t>(SeenEvents()[k].socket);
            }
            return -1;
        };
        EXPECT_TRUE(PumpUntil([&] { return connected() >= 0; }, 2000));
        return connected();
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

    // Feeds the clients, runs one pass of the step, then lets `ms` of virtual time pass.
    static void Pass(CVirtualClock* clock, int64_t ms, const std::vector<CFeeder*>& feeders = {})
    {
        for (CFeeder* feeder : feeders)
            feeder->Feed();
        Networking_Process();
        clock->Advance(ms);
    }
    // Passes of `stepMs` (`each` first, with the virtual time so far) until `done` holds or
    // `mostMs` of virtual time passed: the time it took, or -1.
    static int64_t PassUntil(CVirtualClock* clock, int64_t stepMs, int64_t mostMs, const std::function<bool()>& done,
                             const std::vector<CFeeder*>& feeders = {}, const std::function<void(int64_t)>& each = {})
    {
        for (int64_t ms = 0; ms <= mostMs; ms += stepMs) {
            if (each)
                each(ms);
            Pass(clock, stepMs, feeders);
            if (done())
                return ms;
        }
        return -1;
    }
    // A new client whose packet is queued up to its half: its id. Only its events count from now
    // on (ids are reused).
    int32_t SendHalf(TestPeer* peer, CFeeder* sender, const Bytes& wire)
    {
        const int32_t id = Join(peer);
        SeenEvents().clear();
        sender->Add(Bytes(wire.begin(), wire.begin() + static_cast<std::ptrdiff_t>(wire.size() / 2)));
        return id;
    }
    // The second half of the packet (queued by the caller) goes out: it comes whole and the client
    // stays.
    static void ExpectItArrives(CVirtualClock* clock, int32_t id, CFeeder* sender, const Bytes& payload)
    {
        EXPECT_GE(PassUntil(clock, 16, 60000, [&] { return DataFrom(id) > 0 || Dropped(id); }, {sender}), 0);
        EXPECT_FALSE(Dropped(id));
        ASSERT_EQ(DataFrom(id), 1u);
        EXPECT_TRUE(SeenEvents().back().data == payload);
    }
    static size_t DataFrom(int32_t id)
    {
        size_t count = 0;
        for (const SeenEvent& event : SeenEvents())
            count += event.type == 3 && event.id == id ? 1 : 0;
        return count;
    }
    static bool Dropped(int32_t id)
    {
        for (const SeenEvent& event : SeenEvents()) {
            if (event.type == 2 && event.socket == id)
                return true;
        }
        return false;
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
    // The clock stands still until the holders do.
    CVirtualClock clock;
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
        if (event.type == 3) {
            EXPECT_TRUE(event.data == (event.id == sock ? fromLobby : fromGood)) << "socket " << event.id;
        }
    }
    EXPECT_EQ(EventsOfType(2), 0u);
    EXPECT_NE(Network_SocketOf(sock)->Handle(), kNetNoHandle) << "the game's connection stays";
    EXPECT_LE(Net_UnfinishedBytes(), kNetMaxUnfinished);

    // The holders stand still: those with room give it up to the one that waits, which then stands
    // still too; each is dropped with its disconnect event.
    ASSERT_GE(PassUntil(&clock, 100, 200000, [] { return EventsOfType(2) >= 4; }), 0);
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
    // However long the machine takes, no time passes for the rules: only the room is tried here.
    CVirtualClock clock;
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
        if (event.type == 3) {
            EXPECT_TRUE(event.data == payload) << "socket " << event.id;
        }
    }
    EXPECT_EQ(Net_UnfinishedBytes(), 0u);
}

// A client's packet that stops moving is dropped once its peer has been silent for a minute, with
// its disconnect event; one that trickles 1 KiB every 5 s is not, and comes whole; the game's own
// connection keeps a packet its server stops sending through any silence and takes it whole at last.
// All in virtual time: nothing here races the machine's clock.
TEST_F(NetworkingPacketRoomTest, OnlyAClientsPacketThatStopsMovingIsDropped)
{
    CVirtualClock clock;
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
    const auto trickle = [&](int64_t ms) {
        if (ms % 5000 != 0)
            return;
        const size_t step = std::min<size_t>(1024, wire.size() - 1 - trickled);
        trickles.Send(Bytes(wire.begin() + static_cast<std::ptrdiff_t>(trickled),
                            wire.begin() + static_cast<std::ptrdiff_t>(trickled + step)));
        trickled += step;
    };
    const int64_t droppedAt = PassUntil(&clock, 100, 120000, [&] { return EventsOfType(2) > 0; }, {}, trickle);
    EXPECT_GE(droppedAt, 60000);
    EXPECT_LE(droppedAt, 65000);
    // Twice that, and nothing else is dropped.
    PassUntil(&clock, 100, 120000, [] { return false; }, {}, trickle);
    EXPECT_EQ(IdsOfType(2, true), std::multiset<double>{static_cast<double>(stopsId)});
    EXPECT_TRUE(stops.ClosedByEngine());
    EXPECT_EQ(EventsOfType(3), 0u);
    trickles.Send(Bytes(wire.begin() + static_cast<std::ptrdiff_t>(trickled), wire.end()));
    lobby.Send(Bytes(wire.begin() + static_cast<std::ptrdiff_t>(start), wire.end()));
    ASSERT_TRUE(PumpUntil([] { return EventsOfType(3) >= 2; }, 10000));
    EXPECT_EQ(IdsOfType(3, false),
              (std::multiset<double>{static_cast<double>(tricklesId), static_cast<double>(sock)}));
    for (const SeenEvent& event : SeenEvents()) {
        if (event.type == 3) {
            EXPECT_TRUE(event.data == payload) << "socket " << event.id;
        }
    }
    EXPECT_EQ(EventsOfType(2), 1u);
    Real("network_destroy", {R(sock)});
}

// A frame of the game's own that lasts long, or a debugger pause, while clients keep sending: the
// time the runner did not read is not the clients', and the bytes that waited in the connection
// meanwhile had come. Every packet arrives and no client is dropped.
TEST_F(NetworkingPacketRoomTest, TheRunnersLongFramesAndPausesCostItsClientsNothing)
{
    struct Case {
        const char* name;
        size_t size;
        int64_t pauseMs;
    };
    const Case cases[] = {
        {"600,000 bytes whose second half came during a 12 s frame", 600000, 12000},
        {"4 MiB uploaded through a 20 s pause", 4u << 20, 20000},
        {"4 MiB uploaded through a 12 s frame", 4u << 20, 12000},
    };
    CVirtualClock clock;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TestPeer peer;
        CFeeder sender(&peer);
        const Bytes payload = Pattern(test.size, 5);
        const Bytes wire = Framed(payload);
        const int32_t id = SendHalf(&peer, &sender, wire);
        PassUntil(&clock, 16, 160, [] { return false; }, {&sender});
        // The frame (or pause): the peer sends what the connection takes, the runner reads nothing.
        sender.Add(Bytes(wire.begin() + static_cast<std::ptrdiff_t>(wire.size() / 2), wire.end()));
        sender.Feed();
        clock.Advance(test.pauseMs);
        ExpectItArrives(&clock, id, &sender, payload);
    }
}

// A link that falls silent half-way through a packet and resumes after 30 s (or 59 s) keeps its
// packet, large or small; one silent for good is dropped after a minute of silence.
TEST_F(NetworkingPacketRoomTest, ALinkSilentForHalfAMinuteKeepsItsPacket)
{
    struct Case {
        const char* name;
        size_t size;
        int64_t silenceMs;  // -1: for good
    };
    const Case cases[] = {
        {"4 MiB, 30 s", 4u << 20, 30000},
        {"200 KB, 30 s", 200000, 30000},
        {"200 KB, 59 s", 200000, 59000},
        {"200 KB, for good", 200000, -1},
    };
    CVirtualClock clock;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TestPeer peer;
        CFeeder sender(&peer);
        const Bytes payload = Pattern(test.size, 6);
        const Bytes wire = Framed(payload);
        const int32_t id = SendHalf(&peer, &sender, wire);
        ASSERT_GE(PassUntil(&clock, 16, 10000, [&] { return sender.Done(); }, {&sender}), 0);
        const int64_t silence = test.silenceMs >= 0 ? test.silenceMs : 120000;
        const int64_t dropped = PassUntil(&clock, 100, silence, [&] { return Dropped(id); });
        if (test.silenceMs < 0) {
            EXPECT_GE(dropped, 60000);
            EXPECT_LE(dropped, 65000);
            EXPECT_TRUE(peer.ClosedByEngine());
            continue;
        }
        EXPECT_EQ(dropped, -1);
        sender.Add(Bytes(wire.begin() + static_cast<std::ptrdiff_t>(wire.size() / 2), wire.end()));
        ExpectItArrives(&clock, id, &sender, payload);
    }
}

// Five clients announce 16 MiB less 12 bytes, send 1.2 MB at once, then 20 KiB every 8 s: four take
// all the room. A client's 4 MiB packet, sent as fast as its connection takes it, waits, and the
// tricklers pay: within the minute the holders that will not finish soon give their room up,
// dropped with their disconnect events, and the honest packet comes whole.
TEST_F(NetworkingPacketRoomTest, WhileAPacketWaitsForRoomTricklingHoldersGiveItUp)
{
    CVirtualClock clock;
    constexpr int kTricklers = 5;
    const Bytes announced = Words({0xDEADC0DE, 12, kNetMaxPayload - 12});
    std::vector<std::unique_ptr<TestPeer>> peers;
    std::vector<std::unique_ptr<CFeeder>> tricklers;
    std::vector<CFeeder*> feeders;
    std::set<double> tricklerIds;
    for (int k = 0; k < kTricklers; ++k) {
        peers.push_back(std::make_unique<TestPeer>());
        tricklerIds.insert(Join(peers.back().get()));
        tricklers.push_back(std::make_unique<CFeeder>(peers.back().get()));
        tricklers.back()->Add(::Join({announced, Bytes(1200000, 0x44)}));
        feeders.push_back(tricklers.back().get());
    }
    const auto trickle = [&](int64_t ms) {
        if (ms > 0 && ms % 8000 == 0) {
            for (auto& trickler : tricklers)
                trickler->Add(Bytes(20u << 10, 0x44));
        }
    };
    // They take their room.
    ASSERT_GE(PassUntil(&clock, 100, 10000, [] { return Net_UnfinishedBytes() == kNetMaxUnfinished; }, feeders), 0);
    TestPeer good;
    const int32_t goodId = Join(&good);
    const Bytes payload = Pattern(4u << 20, 7);
    CFeeder honest(&good);
    honest.Add(Framed(payload));
    feeders.push_back(&honest);
    const int64_t took = PassUntil(&clock, 100, 120000, [&] { return DataFrom(goodId) > 0; }, feeders, trickle);
    EXPECT_GE(took, 0);
    EXPECT_LE(took, 75000);
    EXPECT_FALSE(Dropped(goodId));
    ASSERT_EQ(DataFrom(goodId), 1u);
    for (const SeenEvent& event : SeenEvents()) {
        if (event.type == 3) {
            EXPECT_TRUE(event.data == payload);
        }
        if (event.type == 2) {
            EXPECT_TRUE(tricklerIds.count(event.socket) == 1) << event.socket;
        }
    }
    EXPECT_GE(EventsOfType(2), 1u);
}

// With no packet waiting for room, a slow honest peer keeps its room however long its packet takes:
// 15 MiB at 20 KB/s arrive after about 13 minutes.
TEST_F(NetworkingPacketRoomTest, WithNoOneWaitingASlowPeerFinishes)
{
    CVirtualClock clock;
    TestPeer slow;
    const int32_t id = Join(&slow);
    const Bytes payload = Pattern(15u << 20, 8);
    const Bytes wire = Framed(payload);
    CFeeder sender(&slow);
    size_t queued = 0;
    const auto send20KBps = [&](int64_t) {
        const size_t step = std::min<size_t>(5000, wire.size() - queued);
        sender.Add(Bytes(wire.begin() + static_cast<std::ptrdiff_t>(queued),
                         wire.begin() + static_cast<std::ptrdiff_t>(queued + step)));
        queued += step;
    };
    const int64_t took =
        PassUntil(&clock, 250, 1000000, [&] { return DataFrom(id) > 0 || Dropped(id); }, {&sender}, send20KBps);
    EXPECT_GE(took, 780000);
    EXPECT_FALSE(Dropped(id));
    ASSERT_EQ(DataFrom(id), 1u);
    EXPECT_TRUE(SeenEvents().back().data == payload);
}

}  // namespace
