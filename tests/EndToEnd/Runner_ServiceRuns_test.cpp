// Packed games of the service layer run more than once or switch games: the achievement cache
// across runs, the switch to another game file and back, and out-of-range grid access in release
// mode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EndToEnd/EndToEnd_Run.h"
#include "EndToEnd/RunnerProcessSupport.h"
#include "TestPaths.h"

namespace {

class RunnerServiceRunsTest : public RunnerRunGameTest {
protected:
    std::string SaveFolder(const char* game) const { return m_dir + "/data/" + game; }

    static void WriteBytes(const std::string& path, const std::string& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
};

// Kind, name and value of each record: (1, "a", 10) and (2, "bb", the bits of 0.5) make 21 bytes.
std::string TwoCachedRequests()
{
    return std::string("\x01\x00\x00\x00" "a\x00" "\x0a\x00\x00\x00", 10) +
           std::string("\x02\x00\x00\x00" "bb\x00" "\x00\x00\x00\x3f", 11);
}

TEST_F(RunnerServiceRunsTest, TheAchievementCacheKeepsItsWholeRecordsAcrossRuns)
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

TEST_F(RunnerServiceRunsTest, AGameSwitchesToAnotherFileAndComesBackWhenThatOneEnds)
{
    // Both files in a folder whose name holds a blank; A names B by its file name.
    std::filesystem::create_directories(m_dir + "/my games");
    const std::string a = PackFixture("player_run_a", "my games/player_run_a.win");
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(PackFixture("player_run_b", "my games/player_run_b.win").empty());
    EXPECT_EQ(RunForMessages(a, {}), "A: off to B\nB: running\nA: back from B\n");
    // Both full paths are quoted on the next cycle's command line, the running game as the return.
    const std::string folder = m_dir + "/my games";
    const std::string console = ReadWhole(m_dir + "/debug.log");
    EXPECT_NE(console.find("-game \"" + folder + "/player_run_b.win\" -exit \"" + folder + "/player_run_a.win\"\n"),
              std::string::npos)
        << console;
}

TEST_F(RunnerServiceRunsTest, OutOfRangeGridAccessInReleaseModeReadsAndWritesNothing)
{
    const std::string game = PackFixture("release_mode", "release_mode.win");
    ASSERT_FALSE(game.empty());
    EXPECT_EQ(RunForMessages(game, {}), "release get 0\nrelease get 0\nrelease get 0\nrelease get 0\n"
                                        "release get 0\nrelease inside 7\nchecked get 0\n"
                                        "Grid 0, index out of bounds writing [2,0] - size is [2,3]\n"
                                        "checked inside 7\n");
}

}  // namespace
