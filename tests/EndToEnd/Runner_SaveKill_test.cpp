// A runner killed while it saves: what is left in the save folder is a saved game that loads.
#include "EndToEnd/RunnerProcessSupport.h"
#include "Run/RunSaveSumLine.h"

namespace {

// A game that saves a 1.5 MB saved game ten times a step, killed with SIGKILL at several moments,
// each run over the saves of the run before: while the checksum file lists two saved games (the
// new one is being written and renamed into place), and at times after its first saves. Each time
// the save folder holds a whole saved game beside a checksum file that lists it.
TEST_F(RunnerRunGameTest, ARunnerKilledWhileItSavesLeavesASavedGameItsChecksumFileLists)
{
    const std::string game = PackFixture("savekill", "savekill.win");
    ASSERT_FALSE(game.empty());
    const std::string folder = m_dir + "/data/savekill/";
    // 0: as soon as the checksum file lists two saved games; else milliseconds after the first saves.
    for (const int moment : {0, 0, 40, 130}) {
        SCOPED_TRACE(moment);
        std::filesystem::remove(m_dir + "/messages.txt");
        const pid_t pid = Start(game, {"-output", "messages.txt"});
        ASSERT_GT(pid, 0);
        int status = 0;
        const bool saving = WaitForLine(pid, "saving", &status, "messages.txt");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (moment == 0 && Count(ReadWhole(folder + "slot.sav.sum"), "\n") != 2 &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        std::this_thread::sleep_for(std::chrono::milliseconds(moment));
        kill(pid, SIGKILL);
        EXPECT_EQ(WaitForExit(pid), 128 + SIGKILL);
        ASSERT_TRUE(saving) << ReadWhole(m_dir + "/out.txt");

        const std::string saved = ReadWhole(folder + "slot.sav");
        const std::string sums = ReadWhole(folder + "slot.sav.sum");
        ASSERT_GT(saved.size(), 1000000u);
        EXPECT_NE(("\n" + sums).find("\n" + RunSaveSumLine(saved)), std::string::npos) << sums;
    }
}

}  // namespace
