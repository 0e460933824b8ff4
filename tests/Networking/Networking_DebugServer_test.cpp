// The server as the debugger link uses it: one client, the debugger flag, no table entry; its
// notifications and debugger messages go to the link, and its second client is refused.
#include <gtest/gtest.h>

#include "Networking/NetworkTestSupport.h"

namespace {

struct LinkLog {
    int connected = 0;
    int disconnected = 0;
    std::vector<Bytes> messages;
    int32_t clientId = 0;
};

LinkLog& Log()
{
    static LinkLog log;
    return log;
}

constexpr ZKDebugLink kLink = {
    [](ZKSocket* client) {
        ++Log().connected;
        Log().clientId = client->TableId();
    },
    [](ZKSocket*) { ++Log().disconnected; },
    // A debugger message of this test: its 44-byte header alone.
    [](ZKSocket*, const uint8_t* bytes, size_t count) -> size_t {
        if (count < 44)
            return 0;
        Log().messages.emplace_back(bytes, bytes + 44);
        return 44;
    },
};

class NetworkingDebugServerTest : public NetworkWorldTest {
protected:
    void SetUp() override
    {
        NetworkWorldTest::SetUp();
        Log() = LinkLog{};
        m_server.SetDebugLink(&kLink);
        ASSERT_EQ(m_server.Start(0, 0, 1, true), 0);
    }
    void Attach(TestPeer* peer)
    {
        peer->SetPump([this] { m_server.Poll(); });
    }

    ZKServer m_server;
};

TEST_F(NetworkingDebugServerTest, OneDebuggerAtATimeOutsideTheSocketTable)
{
    TestPeer debugger;
    Attach(&debugger);
    ASSERT_TRUE(debugger.Handshake(m_server.Port()));
    EXPECT_EQ(Log().connected, 1);
    EXPECT_EQ(Log().clientId, -1);
    for (int32_t id = 0; id < kNetworkSocketCount; ++id)
        EXPECT_FALSE(Network_InUse(id)) << id;

    TestPeer second;
    Attach(&second);
    ASSERT_TRUE(second.Connect(m_server.Port()));
    EXPECT_EQ(second.Receive(6), Text("CX:BYE"));
    EXPECT_TRUE(second.ClosedByEngine());

    // A debugger message, cut in two, then a framed packet: the message goes to the link, the
    // packet to no event (a debugger socket has no id).
    const Bytes message = ::Join({Words({0xBE11C0DE, 44, 7}), Bytes(32, 0xAB)});
    debugger.Send(Bytes(message.begin(), message.begin() + 20));
    for (int i = 0; i < 5; ++i)
        m_server.Poll();
    debugger.Send(::Join({Bytes(message.begin() + 20, message.end()), Framed(Text("to nobody"))}));
    for (int i = 0; i < 50 && Log().messages.empty(); ++i) {
        m_server.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(Log().messages, (std::vector<Bytes>{message}));
    EXPECT_TRUE(SeenEvents().empty());

    // It leaves: the link hears of it, and a new debugger may come.
    debugger.Close();
    for (int i = 0; i < 50 && Log().disconnected == 0; ++i) {
        m_server.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(Log().disconnected, 1);
    TestPeer next;
    Attach(&next);
    EXPECT_TRUE(next.Handshake(m_server.Port()));
    EXPECT_EQ(Log().connected, 2);
    EXPECT_TRUE(SeenEvents().empty());
}

}  // namespace
