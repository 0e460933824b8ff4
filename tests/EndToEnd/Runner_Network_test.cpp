// Two runners on the loopback: a server game echoes every framed packet and takes a datagram, a
// client game connects with the handshake, gets its 50 echoes in order and resolves "localhost";
// both end by themselves with exit code 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "EndToEnd/RunnerProcessSupport.h"

namespace {

class RunnerNetworkTest : public RunnerRunGameTest {
protected:
    // Starts a packed game in a folder of its own below the test folder, with the port in its save
    // folder.
    pid_t StartIn(const std::string& folder, const std::string& game, const std::string& saveName, int port)
    {
        m_dir = m_base + "/" + folder;
        std::filesystem::create_directories(m_dir + "/data/" + saveName);
        std::ofstream(m_dir + "/data/" + saveName + "/port.txt") << port;
        return Start(game, {"-output", "messages.txt"});
    }
    void SetUp() override
    {
        RunnerRunGameTest::SetUp();
        m_base = m_dir;
    }
    void TearDown() override
    {
        m_dir = m_base;
        RunnerRunGameTest::TearDown();
    }

    std::string m_base;
};

TEST_F(RunnerNetworkTest, ClientRunnerGetsEveryEchoFromAServerRunner)
{
    const std::string server = PackFixture("net_server", "net_server.win");
    const std::string client = PackFixture("net_client", "net_client.win");
    ASSERT_FALSE(server.empty());
    ASSERT_FALSE(client.empty());
    const int port = FreePort();
    ASSERT_GT(port, 0);

    const pid_t serverPid = StartIn("server", server, "net_server", port);
    ASSERT_GT(serverPid, 0);
    int status = 0;
    ASSERT_TRUE(WaitForLine(serverPid, "StartGame() - DONE\n", &status)) << ReadWhole(m_dir + "/out.txt");
    const std::string serverDir = m_dir;
    const pid_t clientPid = StartIn("client", client, "net_client", port);
    ASSERT_GT(clientPid, 0);
    const std::string clientDir = m_dir;

    const int clientExit = WaitForExit(clientPid);
    const int serverExit = WaitForExit(serverPid);
    const std::string clientOut = ReadWhole(clientDir + "/out.txt");
    const std::string serverOut = ReadWhole(serverDir + "/out.txt");
    EXPECT_EQ(clientExit, 0) << clientOut;
    EXPECT_EQ(serverExit, 0) << serverOut;
    for (const std::string* out : {&clientOut, &serverOut}) {
        for (const char* failure : {"ERROR", "Sanitizer", "runtime error"})
            EXPECT_EQ(out->find(failure), std::string::npos) << failure << "\n" << *out;
    }

    const std::string clientMessages = ReadWhole(clientDir + "/messages.txt");
    const std::string serverMessages = ReadWhole(serverDir + "/messages.txt");
    for (const char* line : {"resolve 127.0.0.1\n", "connect 0\n", "udp sent 0\n", "echoes 50\n"})
        EXPECT_EQ(Count(clientMessages, line), 1u) << line << "\n" << clientMessages;
    EXPECT_EQ(clientMessages.find("out of order"), std::string::npos) << clientMessages;
    for (const char* line : {"servers 0 1\n", "connected 127.0.0.1\n", "datagram 9 from a port above 0: 1\n",
                             "server done\n"})
        EXPECT_EQ(Count(serverMessages, line), 1u) << line << "\n" << serverMessages;
    EXPECT_EQ(serverMessages.find("timed out"), std::string::npos) << serverMessages;
}

}  // namespace
