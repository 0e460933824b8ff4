#include "ChildProcess.h"
#include "VirtualDisplay.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>

namespace {

enum class EChild { IgnoresSigterm, EndsOnSigterm, AlreadyExited };

// A child in the given state; it tells the parent over a pipe once its signal disposition is set.
pid_t StartChild(EChild kind)
{
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        if (kind == EChild::AlreadyExited)
            _exit(7);
        // The test process may hold a handler of its own for SIGTERM, or block it: the child sets
        // its own disposition.
        signal(SIGTERM, kind == EChild::IgnoresSigterm ? SIG_IGN : SIG_DFL);
        sigset_t term;
        sigemptyset(&term);
        sigaddset(&term, SIGTERM);
        sigprocmask(SIG_UNBLOCK, &term, nullptr);
        const char c = 1;
        if (write(ready[1], &c, 1) != 1)
            _exit(1);
        for (;;)
            pause();
    }
    close(ready[1]);
    char c = 0;
    if (pid > 0 && kind != EChild::AlreadyExited && read(ready[0], &c, 1) != 1)
        c = 0;
    close(ready[0]);
    return pid;
}

}  // namespace

TEST(ChildProcessTest, StopEndsEveryChildAndReapsIt)
{
    struct SCase {
        const char* name;
        EChild kind;
        bool killed;
        int signal;    // the signal that ended it, 0 when it exited
        int exitCode;
    };
    const SCase cases[] = {
        {"ignores SIGTERM", EChild::IgnoresSigterm, true, SIGKILL, 0},
        {"ends on SIGTERM", EChild::EndsOnSigterm, false, SIGTERM, 0},
        {"already exited", EChild::AlreadyExited, false, 0, 7},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const pid_t pid = StartChild(c.kind);
        ASSERT_GT(pid, 0);
        bool killed = !c.killed;
        const int status = ChildProcess_Stop(pid, SIGTERM, std::chrono::milliseconds(300), &killed);
        EXPECT_EQ(killed, c.killed);
        if (c.signal != 0) {
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), c.signal);
        } else {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
        }
        EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1);  // reaped: no child of that id is left
    }
}

// A display server that does not end on SIGTERM (as Xvfb asleep in its poll) must not hold the
// test that made the display: the display's end kills it.
TEST(ChildProcessTest, ADisplayWhoseServerIgnoresSigtermStillEnds)
{
    char folder[] = "/tmp/cx-display-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string dir = folder;
    const std::string server = dir + "/server";
    const std::string pidFile = dir + "/pid";
    {
        // It answers a display number that no server has, then sleeps with SIGTERM ignored.
        std::ofstream script(server);
        script << "#!/bin/sh\n"
               << "trap '' TERM\n"
               << "echo $$ > '" << pidFile << "'\n"
               << "eval \"echo 65000 >&$2\"\n"
               << "exec sleep 600\n";
    }
    ASSERT_EQ(chmod(server.c_str(), 0755), 0);

    auto display = std::make_unique<VirtualDisplay>(64, 64, server.c_str());
    EXPECT_TRUE(display->Name().empty());
    pid_t pid = 0;
    std::ifstream(pidFile) >> pid;
    ASSERT_GT(pid, 0);
    auto ended = std::async(std::launch::async, [&display] { display.reset(); });
    const bool done = ended.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    if (!done)
        kill(pid, SIGKILL);  // lets the wait end, so the test fails rather than hangs
    ended.wait();
    EXPECT_TRUE(done);
    EXPECT_NE(kill(pid, 0), 0);  // gone, and reaped
    std::filesystem::remove_all(dir);
}
