// A script's own socket against a test server: a raw connection delivers whatever the server
// sends as it came, sends past the bound of what may wait are told apart from a lost connection,
// and a stop request ends the waits of a connect at once.
#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

#include "Code/Code_Stop.h"
#include "Networking/NetworkTestSupport.h"

namespace {

class NetworkingClientSocketTest : public NetworkWorldTest {
protected:
    // A TCP socket connected without handshake to the test's server, whose side is `peer`: its id.
    int32_t ConnectRaw(TestListener* server, TestPeer* peer)
    {
        const auto sock = static_cast<int32_t>(Real("network_create_socket", {R(0)}));
        EXPECT_EQ(Real("network_connect_raw", {R(sock), S("127.0.0.1"), R(server->Port())}), 0);
        EXPECT_TRUE(server->Accept(peer));
        return sock;
    }
    // The data events' bytes joined, once they hold `count` or the wait ran out.
    static Bytes DataJoined(size_t count)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        Bytes joined;
        while (joined.size() < count && std::chrono::steady_clock::now() < deadline) {
            PumpAWhile(1);
            joined.clear();
            for (const Bytes& data : DataSeen())
                joined.insert(joined.end(), data.begin(), data.end());
        }
        return joined;
    }
};

TEST_F(NetworkingClientSocketTest, ARawSocketDeliversEveryByteHoweverItBegins)
{
    Bytes tail(1000);
    for (size_t i = 0; i < tail.size(); ++i)
        tail[i] = static_cast<uint8_t>(i * 13);
    // A header's size past the packet limit, one whose packet never comes whole, one that is whole,
    // and a debugger message's header.
    const Bytes starts[] = {Words({0xDEADC0DE, 12, 0xFFFFFFFFu}), Words({0xDEADC0DE, 12, 16u << 20}),
                            Words({0xDEADC0DE, 12, 12}), Words({0xBE11C0DE, 44, 0})};
    for (const Bytes& start : starts) {
        SeenEvents().clear();
        TestListener server;
        TestPeer peer;
        const int32_t sock = ConnectRaw(&server, &peer);
        const Bytes wire = ::Join({start, tail});
        peer.Send(wire);
        EXPECT_EQ(DataJoined(wire.size()), wire) << "size word " << Net_ReadWord(start.data() + 8);
        for (const SeenEvent& event : SeenEvents())
            EXPECT_EQ(event.id, sock);
        EXPECT_NE(Network_SocketOf(sock)->Handle(), kNetNoHandle) << "still connected";
        Real("network_destroy", {R(sock)});
    }
}

TEST_F(NetworkingClientSocketTest, ASendPastWhatMayWaitTakesNothingAndALostConnectionAnswersMinusOne)
{
    struct Case {
        const char* builtin;
        size_t header;
    };
    constexpr size_t kMiB = 1u << 20;
    const int32_t block = BufferOf(Bytes(kMiB, 0x42));
    for (const Case c : {Case{"network_send_packet", 12}, Case{"network_send_raw", 0}}) {
        TestListener server;
        TestPeer peer;  // reads nothing until told
        const int32_t sock = ConnectRaw(&server, &peer);
        const double whole = static_cast<double>(kMiB + c.header);
        // Far more than may wait: the first sends are taken, those past the bound take nothing.
        size_t taken = 0;
        size_t full = 0;
        for (int i = 0; i < 40; ++i) {
            const double answer = Real(c.builtin, {R(sock), R(block), R(kMiB)});
            EXPECT_TRUE(answer == whole || answer == 0) << c.builtin << " send " << i << ": " << answer;
            (answer == whole ? taken : full) += 1;
        }
        EXPECT_GE(taken, (ZKSocket::kMaxQueued / (kMiB + c.header))) << c.builtin;
        EXPECT_GT(full, 0u) << c.builtin;
        // What was taken arrives whole as the passes send it; what was refused never does.
        EXPECT_EQ(peer.Receive(taken * (kMiB + c.header), 20000).size(), taken * (kMiB + c.header)) << c.builtin;
        EXPECT_TRUE(peer.Receive(1, 200).empty()) << c.builtin;
        // Once nothing waits, a send larger than the bound is taken too.
        const int32_t large = BufferOf(Bytes(ZKSocket::kMaxQueued + kMiB, 0x17));
        const double largeSize = static_cast<double>(ZKSocket::kMaxQueued + kMiB);
        EXPECT_EQ(Real(c.builtin, {R(sock), R(large), R(largeSize)}), largeSize + static_cast<double>(c.header))
            << c.builtin;
        EXPECT_EQ(peer.Receive(ZKSocket::kMaxQueued + kMiB + c.header, 20000).size(),
                  ZKSocket::kMaxQueued + kMiB + c.header)
            << c.builtin;
        Buffer_Delete(large);
        // The server leaves: the sends answer -1 once the connection is seen to be lost.
        peer.Close();
        double answer = 0;
        for (int i = 0; i < 50 && answer != -1; ++i) {
            PumpAWhile(1);
            answer = Real(c.builtin, {R(sock), R(block), R(16)});
        }
        EXPECT_EQ(answer, -1) << c.builtin;
        Real("network_destroy", {R(sock)});
    }
}

TEST_F(NetworkingClientSocketTest, AStopRequestEndsTheWaitsOfAConnectAtOnce)
{
    struct Case {
        const char* builtin;
        bool silent;  // no answer to the connection itself; otherwise no greeting after it
    };
    for (const Case c : {Case{"network_connect", true}, Case{"network_connect_raw", true}, Case{"network_connect", false}}) {
        TestListener server(c.silent);
        const auto sock = static_cast<int32_t>(Real("network_create_socket", {R(0)}));
        // The request comes while the connect waits, as a signal's would.
        std::thread stopper([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            Code_RequestStop(CODE_STOP_SIGNAL);
        });
        const double answer = Real(c.builtin, {R(sock), S("127.0.0.1"), R(server.Port())});
        stopper.join();
        Code_ClearStop();
        EXPECT_EQ(answer, -EINTR) << c.builtin << (c.silent ? " to a silent server" : " awaiting the greeting");
        EXPECT_EQ(Network_SocketOf(sock)->Handle(), kNetNoHandle) << c.builtin;
        Real("network_destroy", {R(sock)});
    }
}

}  // namespace
