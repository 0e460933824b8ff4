// A packed game works on files and folders, searches, reads attributes, takes names apart and
// starts programs, on the machine and on the tree interpreter; the test reads back from outside what it wrote into its save folder, and checks
// that the game folder and everything outside the save folder stayed as they were.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "EndToEnd/RunnerProcessSupport.h"
#include "Function/FileSystemTestSupport.h"

namespace {

// Runs one packed game once for each entry of kCodePathRuns and compares its printed answers, its
// save folder and the rest of the test folder with fixed expectations. Each pass rebuilds the game
// folder, fills it through PutGameFolder and only then takes the snapshots, so a difference found
// afterwards comes from the run itself. The save folder is left out of the outside snapshot
// because the game is meant to write there; its files are checked one by one instead.
class RunnerFileSystemTest : public RunnerRunGameTest {
protected:
    // The game folder beside the data file: files to read and copy, a search folder with a
    // read-only file, a folder, a link and a pipe.
    void PutGameFolder()
    {
        const std::string game = m_dir + "/game/";
        CLoadSaveTestAreas::Put(game + "game_only.txt", "game only\n");
        CLoadSaveTestAreas::Put(game + "shared.txt", "game shared\n");
        CLoadSaveTestAreas::Put(game + "levels/one.lvl", "1");
        CLoadSaveTestAreas::Put(game + "search/a.txt", "game a");
        CLoadSaveTestAreas::Put(game + "search/b.txt", "game b");
        // Takes away the owner's write bit alone, after the file has been written; "find
        // read-only: a.txt," depends on it.
        std::filesystem::permissions(game + "search/a.txt", std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
        std::filesystem::create_directories(game + "search/z");
        // The target is relative to the link's own folder, so it leads to search/a.txt.
        std::filesystem::create_symlink("a.txt", game + "search/link");
        // mkfifo fails on an existing path, so the game folder must be fresh on every pass.
        ASSERT_EQ(mkfifo((game + "search/pipe").c_str(), 0644), 0);
    }

    // Everything in the test folder but the save folder and the runner's own logs.
    std::map<std::string, std::string> OutsideSaveFolder() const
    {
        auto tree = FileSystemTree(m_dir, m_dir + "/data/file_system");
        // The logs change with each run and would spoil the comparison; erasing a name that is not
        // in the map does nothing.
        for (const char* log : {"out.txt", "debug.log", "messages.txt"})
            tree.erase(log);
        return tree;
    }
};

TEST_F(RunnerFileSystemTest, FilesFoldersSearchNamesAndProgramsStayInTheSaveFolder)
{
    // Exists before the first snapshot, so that its creation by the run cannot count as a change
    // outside the save folder.
    std::filesystem::create_directories(m_dir + "/data");
    m_environment = {{"TZ", "UTC"}, {"LC_ALL", "C"}};
    const char* escapes[] = {"/tmp/fs_escape_rel.txt", "/tmp/fs_escape_bs.txt", "/tmp/fs_escape_abs.txt",
                             "/tmp/fs_escape_deep.txt"};
    // Clears leftovers of earlier runs, so a file found later was made during this test.
    for (const char* escape : escapes)
        std::filesystem::remove(escape);
    const std::string save = m_dir + "/data/file_system/";
    std::string hostile;
    // Gives "hostile 0 -1000" to "hostile 6 -1000", the tail of the expected messages.
    for (int i = 0; i < 7; ++i)
        hostile += "hostile " + std::to_string(i) + " -1000\n";

    for (const CodePathRun& path : kCodePathRuns) {
        SCOPED_TRACE(path.name);
        std::filesystem::remove_all(m_dir + "/game");
        std::filesystem::remove_all(save);
        // Without this, a run that wrote nothing could pass on the previous pass's messages.
        std::filesystem::remove(m_dir + "/messages.txt");
        std::filesystem::create_directories(m_dir + "/game");
        // Packed before the snapshots, so the data file itself is also checked for changes.
        const std::string file = PackFixture("file_system", "game/file_system.win", path.packing);
        ASSERT_FALSE(file.empty());
        PutGameFolder();
        const auto gameBefore = FileSystemTree(m_dir + "/game");
        const auto outsideBefore = OutsideSaveFolder();

        const std::string messages = RunForMessages(file, path.switches);
        // Compared as a whole, so a missing, extra or reordered line fails. Searches join both
        // folders: .h.txt and sub are not among the files put in the game folder, a.txt and z are,
        // and b.txt is listed once.
        EXPECT_EQ(messages, "exists game_only 1\n"
                            "delete game_only 0\n"
                            "rename game_only 0\n"
                            "copy game_only 0\n"
                            "copy missing -1\n"
                            "exists never 0\n"
                            "dir saves/slot1 1\n"
                            "dir levels 1\n"
                            "dir none 0\n"
                            "rename a 1\n"
                            "rename onto c 0\n"
                            "delete gone 10\n"
                            "delete game path 0\n"
                            "b.txt|saves/slot1|C:\\games|C:|.gz\n"
                            "save.bak|name.bak|dir.v2/save.bak||\n"
                            "find all: .h.txt,b.txt,a.txt,link,pipe,\n"
                            "find dirs: .h.txt,b.txt,sub,a.txt,link,pipe,z,\n"
                            "find hidden: .h.txt,\n"
                            "find read-only: a.txt,\n"
                            "find system: link,pipe,\n"
                            "find case: \n"
                            "next after close: []\n"
                            "attributes 2 16 0 1 16 4 0\n"
                            "wait 0 1\n"
                            "no wait 0 1\n"
                            "touch 0 1\n"
                            "missing program -1\n" +
                                hostile);
        // These two reports are looked for in the console output, since the exact comparison above
        // leaves no room for them in messages.txt.
        const std::string out = ReadWhole(m_dir + "/out.txt");
        EXPECT_NE(out.find("Cannot execute no-such-program-cx\n"), std::string::npos) << out;
        EXPECT_NE(out.find("Unable to open source file missing.txt\n"), std::string::npos) << out;

        EXPECT_EQ(ReadWhole(save + "copied/game_only.txt"), "game only\n");
        // The save folder's copy now differs from the game folder's shared.txt, which must still
        // read "game shared".
        EXPECT_EQ(ReadWhole(save + "shared.txt"), "game only\n");
        // The refused "rename onto c 0" leaves both b.txt and c.txt in place.
        EXPECT_EQ(ReadWhole(save + "saves/slot1/b.txt"), "game shared\n");
        EXPECT_EQ(ReadWhole(save + "saves/slot1/c.txt"), "game shared\n");
        EXPECT_TRUE(std::filesystem::exists(save + "made by; touch.txt"));
        // "made" and "by;" would appear if the name "made by; touch.txt" were split at its blanks.
        for (const char* absent : {"saves/slot1/a.txt", "gone.txt", "never.txt", "renamed.txt", "made", "by;"})
            EXPECT_FALSE(std::filesystem::exists(save + absent)) << absent;

        EXPECT_EQ(FileSystemTree(m_dir + "/game"), gameBefore);
        EXPECT_EQ(OutsideSaveFolder(), outsideBefore);
        for (const char* escape : escapes)
            EXPECT_FALSE(std::filesystem::exists(escape)) << escape;
    }
}

}  // namespace
