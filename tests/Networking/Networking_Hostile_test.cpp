// Hostile peers against a script server that echoes every packet: each is closed (or reported as
// the Part's event) and a well-behaved client still gets every echo afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <thread>

#include "Networking/NetworkTestSupport.h"

namespace {

class NetworkingHostileTest : public NetworkWorldTest {
protected:
    void SetUp() override
    {
        NetworkWorldTest::SetUp();
        m_server = MakeServer(0, 8, &m_port);
        ASSERT_GE(m_server, 0);
        OnNetworkEvent() = Echo;
    }
    static void Echo(const SeenEvent& event)
    {
        if (event.type == 3)
            Real("network_send_packet", {R(event.id), R(event.buffer), R(event.size)});
    }
    // A fresh client through the handshake gets the echo of its packet.
    // It leaves again, its three events (connect, data, disconnect) seen.
    void ExpectWellBehavedClientServed()
    {
        const size_t before = SeenEvents().size();
        TestPeer good;
        ASSERT_TRUE(good.Handshake(m_port));
        good.Send(Framed(Text("still served")));
        EXPECT_EQ(good.Receive(24), Framed(Text("still served")));
        good.Close();
        EXPECT_TRUE(PumpUntil(before + 3));
    }
    int32_t m_server = -1;
    int m_port = 0;
};

TEST_F(NetworkingHostileTest, BadHelloIsDroppedSilentlyAndItsIdFreed)
{
    for (const Bytes& hello : {Words({0x43584831, 0x21214F4C, 12, 0}), Text("GET / HTTP/1.0\r\n\r\n"), Bytes{0x32}}) {
        TestPeer bad;
        ASSERT_TRUE(bad.Connect(m_port));
        EXPECT_EQ(bad.Receive(18), Greeting());
        EXPECT_TRUE(Network_InUse(1));
        bad.Send(hello);
        EXPECT_TRUE(bad.ClosedByEngine());
        EXPECT_FALSE(Network_InUse(1)) << "the entry is free again";
        EXPECT_EQ(Network_ServerOf(m_server)->ClientCount(), 0);
    }
    EXPECT_TRUE(SeenEvents().empty());
    ExpectWellBehavedClientServed();
}

TEST_F(NetworkingHostileTest, ConnectedPeersThatBreakTheStreamGiveOnlyTheDisconnect)
{
    struct Case {
        const char* what;
        Bytes sent;
        bool peerLeaves;
    };
    const Bytes packet = Framed(Bytes(1000, 0x55));
    const Case cases[] = {
        {"a header announcing 2 GiB", Words({0xDEADC0DE, 12, 0x80000000u}), false},
        {"a peer vanishing mid-packet", Bytes(packet.begin(), packet.begin() + 500), true},
    };
    for (const Case& c : cases) {
        SeenEvents().clear();
        TestPeer bad;
        ASSERT_TRUE(bad.Handshake(m_port)) << c.what;
        bad.Send(c.sent);
        if (c.peerLeaves) {
            PumpAWhile(5);
            bad.Close();
        } else {
            EXPECT_TRUE(bad.ClosedByEngine()) << c.what;
        }
        ASSERT_TRUE(PumpUntil(2)) << c.what;
        EXPECT_EQ(SeenEvents()[1].type, 2) << c.what;
        EXPECT_EQ(EventsOfType(3), 0u) << c.what;
        ExpectWellBehavedClientServed();
    }
}

TEST_F(NetworkingHostileTest, FloodOfConnectionsBeyondTheLimitIsRefused)
{
    std::vector<std::unique_ptr<TestPeer>> peers;
    for (int i = 0; i < 120; ++i) {
        peers.push_back(std::make_unique<TestPeer>());
        ASSERT_TRUE(peers.back()->Connect(m_port)) << i;
    }
    const Bytes greeting = Greeting();
    const Bytes greetingStart(greeting.begin(), greeting.begin() + 6);
    size_t greeted = 0;
    size_t refused = 0;
    for (auto& peer : peers) {
        const Bytes first = peer->Receive(6);
        if (first == Text("CX:BYE")) {
            EXPECT_TRUE(peer->ClosedByEngine()) << "nothing after the refusal";
            ++refused;
        } else if (first == greetingStart) {
            ++greeted;
        }
    }
    EXPECT_EQ(greeted, 8u);
    EXPECT_EQ(refused, 112u);
    EXPECT_EQ(Network_ServerOf(m_server)->ClientCount(), 8);
    // The greeted ones leave without a hello: no event, and room for a good client again.
    peers.clear();
    PumpAWhile(20);
    EXPECT_EQ(Network_ServerOf(m_server)->ClientCount(), 0);
    EXPECT_TRUE(SeenEvents().empty());
    ExpectWellBehavedClientServed();
}

TEST_F(NetworkingHostileTest, SilentConnectionIsDroppedAfterFiveSeconds)
{
    TestPeer silent;
    ASSERT_TRUE(silent.Connect(m_port));
    EXPECT_EQ(silent.Receive(18), Greeting());
    PumpAWhile(5);
    EXPECT_FALSE(silent.ClosedByEngine(3000)) << "not before its time";
    EXPECT_TRUE(silent.ClosedByEngine(4000));
    EXPECT_EQ(Network_ServerOf(m_server)->ClientCount(), 0);
    EXPECT_TRUE(SeenEvents().empty());
    ExpectWellBehavedClientServed();
}

TEST_F(NetworkingHostileTest, DestroyingInsideEventsLeavesNothingDangling)
{
    // A client whose first packet makes the script destroy it, then the server.
    TestPeer bad;
    ASSERT_TRUE(bad.Handshake(m_port));
    ASSERT_TRUE(PumpUntil(1));
    const auto client = static_cast<int32_t>(SeenEvents()[0].socket);
    OnNetworkEvent() = [&](const SeenEvent& event) {
        if (event.type == 3)
            Real("network_destroy", {R(event.id)});
    };
    bad.Send(::Join({Framed(Text("a")), Framed(Text("b"))}));
    EXPECT_TRUE(bad.ClosedByEngine());
    EXPECT_EQ(DataSeen(), (std::vector<Bytes>{Text("a")})) << "nothing after its socket went";
    EXPECT_FALSE(Network_InUse(client));
    EXPECT_EQ(Network_ServerOf(m_server)->ClientCount(), 0);

    const size_t before = SeenEvents().size();
    TestPeer other;
    ASSERT_TRUE(other.Handshake(m_port));
    OnNetworkEvent() = [&](const SeenEvent& event) {
        if (event.type == 3)
            Real("network_destroy", {R(m_server)});
    };
    other.Send(Framed(Text("c")));
    ASSERT_TRUE(PumpUntil(before + 2));
    EXPECT_FALSE(Network_InUse(m_server));
    PumpAWhile(5);
}

TEST_F(NetworkingHostileTest, FullSocketTable)
{
    // The server holds id 0.
    for (int i = 1; i < kNetworkSocketCount; ++i)
        EXPECT_EQ(Real("network_create_socket", {R(0)}), i);
    EXPECT_EQ(Real("network_create_socket", {R(0)}), -1);
    int port = 0;
    EXPECT_EQ(MakeServer(0, 1, &port), -1);
    // A client that finds the table full is refused as one past the server's limit is.
    TestPeer late;
    ASSERT_TRUE(late.Connect(m_port));
    EXPECT_EQ(late.Receive(6), Text("CX:BYE"));
    EXPECT_TRUE(late.ClosedByEngine());
    EXPECT_EQ(Real("network_destroy", {R(5)}), -1);
    EXPECT_EQ(Real("network_create_socket", {R(0)}), 5);
}

// Sixteen clients flood the server with small packets: one pass raises no more than its budget of
// events, each flooder gets its share in turn, and a client that comes later is served within a few
// passes.
TEST_F(NetworkingHostileTest, FloodOfPacketsIsSpreadOverPassesAndLeavesOthersTheirTurn)
{
    Real("network_destroy", {R(m_server)});
    m_server = MakeServer(0, 32, &m_port);
    ASSERT_GE(m_server, 0);
    constexpr int kFlooders = 16;
    std::vector<std::unique_ptr<TestPeer>> flooders;
    Bytes burst;
    for (int i = 0; i < 8000; ++i) {
        const Bytes packet = Framed(Text("flood-packet"));
        burst.insert(burst.end(), packet.begin(), packet.end());
    }
    for (int i = 0; i < kFlooders; ++i) {
        flooders.push_back(std::make_unique<TestPeer>());
        ASSERT_TRUE(flooders.back()->Handshake(m_port)) << i;
    }
    for (auto& flooder : flooders)
        flooder->Send(burst);
    OnNetworkEvent() = nullptr;
    SeenEvents().clear();
    // Let the loopback hand the bursts over.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Networking_Process();
    EXPECT_EQ(SeenEvents().size(), kNetworkMessagesPerPass);
    std::set<double> served;
    for (const SeenEvent& event : SeenEvents())
        served.insert(event.id);
    EXPECT_EQ(served.size(), kNetworkMessagesPerPass / kNetworkMessagesPerClient);

    TestPeer good;
    int passes = 0;
    good.SetPump([&passes] {
        ++passes;
        Networking_Process();
    });
    OnNetworkEvent() = [](const SeenEvent& event) {
        if (event.type == 3 && event.data[0] == 'E')
            Real("network_send_packet", {R(event.id), R(event.buffer), R(event.size)});
    };
    ASSERT_TRUE(good.Handshake(m_port));
    good.Send(Framed(Text("Echo me")));
    EXPECT_EQ(good.Receive(19, 10000), Framed(Text("Echo me")));
    EXPECT_LE(passes, 2 * kFlooders);
}

}  // namespace
