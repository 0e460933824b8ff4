/*
 * Starts real system programs and checks what becomes of them: exit statuses, reaping, arguments
 * and working folders. The SupportProcess tests spawn by argument list and then wait for or reap
 * the pid. The SupportShell tests use a fixture that installs CountingPump as the message pump and
 * owns a scratch folder, where the started program leaves out.txt to be read back. Effects of
 * programs that are not waited for are polled for with Eventually.
 */
#include "Support/Posix/Support_ProcessPosix.h"

#include "Platform/Platform_Thread.h"
#include "Support/Support_Files.h"
#include "Support/Support_MessagePump.h"
#include "Support/Support_Shell.h"
#include "../SupportTestFolder.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

std::atomic<int> g_pumps{0};
void CountingPump()
{
    ++g_pumps;
}

// A file that does not exist gives an empty text, so a poll may call this before the program has
// created it.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Polls (bounded) until the condition holds; for effects of programs that are not waited for.
template <typename Condition> bool Eventually(Condition condition)
{
    for (int i = 0; i < 500; ++i) {
        if (condition())
            return true;
        Platform_Sleep(10);
    }
    // One more check after the last sleep, so that an effect which came during it still counts.
    return condition();
}

}  // namespace

TEST(SupportProcess, WaitAnswersTheExitStatus)
{
    struct Case {
        std::vector<std::string> argv;
        int status;
    };
    // A program ended by signal n is expected as 128 + n, as shells report it: kill -9 gives 128 +
    // 9 = 137.
    const Case cases[] = {
        {{"/bin/true"}, 0},
        {{"/bin/false"}, 1},
        {{"/bin/sh", "-c", "exit 3"}, 3},
        {{"sh", "-c", "kill -9 $$"}, 128 + SIGKILL},  // found on PATH; ended by a signal
    };
    for (const Case& c : cases) {
        pid_t pid = 0;
        ASSERT_TRUE(Support_SpawnProcess(c.argv, nullptr, &pid)) << c.argv[0];
        EXPECT_EQ(Support_WaitForProcess(pid, 1), c.status) << c.argv.back();
    }
}

TEST(SupportProcess, NothingStartsWithoutAProgramOrFolder)
{
    pid_t pid = 0;
    EXPECT_FALSE(Support_SpawnProcess({}, nullptr, &pid));
    EXPECT_FALSE(Support_SpawnProcess({""}, nullptr, &pid));
    EXPECT_FALSE(Support_SpawnProcess({"/nonexistent/program"}, nullptr, &pid));
    // /bin/true itself can start, so only the folder can be the reason for this failure.
    EXPECT_FALSE(Support_SpawnProcess({"/bin/true"}, "/nonexistent/folder", &pid));
}

TEST(SupportProcess, ReapedChildLeavesNoZombie)
{
    pid_t pid = 0;
    ASSERT_TRUE(Support_SpawnProcess({"/bin/true"}, nullptr, &pid));
    Support_ReapProcessLater(pid);
    // A zombie still answers kill(pid, 0); a reaped child does not.
    EXPECT_TRUE(Eventually([pid] { return kill(pid, 0) != 0 && errno == ESRCH; }));
}

class SupportShell : public testing::Test {
protected:
    // The pump found here is put back in TearDown, so the counting does not go on in later tests.
    void SetUp() override { m_previousPump = Support_SetMessagePump(CountingPump); }
    void TearDown() override { Support_SetMessagePump(m_previousPump); }

    CScratchFolder folder;

private:
    SupportMessagePump m_previousPump = nullptr;
};

TEST_F(SupportShell, ExecuteProgramWaitsWhilePumpingInTheFolder)
{
    g_pumps = 0;
    // The sleep keeps the program running long enough for the waiting call to pump, and the
    // relative out.txt lands in the scratch folder only if that is the program's working folder.
    ASSERT_TRUE(Support_ExecuteProgram("sh", "-c \"sleep 0.2; pwd > out.txt\"", folder.Path().c_str(), true));
    // Returned only after the program ended: its output is complete.
    EXPECT_EQ(ReadFile(folder / "out.txt"), folder.Path() + "\n");
    EXPECT_GT(g_pumps.load(), 0);
}

TEST_F(SupportShell, ArgumentsReachTheProgramWithoutAShell)
{
    // After -c and the script, sh takes the next word as $0, so "$@" holds the four words behind
    // it, printed one to a line. A shell reading the parameters would instead end the command at
    // the ; and run $(e) and `f`.
    const std::string script = "\"printf '%s\\n' \\\"$@\\\" > out.txt\"";
    ASSERT_TRUE(Support_ExecuteProgram("\"/bin/sh\"", ("-c " + script + " sh \"a b\" c;d $(e) `f`").c_str(),
                                       folder.Path().c_str(), true));
    EXPECT_EQ(ReadFile(folder / "out.txt"), "a b\nc;d\n$(e)\n`f`\n");
}

TEST_F(SupportShell, ExecuteProgramFailsWithoutAProgram)
{
    EXPECT_FALSE(Support_ExecuteProgram(nullptr, "x", nullptr, true));
    EXPECT_FALSE(Support_ExecuteProgram("", nullptr, nullptr, false));
    EXPECT_FALSE(Support_ExecuteProgram("/nonexistent/program", nullptr, nullptr, true));
    EXPECT_TRUE(Support_ExecuteProgram("/bin/false", nullptr, nullptr, true));  // started: true
}

TEST_F(SupportShell, ShellExecuteStartsAnExecutableWithItsParameters)
{
    ASSERT_TRUE(Support_ShellExecute("/bin/sh", "-c \"echo started > out.txt\"", folder.Path().c_str()));
    // The whole text is compared, so a file that is created but still empty keeps the poll going.
    EXPECT_TRUE(Eventually([this] { return ReadFile(folder / "out.txt") == "started\n"; }));
    EXPECT_FALSE(Support_ShellExecute(nullptr, nullptr, nullptr));
    EXPECT_FALSE(Support_ShellExecute("", nullptr, nullptr));
}
