// Packed games that use the host's services from outside: the clipboard of a real display, the
// program's priority as the system sees it, the achievement cache across runs, the switch to
// another game file and back, and out-of-range grid access in release mode.
#include <gtest/gtest.h>

#include <sys/types.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "EndToEnd/EndToEnd_Run.h"
#include "EndToEnd/RunnerProcessSupport.h"
#include "TestPaths.h"

namespace {

class RunnerHostServicesTest : public RunnerRunGameTest {
protected:
    std::string SaveFolder(const char* game) const { return m_dir + "/data/" + game; }

    static void WriteBytes(const std::string& path, const std::string& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // The nice value of a process's main thread (field 19 of its stat line); -100 when unreadable.
    static int NiceOf(pid_t pid)
    {
        const std::string stat = ReadWhole("/proc/" + std::to_string(pid) + "/stat");
        const size_t close = stat.rfind(')');
        if (close == std::string::npos)
            return -100;
        std::istringstream fields(stat.substr(close + 2));
        std::string field;
        for (int k = 3; k <= 19 && fields >> field; ++k) {
            if (k == 19)
                return std::atoi(field.c_str());
        }
        return -100;
    }
};

TEST_F(RunnerHostServicesTest, AUtf8ClipboardTextIsReadBackOnARealDisplay)
{
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "no xvfb-run";
    const std::string game = PackFixture("host_services", "host_services.win");
    ASSERT_FALSE(game.empty());
    WriteBytes(SaveFolder("host_services") + "/stop.txt", "");
    const std::string command = "cd '" + m_dir +
                                "' && env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null "
                                "ASAN_OPTIONS=detect_leaks=0 TMPDIR='" + m_dir + "' XDG_DATA_HOME='" + m_dir +
                                "/data' " + XvfbRunCommand(m_dir) + "'" + TestPath_Runner() + "' -game '" + game +
                                "' -output messages.txt > out.txt 2>&1";
    const int status = std::system(command.c_str());
    const std::string out = ReadWhole(m_dir + "/out.txt");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    EXPECT_FALSE(HasSanitizerReport(out)) << out;
    EXPECT_EQ(ReadWhole(m_dir + "/messages.txt"), "clipboard: Grüße ✓ 😀\nhas text: 1\npriority set\n") << out;
}

TEST_F(RunnerHostServicesTest, ALoweredPriorityIsTheMainThreadsNiceValue)
{
    const std::string game = PackFixture("host_services", "host_services.win");
    ASSERT_FALSE(game.empty());
    const pid_t pid = Start(game, {"-output", "messages.txt"});
    ASSERT_GT(pid, 0);
    int status = 0;
    const bool running = WaitForLine(pid, "priority set\n", &status, "messages.txt");
    const int nice = running ? NiceOf(pid) : -100;
    WriteBytes(SaveFolder("host_services") + "/stop.txt", "");
    const int exitCode = WaitForExit(pid);
    ASSERT_TRUE(running) << ReadWhole(m_dir + "/out.txt");
    EXPECT_EQ(nice, 10);
    EXPECT_EQ(exitCode, 0) << ReadWhole(m_dir + "/out.txt");
}

// Kind, name and value of each record: (1, "a", 10) and (2, "bb", the bits of 0.5) make 21 bytes.
std::string TwoCachedRequests()
{
    return std::string("\x01\x00\x00\x00" "a\x00" "\x0a\x00\x00\x00", 10) +
           std::string("\x02\x00\x00\x00" "bb\x00" "\x00\x00\x00\x3f", 11);
}

TEST_F(RunnerHostServicesTest, TheAchievementCacheKeepsItsWholeRecordsAcrossRuns)
{
    const std::string game = PackFixture("achievements", "achievements.win");
    ASSERT_FALSE(game.empty());
    const std::string cache = SaveFolder("achievements") + "/playerachievementcache.dat";
    ASSERT_EQ(TwoCachedRequests().size(), 21u);

    // A third record cut after its kind and part of its name is dropped; the two whole ones stay.
    WriteBytes(cache, TwoCachedRequests() + std::string("\x01\x00\x00\x00" "cu", 6));
    RunForMessages(game, {});
    EXPECT_EQ(ReadWhole(cache), TwoCachedRequests());
    RunForMessages(game, {});
    EXPECT_EQ(ReadWhole(cache), TwoCachedRequests());

    // Without a cache the run leaves an empty one.
    std::filesystem::remove(cache);
    RunForMessages(game, {});
    ASSERT_TRUE(std::filesystem::exists(cache));
    EXPECT_EQ(std::filesystem::file_size(cache), 0u);
}

TEST_F(RunnerHostServicesTest, AGameSwitchesToAnotherFileAndComesBackWhenThatOneEnds)
{
    // Both files in a folder whose name holds a blank; A names B by its file name.
    std::filesystem::create_directories(m_dir + "/my games");
    const std::string a = PackFixture("player_run_a", "my games/player_run_a.win");
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(PackFixture("player_run_b", "my games/player_run_b.win").empty());
    EXPECT_EQ(RunForMessages(a, {}), "A: off to B\nB: running\nA: back from B\n");
}

TEST_F(RunnerHostServicesTest, OutOfRangeGridAccessInReleaseModeReadsAndWritesNothing)
{
    const std::string game = PackFixture("release_mode", "release_mode.win");
    ASSERT_FALSE(game.empty());
    EXPECT_EQ(RunForMessages(game, {}), "release get 0\nrelease get 0\nrelease get 0\nrelease get 0\n"
                                        "release get 0\nrelease inside 7\nchecked get 0\n"
                                        "Grid 0, index out of bounds writing [2,0] - size is [2,3]\n"
                                        "checked inside 7\n");
}

}  // namespace
