// debugclient against what it cannot use: a runner that stops answering ends the session within
// --timeout with the reason, and option values it cannot take are refused with what they should
// be, the value shown escaped.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "Debug/Debug_Link.h"
#include "EndToEnd/EndToEnd_Run.h"
#include "Networking/Networking_Framing.h"
#include "TestPaths.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Words(std::initializer_list<uint32_t> words)
{
    Bytes bytes;
    for (const uint32_t word : words) {
        bytes.resize(bytes.size() + 4);
        Net_WriteWord(bytes.data() + bytes.size() - 4, word);
    }
    return bytes;
}

// A runner that falls silent: it listens on a loopback port and to the one debugger that comes
// sends the greeting, then, when `afterHello` is not empty and the debugger said hello, those
// bytes; then nothing more, the connection held open until it is destroyed, or closed at once when
// it `hangsUp` (as a runner that ends does).
class SilentRunner {
public:
    explicit SilentRunner(Bytes afterHello, bool hangsUp = false) : m_hangsUp(hangsUp)
    {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof where;
        if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 ||
            listen(m_listener, 1) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&where), &length) != 0)
            return;
        m_port = ntohs(where.sin_port);
        m_thread = std::thread([this, afterHello] { Serve(afterHello); });
    }
    ~SilentRunner()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_listener >= 0)
            close(m_listener);
    }
    SilentRunner(const SilentRunner&) = delete;
    SilentRunner& operator=(const SilentRunner&) = delete;

    int Port() const { return m_port; }

private:
    // Whether the handle has something to read before the runner is destroyed.
    bool Readable(int handle)
    {
        while (!m_stop) {
            pollfd entry{handle, POLLIN, 0};
            if (poll(&entry, 1, 20) > 0)
                return true;
        }
        return false;
    }
    void Serve(const Bytes& afterHello)
    {
        if (!Readable(m_listener))
            return;
        const int client = accept(m_listener, nullptr, nullptr);
        if (client < 0)
            return;
        send(client, kNetGreeting, kNetGreetingSize, MSG_NOSIGNAL);
        uint8_t hello[kNetHelloSize];
        size_t heard = 0;
        while (!afterHello.empty() && heard < sizeof hello && Readable(client)) {
            const ssize_t got = recv(client, hello + heard, sizeof hello - heard, 0);
            if (got <= 0)
                break;
            heard += static_cast<size_t>(got);
        }
        if (heard == sizeof hello)
            send(client, afterHello.data(), afterHello.size(), MSG_NOSIGNAL);
        while (!m_stop && !m_hangsUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        close(client);
    }

    int m_listener = -1;
    int m_port = 0;
    const bool m_hangsUp;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

std::string DebugClient()
{
    return "'" + std::string(TestPath_DebugClient()) + "'";
}

// With --timeout 1 an attach to a runner that falls silent in the handshake, or after the header
// of its first reply, ends in about a second (not the fixed 5 s of a handshake or 10 s of a reply)
// and says what it waited for and how long.
TEST(DebugClientBounds, ARunnerThatFallsSilentEndsTheSessionWithinTheTimeout)
{
    const Bytes answer = Words({kNetAnswerWord1, kNetAnswerWord2, kNetAnswerSize});
    // A game-structure reply that announces 100 bytes and sends none of them.
    Bytes header = answer;
    const Bytes announced = Words({kNetDebugMagic, 12 + 100, DEBUG_GAME_STRUCTURE});
    header.insert(header.end(), announced.begin(), announced.end());
    const struct {
        const char* what;
        Bytes afterHello;
        std::string said;
    } cases[] = {
        {"silent after the greeting", {}, "cannot attach to 127.0.0.1:"},
        {"silent after a reply's header", header, "no reply from the runner"},
    };
    for (const auto& c : cases) {
        SilentRunner runner(c.afterHello);
        ASSERT_GT(runner.Port(), 0) << c.what;
        const auto start = std::chrono::steady_clock::now();
        const RunResult session = RunCommand("echo attach | " + DebugClient() + " --port " +
                                             std::to_string(runner.Port()) + " --timeout 1");
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(session.exitCode, 1) << c.what << "\n" << session.output;
        EXPECT_NE(session.output.find(c.said), std::string::npos) << c.what << "\n" << session.output;
        EXPECT_NE(session.output.find(" within 1 s (--timeout)\n"), std::string::npos) << c.what << "\n"
                                                                                       << session.output;
        // Generous for a loaded machine, yet below the fixed waits the time-out must bound.
        EXPECT_LT(took, 4.0) << c.what;
    }
}

// A runner that closes the link while a reply is owed (it ended, or it dropped the debugger) is
// said to be gone, not to have let the time-out pass without a reply: after the hello, and after
// the header of a reply.
TEST(DebugClientBounds, ARunnerThatClosesTheLinkIsSaidToBeGone)
{
    const Bytes answer = Words({kNetAnswerWord1, kNetAnswerWord2, kNetAnswerSize});
    Bytes header = answer;
    const Bytes announced = Words({kNetDebugMagic, 12 + 100, DEBUG_GAME_STRUCTURE});
    header.insert(header.end(), announced.begin(), announced.end());
    for (const Bytes& afterHello : {answer, header}) {
        SilentRunner runner(afterHello, true);
        ASSERT_GT(runner.Port(), 0);
        const RunResult session =
            RunCommand("echo attach | " + DebugClient() + " --port " + std::to_string(runner.Port()) + " --timeout 60");
        EXPECT_EQ(session.exitCode, 1) << session.output;
        EXPECT_NE(session.output.find("the runner is gone: it closed the link\n"), std::string::npos)
            << session.output;
        EXPECT_EQ(session.output.find("no reply"), std::string::npos) << session.output;
    }
}

// An option's value that cannot be used, or an option that does not exist, is refused with what
// it should be (exit code 2, the usage), what was given shown escaped; nothing is attached to.
TEST(DebugClientBounds, OptionsItCannotTakeAreRefused)
{
    const struct {
        std::string arguments;
        std::string said;
    } cases[] = {
        {"--timeout abc", "--timeout takes seconds, more than 0 and at most 86400, not \"abc\""},
        {"--timeout 0", "--timeout takes seconds, more than 0 and at most 86400, not \"0\""},
        {"--timeout -3", "--timeout takes seconds, more than 0 and at most 86400, not \"-3\""},
        {"--timeout nan", "--timeout takes seconds, more than 0 and at most 86400, not \"nan\""},
        {"--timeout 1e300", "--timeout takes seconds, more than 0 and at most 86400, not \"1e300\""},
        {"--port 70000", "--port takes a port from 0 to 65535, not \"70000\""},
        {"--port 12x", "--port takes a port from 0 to 65535, not \"12x\""},
        {"--port", "--port needs a value"},
        {"--colour red", "unknown option \"--colour\""},
        {"$'--b\\x1bd' 1", "unknown option \"--b\\x1bd\""},
    };
    for (const auto& c : cases) {
        const RunResult run = RunCommand("bash -c \"" + DebugClient() + " " + c.arguments + " < /dev/null\"");
        EXPECT_EQ(run.exitCode, 2) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find("debugclient: " + c.said), std::string::npos) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find("usage: debugclient"), std::string::npos) << c.arguments << "\n" << run.output;
        EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << c.arguments << "\n" << run.output;
    }
}

}  // namespace
