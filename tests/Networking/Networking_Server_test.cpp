// A script server on a real loopback port against a test peer: the greeting and handshake, the
// connect, data and disconnect events with their map, packets however the wire cuts them, and
// what the server's sends put on the wire.
#include <gtest/gtest.h>

#include "Networking/NetworkTestSupport.h"

namespace {

// Tests a script server over loopback from outside, with a TestPeer as the other end of the wire.
// The fixture makes a stream server for each test; a test then acts on the peer or through script
// calls, pumps the engine until enough events are recorded, and compares those events and the
// bytes received. SeenEvents() grows until it is cleared, so the count given to PumpUntil is a
// total that includes earlier events, such as the connect event of Join. Tests that need another
// kind of server or other limits make their own beside the fixture's.
class NetworkingServerTest : public NetworkWorldTest {
protected:
    void SetUp() override
    {
        NetworkWorldTest::SetUp();
        // Kind 0 is a stream server and 8 its client limit; the port is written back through the
        // pointer, so no fixed port is needed.
        m_server = MakeServer(0, 8, &m_port);
        ASSERT_GE(m_server, 0);
        ASSERT_GT(m_port, 0);
    }
    // A peer through the handshake, its connect event seen: the client's socket id.
    int32_t Join(TestPeer* peer)
    {
        // The count before the handshake is also the index its connect event will get, so a peer
        // can join when events are already recorded.
        const size_t before = SeenEvents().size();
        EXPECT_TRUE(peer->Handshake(m_port));
        EXPECT_TRUE(PumpUntil(before + 1));
        // The expectations above do not end the function, so the size is tested again before
        // indexing; -1 says that no connect event came.
        return SeenEvents().size() > before ? static_cast<int32_t>(SeenEvents()[before].socket) : -1;
    }

    // Connect and disconnect events carry this as their id; data events carry the client's id
    // instead.
    int32_t m_server = -1;
    int m_port = 0;
};

// Goes through the handshake step by step, without TestPeer::Handshake, so that each stage can be
// checked on its own.
TEST_F(NetworkingServerTest, GreetingHandshakeAndConnectEvent)
{
    TestPeer peer;
    ASSERT_TRUE(peer.Connect(m_port));
    EXPECT_EQ(peer.Receive(18), Greeting());
    EXPECT_TRUE(SeenEvents().empty()) << "no event before the hello";
    // The hello in two pieces: the server waits for the whole of it.
    const Bytes hello = Hello();
    peer.Send(Bytes(hello.begin(), hello.begin() + 5));
    // The passes between the sends let the server read the five bytes alone; sent back to back,
    // the pieces could arrive as one.
    PumpAWhile(5);
    peer.Send(Bytes(hello.begin() + 5, hello.end()));
    EXPECT_EQ(peer.Receive(12), Words({0x43584132, 0x21214B4F, 12}));
    ASSERT_TRUE(PumpUntil(1));
    const SeenEvent& connected = SeenEvents()[0];
    EXPECT_EQ(connected.type, 1);
    EXPECT_EQ(connected.id, m_server);
    EXPECT_EQ(connected.ip, "127.0.0.1");
    // A connect event's map has 4 keys and a data event's has 6.
    EXPECT_EQ(connected.keys, 4);
    EXPECT_TRUE(Network_InUse(static_cast<int32_t>(connected.socket)));
    EXPECT_NE(connected.socket, m_server);
    // Once the event is over no map is left as the current one.
    EXPECT_EQ(g_Run.asyncLoad, -1);
}

TEST_F(NetworkingServerTest, PacketsJoinedAndCutAcrossReadsArriveWholeAndInOrder)
{
    TestPeer peer;
    const int32_t client = Join(&peer);
    // The second payload is itself a complete frame. A reader that searched for headers instead of
    // counting payload bytes would split it or strip it.
    const std::vector<Bytes> payloads = {Text("one"), Framed(Text("header inside")), Text("three")};
    // The leading :: is needed: inside the fixture a plain Join finds the member that connects a
    // peer, not the function that joins bytes.
    const Bytes wire = ::Join({Framed(payloads[0]), Framed(payloads[1]), Framed(payloads[2])});
    peer.Send(wire);
    // Four events: the connect from Join and the three packets.
    ASSERT_TRUE(PumpUntil(4));
    EXPECT_EQ(DataSeen(), payloads);
    // Starts at 1 because event 0 is the connect event, whose id is the server and not the client.
    for (size_t k = 1; k < SeenEvents().size(); ++k) {
        EXPECT_EQ(SeenEvents()[k].id, client);
        EXPECT_EQ(SeenEvents()[k].port, 0);
        EXPECT_EQ(SeenEvents()[k].ip, "127.0.0.1");
        EXPECT_EQ(SeenEvents()[k].keys, 6);
        EXPECT_EQ(SeenEvents()[k].map, SeenEvents()[0].map) << "one map for every event";
    }

    // Cut at every byte position: each part read in a pass of its own.
    const Bytes two = ::Join({Framed(Text("left")), Framed(Text("right"))});
    // With 12-byte headers the frames take 16 and 17 bytes, so the cuts run from 1 to 32. They
    // fall inside both headers and both payloads, and at 16 exactly between the packets.
    for (size_t cut = 1; cut < two.size(); ++cut) {
        // Cleared in each round so that the 2 awaited below are this round's packets.
        SeenEvents().clear();
        peer.Send(Bytes(two.begin(), two.begin() + static_cast<std::ptrdiff_t>(cut)));
        PumpAWhile(2);
        peer.Send(Bytes(two.begin() + static_cast<std::ptrdiff_t>(cut), two.end()));
        ASSERT_TRUE(PumpUntil(2)) << "cut at " << cut;
        EXPECT_EQ(DataSeen(), (std::vector<Bytes>{Text("left"), Text("right")})) << "cut at " << cut;
    }

    // Raw bytes after a packet: one further event; an empty payload: none.
    SeenEvents().clear();
    // The tail is 8 bytes, fewer than a header has, and still must be delivered rather than held
    // back for more.
    peer.Send(::Join({Framed({}), Framed(Text("p")), Text("raw tail")}));
    ASSERT_TRUE(PumpUntil(2));
    // PumpUntil has already seen its two events; the further passes give an unwanted third one
    // time to show.
    PumpAWhile(5);
    EXPECT_EQ(DataSeen(), (std::vector<Bytes>{Text("p"), Text("raw tail")}));
}

TEST_F(NetworkingServerTest, SendsPutTheFrameOnTheWireAndQueueWhatCannotGoAtOnce)
{
    TestPeer peer;
    const int32_t client = Join(&peer);
    const int32_t ten = BufferOf(Text("0123456789"));
    // The result counts the header too: 12 + 10 = 22.
    EXPECT_EQ(Real("network_send_packet", {R(client), R(ten), R(10)}), 22);
    // The third header word is the payload size, 10 here and 0 for the empty packet below.
    EXPECT_EQ(peer.Receive(22), ::Join({Words({0xDEADC0DE, 12, 10}), Text("0123456789")}));
    // Size 0 sends the header alone; a size past the buffer sends the buffer.
    EXPECT_EQ(Real("network_send_packet", {R(client), R(ten), R(0)}), 12);
    // The size 1000 is cut to the 10 bytes the buffer has, and a raw send adds no header.
    EXPECT_EQ(Real("network_send_raw", {R(client), R(ten), R(1000)}), 10);
    EXPECT_EQ(peer.Receive(22), ::Join({Words({0xDEADC0DE, 12, 0}), Text("0123456789")}));

    // Far more than the connection takes at once: every byte arrives, in order, as the passes
    // send the rest.
    Bytes big(6u << 20);
    // The bytes i * 7 alone would repeat every 256 positions. The i / 251 term shifts them, so
    // byte 0 is 0 while byte 256 is 1, and a lost or swapped block shows.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<uint8_t>(i * 7 + i / 251);
    const int32_t large = BufferOf(big);
    // The answer is the full 6291468 bytes even though part of them still waits in the queue.
    EXPECT_EQ(Real("network_send_packet", {R(client), R(large), R(static_cast<double>(big.size()))}),
              12.0 + static_cast<double>(big.size()));
    // These bytes must not overtake the rest of the packet, or they would land in the middle of
    // its payload.
    EXPECT_EQ(Real("network_send_raw", {R(client), R(ten), R(3)}), 3) << "queued behind the packet";
    EXPECT_EQ(peer.Receive(12 + big.size() + 3, 10000), ::Join({Framed(big), Text("012")}));
}

TEST_F(NetworkingServerTest, DisconnectEventFreesTheIdBeforeItRuns)
{
    TestPeer peer;
    const int32_t client = Join(&peer);
    // A value that is no socket id, so the comparison at the end fails if the hook did not run.
    double reused = -2;
    OnNetworkEvent() = [&](const SeenEvent& event) {
        if (event.type == 2) {
            EXPECT_FALSE(Network_InUse(static_cast<int32_t>(event.socket)));
            // A socket made inside the event gets the id just freed, which shows that the release
            // comes before the script runs and not after it.
            reused = Real("network_create_socket", {R(0)});
        }
    };
    peer.Close();
    ASSERT_TRUE(PumpUntil(2));
    const SeenEvent& left = SeenEvents()[1];
    EXPECT_EQ(left.type, 2);
    EXPECT_EQ(left.id, m_server);
    EXPECT_EQ(left.socket, client);
    EXPECT_EQ(left.ip, "");
    EXPECT_EQ(left.keys, 4) << "the data event's keys are gone";
    EXPECT_EQ(reused, client);
    // The server has dropped the client from its own count as well as from the table of ids.
    EXPECT_EQ(Network_ServerOf(m_server)->ClientCount(), 0);
}

TEST_F(NetworkingServerTest, ClientLimitsOfScriptServers)
{
    struct Case {
        double clients;
        bool made;
    };
    // The limit is tested before the fraction is dropped: 1014.5 is refused though it would
    // truncate to 1014, and 0.9 is below 1. An accepted fraction is cut, so 1.5 allows one client.
    for (const Case c : {Case{1014, true}, Case{1014.5, false}, Case{0.9, false}, Case{1.5, true}}) {
        int port = 0;
        const int32_t id = MakeServer(0, c.clients, &port);
        const std::string error = WorldTakeError();
        EXPECT_EQ(id >= 0, c.made) << c.clients;
        // The error must appear exactly when no server was made.
        EXPECT_EQ(error.find("Illegal number of clients for server") != std::string::npos, !c.made) << error;
        if (id < 0)
            continue;
        if (c.clients == 1.5) {
            TestPeer first, second;
            EXPECT_TRUE(first.Handshake(port));
            ASSERT_TRUE(second.Connect(port));
            // A connection beyond the limit gets these 6 bytes in place of the greeting and is
            // then closed.
            EXPECT_EQ(second.Receive(6), Text("CX:BYE"));
            EXPECT_TRUE(second.ClosedByEngine());
        }
        Real("network_destroy", {R(id)});
    }
}

TEST_F(NetworkingServerTest, UdpServerTakesFramedAndRawDatagramsWithTheirSender)
{
    int port = 0;
    const int32_t udp = MakeServer(1, 8, &port);
    ASSERT_GE(udp, 0);
    TestPeer peer(true);
    peer.SendTo(port, Framed(Text("framed")));
    peer.SendTo(port, Text("raw datagram"));
    // The header promises 1000 bytes but 5 follow. A stream would wait for the rest; a datagram is
    // complete as it comes, so it is delivered whole, header included.
    const Bytes lying = ::Join({Words({0xDEADC0DE, 12, 1000}), Text("short")});
    peer.SendTo(port, lying);
    // Datagrams raise no connect event, so these three are the data events alone.
    ASSERT_TRUE(PumpUntil(3));
    EXPECT_EQ(DataSeen(), (std::vector<Bytes>{Text("framed"), Text("raw datagram"), lying}));
    for (const SeenEvent& event : SeenEvents()) {
        EXPECT_EQ(event.id, udp);
        EXPECT_EQ(event.port, peer.LocalPort());
        EXPECT_EQ(event.ip, "127.0.0.1");
    }
    // A script UDP socket sends a framed datagram and reads the answer.
    const auto sock = static_cast<int32_t>(Real("network_create_socket", {R(1)}));
    const int32_t buffer = BufferOf(Text("ping"));
    SeenEvents().clear();
    EXPECT_EQ(Real("network_send_udp", {R(sock), S("127.0.0.1"), R(port), R(buffer), R(4)}), 0);
    ASSERT_TRUE(PumpUntil(1));
    EXPECT_EQ(SeenEvents()[0].id, udp);
    EXPECT_EQ(SeenEvents()[0].data, Text("ping"));
    // The socket was given no port by the script; the sender's port in the event tells where to
    // answer.
    const auto answerPort = static_cast<int>(SeenEvents()[0].port);
    // The answer comes from a third socket, with a port of its own, so the event's port must be
    // that of the actual sender and not of the server last written to.
    TestPeer answerer(true);
    answerer.SendTo(answerPort, Framed(Text("pong")));
    ASSERT_TRUE(PumpUntil(2));
    EXPECT_EQ(SeenEvents()[1].id, sock);
    EXPECT_EQ(SeenEvents()[1].data, Text("pong"));
    EXPECT_EQ(SeenEvents()[1].port, answerer.LocalPort());
}

TEST_F(NetworkingServerTest, ARunnerConnectsToItsOwnServer)
{
    const auto sock = static_cast<int32_t>(Real("network_create_socket", {R(0)}));
    // The connect event is raised inside the call, while it waits.
    EXPECT_EQ(Real("network_connect", {R(sock), S("127.0.0.1"), R(m_port)}), 0);
    // No pumping before this check: the server in the same process was served while the call
    // waited.
    ASSERT_EQ(SeenEvents().size(), 1u);
    const auto client = static_cast<int32_t>(SeenEvents()[0].socket);
    // Echo every packet back from the event.
    OnNetworkEvent() = [&](const SeenEvent& event) {
        // The test on the id keeps the echo to the server's side. Without it the reply arriving at
        // the connecting socket would be sent again, without end.
        if (event.type == 3 && event.id == client)
            Real("network_send_packet", {R(client), R(event.buffer), R(event.size)});
    };
    const int32_t buffer = BufferOf(Text("hello me"));
    EXPECT_EQ(Real("network_send_packet", {R(sock), R(buffer), R(8)}), 20);
    // Connect, the data at the server's client, then the echo at the connecting socket.
    ASSERT_TRUE(PumpUntil(3));
    EXPECT_EQ(SeenEvents()[1].id, client);
    EXPECT_EQ(SeenEvents()[2].id, sock);
    EXPECT_EQ(SeenEvents()[2].data, Text("hello me"));

    // The server ends the connection: a connected socket reports nothing.
    OnNetworkEvent() = nullptr;
    SeenEvents().clear();
    Real("network_destroy", {R(client)});
    Real("network_destroy", {R(m_server)});
    PumpAWhile();
    EXPECT_TRUE(SeenEvents().empty());
    // The id stays taken after the other end has gone, until a script destroys the socket.
    EXPECT_TRUE(Network_InUse(sock));
}

TEST_F(NetworkingServerTest, ConnectFailuresAreAnswers)
{
    const auto sock = static_cast<int32_t>(Real("network_create_socket", {R(0)}));
    // Nothing listens on a port just freed: the error at once.
    int freed = 0;
    const int32_t gone = MakeServer(0, 1, &freed);
    Real("network_destroy", {R(gone)});
    // Below -1 is an error of the connection itself; -1 is kept for a peer that answers but is not
    // a runner.
    EXPECT_LT(Real("network_connect", {R(sock), S("127.0.0.1"), R(freed)}), -1);
    EXPECT_LT(Real("network_connect_raw", {R(sock), S("127.0.0.1"), R(freed)}), -1);
    EXPECT_LT(Real("network_connect", {R(sock), S(""), R(m_port)}), -1) << "no such host";

    // A server that is no runner's: refused with -1, while a raw connect is content.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&where), sizeof where), 0);
    // Listening starts before the thread does, so a connection can queue even if accept has not
    // been reached.
    ASSERT_EQ(listen(listener, 4), 0);
    socklen_t length = sizeof where;
    // The port was left 0 for bind, which lets the system choose one; this reads back the choice.
    getsockname(listener, reinterpret_cast<sockaddr*>(&where), &length);
    // A thread is needed because network_connect waits inside the call, so this one could not
    // answer it.
    std::thread other([listener] {
        for (int i = 0; i < 2; ++i) {
            const int client = accept(listener, nullptr, nullptr);
            const char text[] = "Not-a-runner-here";
            // With its closing zero the text is 18 bytes, as long as the greeting, so the refusal
            // rests on the content and not on a short read. MSG_NOSIGNAL turns a closed peer into
            // an error instead of a signal that ends the process.
            send(client, text, sizeof text, MSG_NOSIGNAL);
            uint8_t byte = 0;
            // Holds the connection open until the other end closes or sends, so an early close is
            // not what makes the connect fail.
            recv(client, &byte, 1, 0);
            close(client);
        }
    });
    EXPECT_EQ(Real("network_connect", {R(sock), S("localhost"), R(ntohs(where.sin_port))}), -1);
    const auto rawSock = static_cast<int32_t>(Real("network_create_socket", {R(0)}));
    EXPECT_EQ(Real("network_connect_raw", {R(rawSock), S("localhost"), R(ntohs(where.sin_port))}), 0);
    // Closing the raw socket releases the thread from its second recv; without this the join could
    // wait forever.
    Real("network_destroy", {R(rawSock)});
    other.join();
    close(listener);
    EXPECT_TRUE(SeenEvents().empty());
}

}  // namespace

namespace {

TEST_F(NetworkingServerTest, AClientWithALowerIdThanItsServerIsReadByTheServerOnly)
{
    // A low id freed after a later server was made: that server's next client takes it.
    const auto first = static_cast<int32_t>(Real("network_create_socket", {R(0)}));
    int port = 0;
    const int32_t later = MakeServer(0, 4, &port);
    Real("network_destroy", {R(first)});
    // The premise of the test: in a walk by rising id the client comes before its server.
    ASSERT_LT(first, later);
    TestPeer peer;
    ASSERT_TRUE(peer.Handshake(port)) << "the hello is the server's, not data";
    ASSERT_TRUE(PumpUntil(1));
    EXPECT_EQ(SeenEvents()[0].type, 1);
    EXPECT_EQ(SeenEvents()[0].socket, first);
    peer.Send(Framed(Text("data")));
    ASSERT_TRUE(PumpUntil(2));
    EXPECT_EQ(SeenEvents()[1].id, first);
    EXPECT_EQ(SeenEvents()[1].data, Text("data"));
}

TEST_F(NetworkingServerTest, DestroyingTheConnectingSocketInsideItsWait)
{
    const auto sock = static_cast<int32_t>(Real("network_create_socket", {R(0)}));
    // Destroys the socket while network_connect is still at work on it, further up the call stack.
    OnNetworkEvent() = [&](const SeenEvent& event) {
        if (event.type == 1)
            Real("network_destroy", {R(sock)});
    };
    const double answer = Real("network_connect", {R(sock), S("127.0.0.1"), R(m_port)});
    // Either answer is allowed; what counts is that the call returns and the socket is gone.
    EXPECT_TRUE(answer == 0 || answer == -1) << answer;
    EXPECT_FALSE(Network_InUse(sock));
    PumpAWhile(5);
    EXPECT_EQ(Real("network_create_socket", {R(0)}), sock) << "its id is free for the next socket";
}

TEST_F(NetworkingServerTest, ReadAvailableDeliversWhatFitsAndKeepsTheRest)
{
    ZKSocket reader(0);
    EXPECT_EQ(reader.Close(), -1) << "no handle";
    EXPECT_EQ(reader.ReadAvailable(), 0);
    reader.AllocReceiveBuffer(1000);
    ASSERT_EQ(reader.Connect("localhost", m_port), 0);
    // The system completes a connection to a listening port by itself, so Connect succeeded before
    // the server accepted.
    EXPECT_EQ(reader.ReadAvailable(), 0) << "nothing accepted yet";
    Networking_Process();  // the server accepts and greets
    int32_t got = 0;
    // Loopback bytes need not be there at once, so the read is repeated, with a bound so that a
    // missing greeting fails instead of hanging.
    for (int i = 0; i < 200 && got == 0; ++i) {
        got = reader.ReadAvailable();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(got, 18);
    // More than the buffer holds: it comes in buffer-sized parts, none lost.
    const Bytes hello = Hello();
    ASSERT_EQ(reader.Send(hello.data(), hello.size()), 16);
    ASSERT_TRUE(PumpUntil(1));
    const auto client = static_cast<int32_t>(SeenEvents()[0].socket);
    const int32_t big = BufferOf(Bytes(2500, 0x5A));
    EXPECT_EQ(Real("network_send_raw", {R(client), R(big), R(2500)}), 2500);
    size_t total = 0;  // the 12-byte answer, then the data
    // 2512 bytes through a buffer of 1000 take at least three reads.
    for (int i = 0; i < 500 && total < 12 + 2500; ++i) {
        const int32_t part = reader.ReadAvailable();
        EXPECT_LE(part, 1000);
        total += static_cast<size_t>(part);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(total, 12u + 2500u);
}

}  // namespace
