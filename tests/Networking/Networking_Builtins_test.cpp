// The network builtins' argument checks and defaults, the ids they work on, the event map's reuse
// and the table's registration.
#include <gtest/gtest.h>

#include "Networking/NetworkTestSupport.h"
#include "Services/Network.h"

namespace {

// Runs the network builtins by name in the test world and checks what a script would see: the
// returned value, the reported error and the state of the socket table. The first test walks one
// ordered list of calls against a single server, so its later steps depend on the ids the earlier
// ones used or left free. The others drive real loopback peers through connect, data and
// disconnect events, try a port already in use, and compare the installed driver with the module's
// own.
class NetworkingBuiltinsTest : public NetworkWorldTest {};

// One call of the table below. The result is compared exactly, type prefix included, so "r:-1" is
// a number and "s:" an empty string, while the error only has to occur somewhere in the report.
struct NetStep {
    const char* name;
    std::vector<ScriptValue> args;
    const char* result;  // described as DescribeValue does
    const char* error;   // a text the report contains, nullptr for none
};

TEST_F(NetworkingBuiltinsTest, ArgumentChecksAndDefaults)
{
    int port = 0;
    const int32_t server = MakeServer(0, 4, &port);  // id 0
    // A hard stop, since the table counts on it: with id 0 taken and every failed creation giving
    // its id back, the socket made near the end gets id 1.
    ASSERT_EQ(server, 0);
    const int32_t buffer = BufferOf(Text("abc"));
    // No step creates a socket at this id, so it stands for an unused entry throughout.
    const double free = 40;
    std::vector<NetStep> steps = {
        {"network_create_socket", {S("0")}, "r:-1", "Illegal argument type"},
        {"network_create_server", {R(0), R(0)}, "r:-1", "Illegal argument count"},
        {"network_create_server", {R(0), S("1"), R(4)}, "r:-1", "Illegal argument type"},
        {"network_create_server", {R(7), R(0), R(4)}, "r:-1", nullptr},
        {"network_connect", {R(free), R(1), R(port)}, "r:0", "Illegal argument type"},
        {"network_connect", {R(free), S("127.0.0.1"), R(port)}, "r:0", nullptr},
        {"network_connect", {R(server), S("127.0.0.1"), R(port)}, "r:0", nullptr},
        {"network_connect_raw", {R(server), S("127.0.0.1"), R(port)}, "r:0", nullptr},
        {"network_connect_raw", {R(-1), S("127.0.0.1"), R(port)}, "r:0", nullptr},
        {"network_send_packet", {R(server), R(buffer), R(3)}, "r:-1", nullptr},
        {"network_send_packet", {R(free), R(buffer), R(3)}, "r:-1", nullptr},
        {"network_send_packet", {R(99), R(buffer), R(3)}, "r:-1", nullptr},
        {"network_send_raw", {R(server), R(buffer)}, "r:-1", "Illegal argument count"},
        {"network_send_udp", {R(server), S("127.0.0.1"), R(port), R(buffer), R(3)}, "r:-1", nullptr},
        {"network_send_udp", {R(free), S("127.0.0.1"), R(port), R(buffer), R(3)}, "r:-1", nullptr},
        {"network_send_broadcast", {R(server), R(port), R(999), R(3)}, "r:0", "Illegal Buffer ID"},
        {"network_send_broadcast", {R(free), R(port), R(buffer), R(3)}, "r:0", nullptr},
        {"network_resolve", {R(1)}, "s:", "Illegal argument type"},
        {"network_resolve", {S("localhost")}, "s:127.0.0.1", nullptr},
        {"network_resolve", {S("10.0.0.5")}, "s:10.0.0.5", nullptr},
        {"network_resolve", {S("")}, "s:", nullptr},
        {"network_receive_packet", {R(server), R(buffer), R(3)}, "r:0", nullptr},
        {"network_receive_packet", {R(server), R(999), R(3)}, "r:0", "Illegal Buffer ID"},
        {"network_set_timeout", {R(server), R(1000), R(1000)}, "r:0", nullptr},
        {"network_set_timeout", {R(free), R(1000), R(1000)}, "r:0", nullptr},
        {"network_destroy", {R(free)}, "r:-1", nullptr},
        {"network_destroy", {S("0")}, "r:-1", "Illegal argument type"},
        {"network_create_socket", {R(2)}, "r:1", "Error: Bluetooth not yet implemented"},
        {"network_create_server", {R(2), R(0), R(4)}, "r:-1", "Error: Bluetooth not yet implemented"},
        {"network_destroy", {R(1)}, "r:-1", nullptr},
    };
    // The order matters: the socket of type 2 is created as id 1 despite its error, and the last
    // step destroys that same id.
    for (size_t k = 0; k < steps.size(); ++k) {
        NetStep& step = steps[k];
        // The arguments are moved out, so a step can run only once; this is why the entry is taken
        // by non-const reference.
        ScriptValue result = Call(step.name, std::move(step.args));
        EXPECT_EQ(DescribeValue(&result), step.result) << "step " << k << ": " << step.name;
        ScriptValue::Free(&result);
        // Taken after every step, so that one step's report can't be mistaken for the next one's.
        const std::string error = WorldTakeError();
        // A step without an expected text must report nothing at all, even when it returns -1.
        if (step.error == nullptr)
            EXPECT_EQ(error, "") << "step " << k << ": " << step.name;
        else
            EXPECT_NE(error.find(step.error), std::string::npos) << "step " << k << ": " << error;
    }
    EXPECT_TRUE(Network_InUse(server));
    // The table can't show this: network_destroy answers -1 for the unused id 40 and for the
    // existing id 1 alike.
    EXPECT_FALSE(Network_InUse(1)) << "destroyed";
    EXPECT_EQ(Buffer_Get(buffer)->data[0], 'a') << "receive changed nothing";
    EXPECT_EQ(Network_AsyncMapId(), -1) << "no event yet";
}

TEST_F(NetworkingBuiltinsTest, EventMapIsCreatedOnceAndHoldsOnlyTheNewKeys)
{
    int port = 0;
    const int32_t server = MakeServer(0, 4, &port);
    TestPeer peer;
    ASSERT_TRUE(peer.Handshake(port));
    // The count is of all events since the test began, so the waits go 1, 2, 3 and later 4.
    ASSERT_TRUE(PumpUntil(1));
    peer.Send(Framed(Text("x")));
    ASSERT_TRUE(PumpUntil(2));
    peer.Close();
    ASSERT_TRUE(PumpUntil(3));
    const std::vector<SeenEvent>& seen = SeenEvents();
    EXPECT_EQ(seen[0].map, Network_AsyncMapId());
    EXPECT_EQ(seen[1].map, seen[0].map);
    EXPECT_EQ(seen[2].map, seen[0].map);
    EXPECT_EQ(seen[0].keys, 4);
    // A data event carries two keys more than a connect. The count falls back to 4 in the same map
    // afterwards, which shows that old keys are removed between events.
    EXPECT_EQ(seen[1].keys, 6);
    EXPECT_EQ(seen[2].keys, 4);
    EXPECT_EQ(seen[2].buffer, -999) << "no buffer key in a disconnect";
    // The recorded id outlives the buffer: a script has to use or copy the data within the event.
    EXPECT_EQ(Buffer_Get(static_cast<int32_t>(seen[1].buffer)), nullptr) << "deleted after its event";
    EXPECT_EQ(g_Run.asyncLoad, -1);
    (void)server;

    // A script that destroyed the map: the next event has a map again.
    DS_MapDestroy(Network_AsyncMapId());
    TestPeer again;
    ASSERT_TRUE(again.Handshake(port));
    ASSERT_TRUE(PumpUntil(4));
    // Again exactly the four keys of a connect, now in a map made anew.
    EXPECT_EQ(SeenEvents()[3].keys, 4);
    EXPECT_EQ(SeenEvents()[3].type, 1);
}

TEST_F(NetworkingBuiltinsTest, TakenPortsAndBroadcasts)
{
    int port = 0;
    const int32_t server = MakeServer(0, 4, &port);
    ASSERT_GE(server, 0);
    // The port is taken: the second server is not made and its id stays free.
    testing::internal::CaptureStdout();
    EXPECT_EQ(Real("network_create_server", {R(0), R(port), R(4)}), -1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("cannot bind port "), std::string::npos);
    // The next id in order is the one a failed creation would have left occupied.
    EXPECT_FALSE(Network_InUse(server + 1));

    // A broadcast makes its handle once and answers the same way again: sent, or no route here.
    const auto udp = static_cast<int32_t>(Real("network_create_socket", {R(1)}));
    const int32_t buffer = BufferOf(Text("hi"));
    const double first = Real("network_send_broadcast", {R(udp), R(port), R(buffer), R(2)});
    // Whether a broadcast can leave depends on the machine's network, so both answers pass, and
    // the later calls are held to the first one.
    EXPECT_TRUE(first == 0 || first == -2) << first;
    EXPECT_EQ(Real("network_send_broadcast", {R(udp), R(port), R(buffer), R(2)}), first);
    EXPECT_EQ(Real("network_send_broadcast", {R(server), R(port), R(buffer), R(2)}), first) << "from the server's socket";
}

TEST_F(NetworkingBuiltinsTest, TheProgramInstallsTheSocketsDriver)
{
    // Compares addresses, so an equal but separate driver object would fail.
    EXPECT_EQ(&*g_NetworkDriver, Networking_Driver());
}

}  // namespace
