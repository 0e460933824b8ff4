// What the runner prints where: the standard output carries only the game's own messages, the
// start-up and diagnostic lines go to the debug log (debug.log in the save folder, or the standard
// error with "-verbose"), and no line shows a memory address.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "EndToEnd/EndToEnd_Run.h"
#include "EndToEnd/PackedChunks.h"
#include "TestPaths.h"

namespace {

class RunnerQuietOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/runner_quiet_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        const std::string pack = ShellQuote(TestPath_Packgame()) + " " +
                                 ShellQuote(std::string(TestPath_Fixtures()) + "/quiet") + " -o " +
                                 ShellQuote(m_dir + "/quiet.win");
        ASSERT_EQ(RunCommand(pack).exitCode, 0);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Runs the runner on the fixture headless with `options`; its standard output and error in
    // out.txt and err.txt of the test folder, the save folder under data/.
    int Run(const std::string& options)
    {
        // In parentheses: RunCommand joins the standard error of the whole line to its output.
        const std::string command = "cd " + ShellQuote(m_dir) + " && (XDG_DATA_HOME=" + ShellQuote(m_dir + "/data") +
                                    " TMPDIR=" + ShellQuote(m_dir) +
                                    " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null "
                                    "ASAN_OPTIONS=detect_leaks=0 " +
                                    ShellQuote(TestPath_Runner()) + " -game quiet.win " + options +
                                    " >out.txt 2>err.txt)";
        return RunCommand(command).exitCode;
    }
    std::string Out() { return ReadText(m_dir + "/out.txt"); }
    std::string Err() { return ReadText(m_dir + "/err.txt"); }
    std::string DebugLog() { return ReadText(m_dir + "/data/quiet/debug.log"); }

    std::string m_dir;
};

// Something that reads as a memory address: "0x" and eight or more hex digits.
bool HoldsAddress(const std::string& text)
{
    static const std::regex address("0[xX][0-9a-fA-F]{8,}");
    return std::regex_search(text, address);
}

TEST_F(RunnerQuietOutputTest, StandardOutputHoldsOnlyTheGamesMessages)
{
    ASSERT_EQ(Run(""), 0) << Out() << Err();
    EXPECT_EQ(Out(), "hello\nbye 2\n");
    EXPECT_FALSE(HasSanitizerReport(Err())) << Err();
    // The start-up steps are in the debug log, from the first line on.
    const std::string log = DebugLog();
    for (const char* line : {"Get Resolution\n", "Create Window\n", "LoadGameData()\n", "StartGame() - DONE\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    EXPECT_EQ(log.find("hello"), std::string::npos) << log;
    EXPECT_EQ(Err().find("Create Window"), std::string::npos) << Err();
}

TEST_F(RunnerQuietOutputTest, VerboseSendsTheDebugLogToStandardError)
{
    ASSERT_EQ(Run("-verbose"), 0) << Out() << Err();
    EXPECT_EQ(Out(), "hello\nbye 2\n");
    for (const char* line : {"Get Resolution\n", "Create Window\n", "StartGame() - DONE\n"})
        EXPECT_NE(Err().find(line), std::string::npos) << line << "\n" << Err();
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/data/quiet/debug.log"));
}

// The debug console's log file ("-debugoutput") holds the same lines as the debug log, word for
// word, and no output shows an address.
TEST_F(RunnerQuietOutputTest, DebugLogMatchesTheDebugConsoleAndShowsNoAddress)
{
    ASSERT_EQ(Run("-debugoutput console.log -output messages.txt"), 0) << Out() << Err();
    const std::string log = DebugLog();
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(log, ReadText(m_dir + "/console.log"));
    EXPECT_EQ(ReadText(m_dir + "/messages.txt"), "hello\nbye 2\n");
    for (const std::string& text : {Out(), Err(), log})
        EXPECT_FALSE(HoldsAddress(text)) << text;
}

// A run that ends before the save folder is known still says why, on the standard error.
TEST_F(RunnerQuietOutputTest, ARunWithoutAGameExplainsOnStandardError)
{
    EXPECT_NE(Run("-game missing.win"), 0);
    EXPECT_EQ(Out(), "");
    EXPECT_NE(Err().find("FAILED to load File"), std::string::npos) << Err();
}

// A game that is not a data file, or one that cannot be read, ends the run with exit code 1 and its
// reason on the standard error, before any save folder is made: the lines used to go to a
// debug.log in a save folder named "_" (or the game's, for damage past the header), and the
// terminal showed nothing. A file that cannot be read, is empty, is no plain file or is too large
// used to say only "FAILED to load File"; damage met in the code's fix-ups only that the chunk or
// the game could not be read; an unknown function name only "Unable to find function"; and a
// constant name that is no name was met after the load, with the save folder made.
TEST_F(RunnerQuietOutputTest, AGameThatIsNoDataFileExplainsOnStandardErrorAndMakesNoSaveFolder)
{
    const std::string packed = ReadText(m_dir + "/quiet.win");
    ASSERT_GT(packed.size(), 200u);
    std::string damaged = packed;
    uint32_t size = 0;
    const size_t objects = PackedChunk(damaged, "OBJT", &size);
    ASSERT_NE(objects, 0u);
    SetPackedWord(damaged, objects + 4, 0xFFFFFFFFu);  // the first object's entry lies outside the file
    // The function records are game_end, then show_debug_message with its two calls.
    const size_t functions = PackedChunk(packed, "FUNC", &size);
    ASSERT_NE(functions, 0u);
    ASSERT_EQ(PackedWord(packed, functions + 12 + 4), 2u);
    std::string unknownFunction = packed;
    unknownFunction[PackedWord(packed, functions)] = 'X';  // game_end becomes Xame_end
    std::string backwardCall = packed;  // the distance from the first call to the second turns negative
    backwardCall[PackedWord(packed, functions + 12 + 8) + 7] ^= '\x80';
    // The one variable record (frames) has several uses; its 29-bit distances are signed.
    const size_t variables = PackedChunk(packed, "VARI", &size);
    ASSERT_NE(variables, 0u);
    ASSERT_GT(PackedWord(packed, variables + 4), 1u);
    std::string backwardUse = packed;
    backwardUse[PackedWord(packed, variables + 8) + 7] ^= '\x10';
    const std::string scriptedPack = ShellQuote(TestPath_Packgame()) + " " +
                                     ShellQuote(std::string(TestPath_Fixtures()) + "/scripted") + " -o " +
                                     ShellQuote(m_dir + "/scripted.win");
    ASSERT_EQ(RunCommand(scriptedPack).exitCode, 0);
    std::string badConstant = ReadText(m_dir + "/scripted.win");
    const size_t options = PackedChunk(badConstant, "OPTN", &size);
    ASSERT_GT(size, 148u);
    badConstant[PackedWord(badConstant, options + 144)] = '-';  // the constant STEP becomes -TEP
    const std::string fixture = std::string(TestPath_Fixtures()) + "/quiet";
    const std::string packHint = "pack the game folder into a data file first with packgame (packgame ";
    const std::string notLoaded = "FAILED to load File";
    const std::string notDevice = " is not a plain file but a character device\n";

    // How the game file of a case comes to be: its bytes written, as it is (a folder, a device, a
    // missing file), a fifo, or a sparse file of 3 GiB.
    enum class Made { Bytes, AsItIs, Fifo, Huge };
    const struct {
        const char* name;
        Made made;
        std::string bytes;
        std::string given;  // the game as named on the command line
        std::vector<std::string> lines;
    } cases[] = {
        {"game.json", Made::Bytes, ReadText(fixture + "/game.json"), "game.json",
         {"Bad game data: the file does not start with FORM", packHint}},
        {"folder", Made::AsItIs, "", fixture, {fixture + " is not a plain file but a folder\n", fixture + " is a folder", packHint}},
        {"cut short", Made::Bytes, packed.substr(0, packed.size() / 2), "cut.win", {"Bad game data: the size field"}},
        {"cut to 100 bytes", Made::Bytes, packed.substr(0, 100), "cut.win", {"Bad game data: the size field"}},
        {"FORM alone", Made::Bytes, "FORM", "form.win", {"Bad game data: 4 bytes are too few for a container"}},
        {"damaged entry", Made::Bytes, damaged, "damaged.win", {"Bad game data in chunk OBJT, entry 0: "}},
        {"empty", Made::Bytes, "", "empty.win", {"Bad game data: the file is empty\n", notLoaded}},
        {"missing", Made::AsItIs, "", "missing.win",
         {"missing.win cannot be read: No such file or directory\n", notLoaded}},
        {"/dev/zero", Made::AsItIs, "", "/dev/zero", {"Bad game data: /dev/zero" + notDevice, notLoaded}},
        {"/dev/null", Made::AsItIs, "", "/dev/null", {"Bad game data: /dev/null" + notDevice, notLoaded}},
        {"fifo", Made::Fifo, "", "fifo.win", {"fifo.win is not a plain file but a fifo\n", notLoaded}},
        {"3 GiB", Made::Huge, "", "huge.win",
         {"Bad game data: the file is 3221225472 bytes, more than the 2147483631 bytes a data file can hold\n",
          notLoaded}},
        {"unknown function", Made::Bytes, unknownFunction, "function.win",
         {"Error on load\nUnable to find function Xame_end\n",
          "Bad game data in chunk FUNC, entry 0: Xame_end names no builtin, script or extension function\n",
          "Chunk FUNC could not be read\n", "Failed to load the game\n"}},
        {"call chain leaving the file", Made::Bytes, backwardCall, "chain.win",
         {"Bad game data in chunk FUNC, entry 1: use 1 at -", "Chunk FUNC could not be read\n",
          "Failed to load the game\n"}},
        {"variable chain leaving the file", Made::Bytes, backwardUse, "chain.win",
         {"Bad game data in chunk VARI, entry 0: use 1 at -", "Failed to load the game\n"}},
        {"constant name", Made::Bytes, badConstant, "constant.win",
         {"Bad game data in chunk OPTN, entry 0: the constant name -TEP is not a name", "Failed to load the game\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_dir + "/" + c.given;
        if (c.made == Made::Bytes)
            std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        if (c.made == Made::Fifo)
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        if (c.made == Made::Huge) {
            std::ofstream(path, std::ios::binary | std::ios::trunc).close();
            std::filesystem::resize_file(path, uint64_t{3} << 30);
        }
        EXPECT_EQ(Run("-game " + ShellQuote(c.given)), 1) << Err();
        EXPECT_EQ(Out(), "");
        for (const std::string& line : c.lines)
            EXPECT_NE(Err().find(line), std::string::npos) << line << "\n" << Err();
        EXPECT_FALSE(HasSanitizerReport(Err())) << Err();
        EXPECT_FALSE(std::filesystem::exists(m_dir + "/data")) << Err();
        std::filesystem::remove_all(m_dir + "/data");
        if (c.made != Made::AsItIs)
            std::filesystem::remove(path);
    }
}

// A game started by another (player_run) that cannot be read says why on the standard error too,
// though the debug log is the first game's file by then; a missing one used to say nothing there.
TEST_F(RunnerQuietOutputTest, AGameStartedByAnotherThatIsNoDataFileExplainsOnStandardError)
{
    const std::string pack = ShellQuote(TestPath_Packgame()) + " " +
                             ShellQuote(std::string(TestPath_Fixtures()) + "/player_run_a") + " -o " +
                             ShellQuote(m_dir + "/player_run_a.win");
    ASSERT_EQ(RunCommand(pack).exitCode, 0);
    const struct {
        const char* name;
        const char* bytes;  // nullptr: no file
        const char* line;
    } cases[] = {
        {"FORM alone", "FORM", "Bad game data: 4 bytes are too few for a container\n"},
        {"missing", nullptr, "player_run_b.win cannot be read: No such file or directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(m_dir + "/data");  // game A's mark that it went to B
        std::filesystem::remove(m_dir + "/player_run_b.win");
        if (c.bytes != nullptr)
            std::ofstream(m_dir + "/player_run_b.win", std::ios::binary) << c.bytes;
        EXPECT_EQ(Run("-game player_run_a.win"), 1) << Err();
        EXPECT_EQ(Out(), "A: off to B\n");
        EXPECT_NE(Err().find(c.line), std::string::npos) << Err();
        EXPECT_NE(ReadText(m_dir + "/data/player_run_a/debug.log").find(c.line), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(m_dir + "/data/_"));
    }
}

// A file the runner cannot open for an option is named on the standard error with the system's
// reason and what happens instead, once, and the game runs on as it would without the option: each
// used to leave at most a line in debug.log (-playback played on live input with exit code 0).
TEST_F(RunnerQuietOutputTest, AnOptionsFileThatCannotBeOpenedIsNamedOnStandardError)
{
    const std::string cannot = ": the file cannot be opened: No such file or directory; ";
    const struct {
        const char* options;
        std::string line;
    } cases[] = {
        {"-output missing/x.txt", "-output missing/x.txt" + cannot + "the output console's lines are not written to it\n"},
        {"-debugoutput missing/x.txt",
         "-debugoutput missing/x.txt" + cannot + "the debug console's lines are not written to it\n"},
        {"-record missing/x.rec", "-record missing/x.rec" + cannot + "nothing is recorded\n"},
        {"-playback nosuch.rec", "-playback nosuch.rec" + cannot + "the input stays live\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        EXPECT_EQ(Run(c.options), 0) << Err();
        EXPECT_EQ(Out(), "hello\nbye 2\n");
        EXPECT_NE(Err().find(c.line), std::string::npos) << Err();
        EXPECT_EQ(Err().find(c.line), Err().rfind(c.line)) << Err();
        EXPECT_FALSE(HasSanitizerReport(Err())) << Err();
        EXPECT_FALSE(std::filesystem::exists(m_dir + "/missing"));
    }
}

}  // namespace
