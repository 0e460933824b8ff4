// A packed game that writes and reads text, binary and single files through the slot builtins,
// run by the runner headless on the machine and on the tree interpreter: what it prints, what it
// left in the save folder read back from outside, the game folder byte for byte as before, and
// nothing written anywhere else.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "EndToEnd/EndToEnd_Run.h"
#include "EndToEnd/RunnerProcessSupport.h"

namespace {

class RunnerFileSlotsTest : public RunnerRunGameTest {};

TEST_F(RunnerFileSlotsTest, AGameWritesAndReadsItsFilesInTheSaveFolderOnly)
{
    const std::vector<std::string> outside = {"/tmp/cx_file_slots_outside.txt", "/tmp/cx_file_slots_up.txt"};
    std::vector<bool> outsideBefore;
    for (const std::string& path : outside)
        outsideBefore.push_back(std::filesystem::exists(path));

    for (const CodePathRun& run : kCodePathRuns) {
        SCOPED_TRACE(run.name);
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir + "/game");
        const std::string game = PackFixture("file_slots", "game/file_slots.win", run.packing);
        ASSERT_FALSE(game.empty());
        {
            std::ofstream shipped(m_dir + "/game/shipped.txt", std::ios::binary);
            shipped << "shipped\r\n";
        }
        const std::map<std::string, std::string> gameBefore = FilesBelow(m_dir + "/game");

        std::vector<std::string> arguments = {"-output", "messages.txt", "-noerrors"};
        arguments.insert(arguments.end(), run.switches.begin(), run.switches.end());
        const pid_t pid = Start(game, arguments);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(WaitForExit(pid), 0);
        const std::string out = ReadWhole(m_dir + "/out.txt");
        EXPECT_FALSE(HasSanitizerReport(out)) << out;

        const std::string messages = ReadWhole(m_dir + "/messages.txt");
        size_t at = 0;
        for (const char* line : {"text: first line, eoln 1\n", "reals: 42 + 2.50 = 44.50\n", "last: last, eof 1\n",
                                 "from string: alpha/beta/gamma\n", "append: shipped then appended\n",
                                 "bytes: 0 255 0 65\n", "single: [score    1.5000]\n",
                                 "refused: -1-1-1-1-1-1-1\n", "slots: 1 to 31\n",
                                 "Cannot open another file (maximum exceeded).", "32nd: -1\n", "done\n"}) {
            const size_t found = messages.find(line, at);
            EXPECT_NE(found, std::string::npos) << line << " after " << at << " in\n" << messages;
            if (found != std::string::npos)
                at = found;
        }
        EXPECT_EQ(Count(messages, "Cannot open another file"), 1u) << messages;
        EXPECT_EQ(Count(messages, "ERROR!!!"), 1u) << messages;

        // What the game wrote, read from outside.
        const std::string save = m_dir + "/data/file_slots";
        EXPECT_EQ(ReadWhole(save + "/notes/text.txt"), "first line\n42 2.5 \nlast");
        EXPECT_EQ(ReadWhole(save + "/shipped.txt"), "shipped\r\nappended\n");
        EXPECT_EQ(ReadWhole(save + "/bytes.bin"), std::string("\x00\xFF\x00\x41", 4));
        EXPECT_EQ(ReadWhole(save + "/single.txt"), "score    1.5000\n");
        EXPECT_EQ(ReadWhole(save + "/left.txt"), "left open");
        for (int k = 0; k < 31; ++k)
            EXPECT_TRUE(std::filesystem::is_regular_file(save + "/many/" + std::to_string(k) + ".bin")) << k;
        EXPECT_FALSE(std::filesystem::exists(save + "/many/31.bin"));

        // The game folder as it was; beside it only the runner's own output and the data home.
        EXPECT_EQ(FilesBelow(m_dir + "/game"), gameBefore);
        for (const auto& entry : std::filesystem::directory_iterator(m_dir)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "game" || name == "data" || name == "out.txt" || name == "messages.txt" ||
                        name == "debug.log")
                << name;
        }
        for (const auto& entry : std::filesystem::directory_iterator(m_dir + "/data"))
            EXPECT_EQ(entry.path().filename().string(), "file_slots");
    }
    for (size_t i = 0; i < outside.size(); ++i) {
        if (!outsideBefore[i]) {
            EXPECT_FALSE(std::filesystem::exists(outside[i])) << outside[i];
        }
    }
}

}  // namespace
