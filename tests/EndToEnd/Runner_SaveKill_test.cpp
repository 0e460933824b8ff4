// A runner killed while it saves: what is left in the save folder is a saved game that loads, or
// the earlier file whole.
#include "EndToEnd/RunnerProcessSupport.h"
#include "LoadSave/LoadSaveTestAreas.h"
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

// A game that writes a text file (file_text_open_write) and a binary file (file_bin_open mode 1)
// over earlier saves and keeps them open: killed with SIGKILL once it said so, it leaves both
// earlier files whole; one that ends with game_end instead leaves what it wrote, and removes the
// temporary files the killed runner left.
TEST_F(RunnerRunGameTest, ARunnerKilledWithItsSaveOpenKeepsTheEarlierSave)
{
    const std::string game = PackFixture("savekeep", "savekeep.win");
    ASSERT_FALSE(game.empty());
    const std::string folder = m_dir + "/data/savekeep/";
    const std::string earlierText = "the first save, in text!!";
    const std::string earlierBytes(100, 'E');
    std::string written;
    for (int i = 0; i < 100; ++i)
        written += static_cast<char>('0' + i % 10);
    CLoadSaveTestAreas::Put(folder + "save.txt", earlierText);
    CLoadSaveTestAreas::Put(folder + "save.bin", earlierBytes);

    const pid_t killed = Start(game, {"-output", "messages.txt"});
    ASSERT_GT(killed, 0);
    int status = 0;
    const bool open = WaitForLine(killed, "saves open", &status, "messages.txt");
    kill(killed, SIGKILL);
    EXPECT_EQ(WaitForExit(killed), 128 + SIGKILL);
    ASSERT_TRUE(open) << ReadWhole(m_dir + "/out.txt");
    EXPECT_EQ(ReadWhole(folder + "save.txt"), earlierText);
    EXPECT_EQ(ReadWhole(folder + "save.bin"), earlierBytes);

    CLoadSaveTestAreas::Put(folder + "end.now", "");
    const pid_t ending = Start(game, {"-output", "messages.txt"});
    ASSERT_GT(ending, 0);
    EXPECT_EQ(WaitForExit(ending), 0);
    EXPECT_NE(ReadWhole(m_dir + "/messages.txt").find("saves ending"), std::string::npos) << ReadWhole(m_dir + "/out.txt");
    EXPECT_EQ(ReadWhole(folder + "save.txt"), "the second save, in text");
    EXPECT_EQ(ReadWhole(folder + "save.bin"), written);
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_NE(entry.path().filename().string().rfind(".cx-write-", 0), 0u) << entry.path();
}

}  // namespace
