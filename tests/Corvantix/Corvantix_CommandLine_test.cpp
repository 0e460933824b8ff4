/*
 * Drives the command line from raw text to settings: the tokenizer, the joining of argv into one
 * bounded buffer, the parser, and the line built for a restart with another game. Words reach the
 * parser through that buffer, so quoting and the length limits decide what it sees. Settings, game
 * path, buffer and restart flag are shared by the whole process, hence the Reset() around each
 * test and between the rows of the tables. What the parser leaves out is read back as unknown
 * words and notes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Corvantix/Corvantix_CommandLine.h"
#include "Base/Base_CommandLineOptions.h"
#include "Code/Code_Compiled.h"
#include "TestPaths.h"

namespace {

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset()
    {
        Runner_SetGameFilePath(nullptr);
        Runner_ClearRestartFlag();
        CommandLine_FreeOptions();
    }

    // CommandLine_NextToken leaves its token in a shared place and answers where to go on, so each
    // token is copied before the next call. Empty tokens are dropped: trailing blanks, a bare pair
    // of quotes and a refused token all add nothing to the list.
    static std::vector<std::string> Tokens(const std::string& line)
    {
        std::vector<std::string> tokens;
        const char* position = line.c_str();
        while (*position != '\0') {
            position = CommandLine_NextToken(position);
            if (CommandLine_Token()[0] != '\0')
                tokens.emplace_back(CommandLine_Token());
        }
        return tokens;
    }
};

TEST_F(CommandLineTest, TokenizerSplitsOnBlanksAndControlBytesAndHonoursQuotes)
{
    struct Case {
        std::string line;
        std::vector<std::string> tokens;
    };
    // Quotes switch the splitting at blanks off and on without ending the word, and are not kept:
    // a"b c"d e gives "ab cd" and then "e".
    const Case cases[] = {
        {"-game data.win", {"-game", "data.win"}},
        {"  \t-a\n-b  ", {"-a", "-b"}},
        {"-game \"/my games/a b.win\"", {"-game", "/my games/a b.win"}},
        {"ab\"cd\"ef", {"abcdef"}},
        {"a\"b c\"d e", {"ab cd", "e"}},
        // Bytes from 0x80 up belong to tokens: UTF-8 paths stay whole.
        {"-game /home/j\xC3\xBCrgen/sp\xC3\xA9l.win", {"-game", "/home/j\xC3\xBCrgen/sp\xC3\xA9l.win"}},
        {"", {}},
        {"\"\"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tokens(c.line), c.tokens) << c.line;
}

TEST_F(CommandLineTest, TokenLongerThanTheTokenBufferIsRefusedAndParsingGoesOn)
{
    // COMMAND_TOKEN_SIZE counts the terminator, so a word of exactly that many bytes is one too
    // long, and one byte less is the longest that fits.
    const std::string longToken(COMMAND_TOKEN_SIZE, 'x');
    EXPECT_EQ(Tokens("-a " + longToken + " -b"), (std::vector<std::string>{"-a", "-b"}));

    const std::string fits(COMMAND_TOKEN_SIZE - 1, 'y');
    EXPECT_EQ(Tokens(fits), std::vector<std::string>{fits});
}

TEST_F(CommandLineTest, BufferKeepsAtMost8191BytesAndTheFullCopy)
{
    const std::string line(COMMAND_LINE_SIZE + 100, 'z');
    CommandLine_Set(line.c_str());
    const std::string kept = CommandLine_Buffer();
    EXPECT_EQ(kept.size(), COMMAND_LINE_SIZE - 1);
    EXPECT_EQ(CommandLine_Buffer()[COMMAND_LINE_SIZE - 1], '\0');
}

// Words of "-trace" and "-ext" whose joined line (one blank between words) is `bytes` long.
std::vector<std::string> FillerWords(size_t bytes)
{
    // With t words "-trace" and e words "-ext" the joined line has 7t + 5e - 1 bytes, so the loop
    // looks for the e that leaves a multiple of 7. For 8191 bytes that is e = 6: 8192 - 30 = 8162
    // = 7 * 1166. The arithmetic is unsigned and would wrap for a very small length, so a fill of
    // 0 must not come here.
    size_t exts = 0;
    while ((bytes + 1 - 5 * exts) % 7 != 0)
        ++exts;
    std::vector<std::string> words((bytes + 1 - 5 * exts) / 7, "-trace");
    words.insert(words.end(), exts, "-ext");
    return words;
}

// The process's words joined into the buffer and parsed as the program entry does: what a cut of
// the line or a word too long loses is said, the word the cut splits is not taken for another, and
// what the user typed is shown escaped.
TEST_F(CommandLineTest, WordsLostToTheLimitsAreNamedAndNoneIsMisread)
{
    constexpr size_t kLine = COMMAND_LINE_SIZE - 1;
    const std::string savedLine = CommandLine_Buffer();
    const std::string escapeShown = "-\\x1b[2J\\x1b[31mred";
    const std::string longWord(COMMAND_TOKEN_SIZE, 'w');
    // A long word is shown by its first 200 bytes and its full length.
    const std::string longShown = std::string(200, 'w') + "... (4096 bytes in all)";
    const std::string tooLong = " ignored: longer than the 4095 bytes a command-line word may have";
    // Builds the expected note. The word number counts from 1 without the program name, and
    // "after" is how many whole words follow the first one lost.
    const auto cut = [](size_t lineBytes, size_t word, const std::string& shown, size_t after) {
        return "the command line (" + std::to_string(lineBytes) +
               " bytes) is cut at 8191 bytes, the most it may have: word " + std::to_string(word) + ", '" + shown +
               "', " + (after == 0 ? "is ignored" : "and the " + std::to_string(after) + " after it are ignored");
    };
    // The fill places the cut exactly. With kLine - 9 bytes of filler and a blank, 8 bytes remain:
    // "-noaudio" just fits and counts, while "-noaudioXYZ" would be cut to that very option and
    // must not switch the sound off. The line lengths add the blanks: "-game g.win" after a full
    // line makes 1 + 5 + 1 + 5 = 12 more bytes.
    const struct {
        const char* name;
        size_t fill;                     // bytes of filler words first
        std::vector<std::string> words;  // after the filler
        const char* game;                // nullptr: none chosen
        int audioOff;
        std::vector<std::string> notes;
    } cases[] = {
        {"-game after 8 KB", kLine, {"-game", "g.win"}, nullptr, 0,
         {cut(kLine + 12, FillerWords(kLine).size() + 1, "-game", 1)}},
        {"a word the cut splits", kLine - 5, {"--same"}, nullptr, 0,
         {cut(kLine + 2, FillerWords(kLine - 5).size() + 1, "--same", 0)}},
        {"a word the cut splits into an option", kLine - 9, {"-noaudioXYZ"}, nullptr, 0,
         {cut(kLine + 3, FillerWords(kLine - 9).size() + 1, "-noaudioXYZ", 0)}},
        {"a word that ends the longest line", kLine - 9, {"-noaudio"}, nullptr, 1, {}},
        {"one word longer than the line", 0, {std::string(10000, 'q')}, nullptr, 0,
         {cut(10000, 1, std::string(200, 'q') + "... (10000 bytes in all)", 0)}},
        {"a word too long", 0, {"-game", "g.win", longWord, "-noaudio"}, "g.win", 1,
         {"word '" + longShown + "'" + tooLong}},
        {"a value too long", 0, {"-game", longWord}, "", 0, {"value of -game '" + longShown + "'" + tooLong}},
        {"control characters", 0, {"-game", "g.win", "-\x1b[2J\x1b[31mred", "a\r\nb"}, "g.win", 0,
         {"unknown option '" + escapeShown + "' ignored", "unknown option 'a\\x0d\\x0ab' ignored"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        std::vector<std::string> words = {"runner"};
        if (c.fill > 0) {
            const std::vector<std::string> filler = FillerWords(c.fill);
            words.insert(words.end(), filler.begin(), filler.end());
        }
        words.insert(words.end(), c.words.begin(), c.words.end());
        // The pointers lead into the strings of words, so they are taken only once that vector has
        // stopped growing.
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        CommandLine_SetFromArgs(static_cast<int>(argv.size()), argv.data());
        ParseCommandLine(CommandLine_Buffer());
        // No game chosen (null) and a game whose value was refused (an empty string) are different
        // results, so null gets its own check.
        if (c.game == nullptr)
            EXPECT_EQ(g_GameFilePath, nullptr);
        else
            EXPECT_STREQ(g_GameFilePath, c.game);
        EXPECT_EQ(g_Options.audioOff, c.audioOff);
        EXPECT_EQ(CommandLine_IgnoredNotes(), c.notes);
    }
    // The buffer belongs to the whole process, so the line found at the start is put back.
    CommandLine_Set(savedLine.c_str());
}

TEST_F(CommandLineTest, ArgumentsWithBlanksAreQuotedWhenJoined)
{
    char program[] = "runner";
    char game[] = "-game";
    char path[] = "/tmp/my game.win";
    char empty[] = "";
    // The program name is left out of the joined line. The empty argument is written as a pair of
    // quotes, so that it keeps its place as a word.
    char* argv[] = {program, game, path, empty};
    CommandLine_SetFromArgs(4, argv);
    EXPECT_STREQ(CommandLine_Buffer(), "-game \"/tmp/my game.win\" \"\"");
    ParseCommandLine(CommandLine_Buffer());
    ASSERT_NE(g_GameFilePath, nullptr);
    EXPECT_STREQ(g_GameFilePath, "/tmp/my game.win");
}

TEST_F(CommandLineTest, OptionsSetTheirSettings)
{
    ParseCommandLine("-trace -ext -noerrors -oldexec -noaudio -inawindow -steam -software -intel "
                     "-audiodebug -vanillaGFX -exit e.win -dir /d -output out.log -debugoutput dbg.log");
    // Most options set their setting to 1, but -noerrors and -oldexec clear showErrors and
    // useBytecode, and -intel sets both Intel workarounds.
    const CommandLineOptions& o = g_Options;
    EXPECT_EQ(o.trace, 1);
    EXPECT_EQ(o.extensionsOff, 1);
    EXPECT_EQ(o.showErrors, 0);
    EXPECT_EQ(o.useBytecode, 0);
    EXPECT_EQ(o.audioOff, 1);
    EXPECT_EQ(o.forceWindowed, 1);
    EXPECT_EQ(o.restrictedExternals, 1);
    EXPECT_EQ(o.softwareVertexProcessing, 1);
    EXPECT_EQ(o.intelClearWorkaround, 1);
    EXPECT_EQ(o.intelBufferWorkaround, 1);
    EXPECT_EQ(o.debugDisplayFlags, 16u);
    EXPECT_EQ(o.vanillaGraphics, 1);
    EXPECT_STREQ(o.exitGamePath, "e.win");
    EXPECT_STREQ(o.folderPath, "/d");
    EXPECT_EQ(o.outputLog, 1);
    EXPECT_STREQ(o.outputLogPath, "out.log");
    EXPECT_EQ(o.debugOutputLog, 1);
    EXPECT_STREQ(o.debugOutputLogPath, "dbg.log");
}

TEST_F(CommandLineTest, OptionsAreCaseSensitiveAndUnknownTokensIgnored)
{
    // As "-Game" is not an option, "x.win" is not taken as its value either; the parser passes
    // over both and still reaches -trace.
    ParseCommandLine("-TRACE -Game x.win stray -trace");
    EXPECT_EQ(g_Options.trace, 1);
    EXPECT_EQ(g_GameFilePath, nullptr);
}

// Each word the parser does not know is ignored and kept with the option it most likely meant (in
// another letter case, or a typo away), for the entry to name it on the standard error.
TEST_F(CommandLineTest, UnknownWordsAreKeptWithTheOptionMeant)
{
    using Words = std::vector<std::pair<std::string, std::string>>;
    // A program with nothing in it is enough to select the compiled game's set of options.
    const CompiledProgram program = {};
    const struct {
        bool compiled;
        const char* line;
        Words unknown;  // word, option meant
    } cases[] = {
        {false, "--game x.win -noaudio", {{"--game", "-game"}, {"x.win", ""}}},
        {false, "-TRACE -Game g.win -verbos -debugoutpt d.log -zzz",
         {{"-TRACE", "-trace"}, {"-Game", "-game"}, {"g.win", ""}, {"-verbos", "-verbose"},
          {"-debugoutpt", "-debugoutput"}, {"d.log", ""}, {"-zzz", ""}}},
        {false, "-game g.win -exit e.win -dir d -audiodebug -inawindow -exitt", {{"-exitt", "-exit"}}},
        // A compiled game names the runner's own options without a suggestion.
        {true, "-exit e.win -audiodebug -noaudio", {{"-exit", ""}, {"e.win", ""}, {"-audiodebug", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Reset();
        Code_SetCompiledProgram(c.compiled ? &program : nullptr);
        ParseCommandLine(c.line);
        // Taken back right after the parse, so that neither the next row nor a later test sees a
        // pointer to this local object.
        Code_SetCompiledProgram(nullptr);
        Words unknown;
        for (const CommandLineUnknownWord& word : CommandLine_UnknownWords())
            unknown.emplace_back(word.word, word.nearest);
        EXPECT_EQ(unknown, c.unknown);
    }
    Reset();
    // The last row left unknown words behind; an empty line after the reset must show none of
    // them.
    ParseCommandLine("");
    EXPECT_TRUE(CommandLine_UnknownWords().empty());
}

// Every option of the runner's table in docs/programs.md is one the parser knows.
TEST_F(CommandLineTest, EveryDocumentedOptionIsKnown)
{
    std::ifstream page(std::string(TestPath_Fixtures()) + "/../../docs/programs.md");
    std::string line;
    bool inRunner = false;
    std::string options = "-game g.win";  // first, so that -debug changes nothing outside the test
    while (std::getline(page, line)) {
        if (line.rfind("## ", 0) == 0)
            inRunner = line == "## runner";
        // Only rows of the runner's section whose first cell opens with a backquoted option are
        // read.
        if (!inRunner || line.rfind("| `-", 0) != 0)
            continue;
        const std::string cell = line.substr(2, line.find(" |", 2) - 2);
        // Each step jumps over the closing backquote to the next opening one, so a cell with
        // several options gives them all. A cell `-output FILE` adds " -output FILE", where FILE
        // serves as the option's value.
        for (size_t at = cell.find('`'); at != std::string::npos; at = cell.find('`', cell.find('`', at + 1) + 1))
            options += " " + cell.substr(at + 1, cell.find('`', at + 1) - at - 1);
    }
    // Without this check a missing page or a changed table layout would leave almost nothing to
    // parse, and the test would pass without testing anything.
    ASSERT_NE(options.find("-debugoutput FILE"), std::string::npos) << options;
    ParseCommandLine(options.c_str());
    // The message is built only when the expectation fails, and then the list has a first element.
    EXPECT_TRUE(CommandLine_UnknownWords().empty()) << options << ": " << CommandLine_UnknownWords()[0].word;
}

// A compiled game's parser has no exit game, folder or audio debug display: the words are
// unknown there (their values too), the other options still count.
TEST_F(CommandLineTest, CompiledGameIgnoresExitDirAndAudioDebug)
{
    const CompiledProgram program = {};
    for (const bool compiled : {false, true}) {
        SCOPED_TRACE(compiled ? "compiled" : "runner");
        Reset();
        Code_SetCompiledProgram(compiled ? &program : nullptr);
        // The same line goes to both parsers. -noaudio and -game stand after the words the
        // compiled game does not know, which shows that those do not stop the parse.
        ParseCommandLine("-exit e.win -dir /d -audiodebug -noaudio -game g.win");
        Code_SetCompiledProgram(nullptr);
        const CommandLineOptions& o = g_Options;
        EXPECT_EQ(o.exitGamePath != nullptr, !compiled);
        EXPECT_EQ(o.folderPath != nullptr, !compiled);
        EXPECT_EQ(o.debugDisplayFlags, compiled ? 0u : 16u);
        EXPECT_EQ(o.audioOff, 1);
        ASSERT_NE(g_GameFilePath, nullptr);
        EXPECT_STREQ(g_GameFilePath, "g.win");
    }
}

// A -debug that comes once the game file is chosen is ignored, and the note says why and what to do.
TEST_F(CommandLineTest, DebugCountsOnlyBeforeAGameIsNamed)
{
    const std::string afterGame =
        "-debug after -game ignored: debug mode is chosen before the game file; put -debug before -game";
    const std::string besideProgram =
        "-debug ignored: the game file, data.win beside the program, is chosen before the options are read; "
        "Debug=1 under [DEFAULT] in the options.ini beside it chooses debug mode";
    // The last row names a game on the line too, yet expects the note about data.win: a path set
    // before the parse decides the wording, not the -game that precedes -debug.
    const struct {
        const char* defaultGame;  // the data.win beside the program, chosen before the parse
        const char* line;
        int debugMode;
        std::vector<std::string> notes;
    } cases[] = {
        {nullptr, "-debug -game a.win", 1, {}},
        {nullptr, "-game a.win -debug", 0, {afterGame}},
        {"/p/data.win", "-debug", 0, {besideProgram}},
        {"/p/data.win", "-game a.win -debug", 0, {besideProgram}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Reset();
        // This has to follow Reset(), which clears the path.
        Runner_SetGameFilePath(c.defaultGame);
        ParseCommandLine(c.line);
        EXPECT_EQ(g_Options.debugMode, c.debugMode);
        EXPECT_EQ(g_Options.debugDisplayFlags, c.debugMode == 1 ? 2u : 0u);
        EXPECT_EQ(CommandLine_IgnoredNotes(), c.notes);
    }
}

TEST_F(CommandLineTest, RecordThenPlaybackKeepsBothFlagsAndThePlaybackFile)
{
    // Both options store their file in recordPath, so the later one wins: rec.bin is replaced by
    // play.bin while both flags stay set.
    ParseCommandLine("-record rec.bin -playback play.bin");
    EXPECT_EQ(g_Options.record, 1);
    EXPECT_EQ(g_Options.playback, 1);
    EXPECT_STREQ(g_Options.recordPath, "play.bin");
}

TEST_F(CommandLineTest, OptionWithoutValueAtTheEndTakesAnEmptyValue)
{
    ParseCommandLine("-game");
    ASSERT_NE(g_GameFilePath, nullptr);
    // The missing value becomes an empty string and not null, so a null check alone does not tell
    // that no usable path was given.
    EXPECT_STREQ(g_GameFilePath, "");
}

TEST_F(CommandLineTest, ParseResetsOnlyTheSettingsItOwns)
{
    // There is no Reset() between the two parses: what changes back is the work of the second
    // parse alone.
    ParseCommandLine("-trace -noaudio -oldexec -record r.bin");
    ParseCommandLine("");
    EXPECT_EQ(g_Options.trace, 1);  // not reset
    EXPECT_EQ(g_Options.audioOff, 0);
    EXPECT_EQ(g_Options.useBytecode, 1);
    EXPECT_EQ(g_Options.record, 0);
}

TEST_F(CommandLineTest, GameChangeBecomesTheNextCommandLine)
{
    ParseCommandLine("-noaudio -trace");
    Runner_RequestGameChange("/games/second game.win", nullptr);
    // Building the line uses up the request and raises the restart flag, so afterwards the request
    // reads false and the restart true. The path is quoted because of its blank.
    Runner_BuildRestartCommandLine();
    EXPECT_TRUE(Runner_RestartRequested());
    EXPECT_FALSE(Runner_RestartHadExitGame());
    EXPECT_FALSE(Runner_GameChangeRequested());
    EXPECT_STREQ(CommandLine_Buffer(), "-game \"/games/second game.win\"");

    // Cleared first, so that the path checked below can only come from the rebuilt line.
    Runner_SetGameFilePath(nullptr);
    ParseCommandLine(CommandLine_Buffer());
    EXPECT_STREQ(g_GameFilePath, "/games/second game.win");
    EXPECT_EQ(g_Options.audioOff, 0);  // options of the first line do not carry over...
    EXPECT_EQ(g_Options.trace, 1);     // ...except what the parser does not reset
}

TEST_F(CommandLineTest, GameChangeWithExitGameCarriesBothPaths)
{
    Runner_RequestGameChange("/g/b.win", "/g/a b.win");
    // The new line is also printed. The capture ends before the checks, and the text is searched
    // for rather than compared whole, so other output around it does no harm.
    testing::internal::CaptureStdout();
    Runner_BuildRestartCommandLine();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_STREQ(CommandLine_Buffer(), "-game \"/g/b.win\" -exit \"/g/a b.win\"");
    EXPECT_NE(printed.find("-game \"/g/b.win\" -exit \"/g/a b.win\""), std::string::npos);
    EXPECT_TRUE(Runner_RestartHadExitGame());

    ParseCommandLine(CommandLine_Buffer());
    EXPECT_STREQ(g_Options.exitGamePath, "/g/a b.win");
}

TEST_F(CommandLineTest, NoRequestNoRestart)
{
    // Without a request the build must leave both the buffer and the restart flag as they are.
    CommandLine_Set("-game keep.win");
    Runner_BuildRestartCommandLine();
    EXPECT_FALSE(Runner_RestartRequested());
    EXPECT_STREQ(CommandLine_Buffer(), "-game keep.win");
}

TEST_F(CommandLineTest, GameChangeThatCannotBeWrittenSafelyIsRefused)
{
    CommandLine_Set("-game keep.win");
    // The path alone is longer than the buffer, so no cut of the line could carry it whole.
    const std::string huge = "/" + std::string(COMMAND_LINE_SIZE, 'p') + ".win";
    Runner_RequestGameChange(huge.c_str(), nullptr);
    Runner_BuildRestartCommandLine();
    EXPECT_FALSE(Runner_RestartRequested());
    EXPECT_STREQ(CommandLine_Buffer(), "-game keep.win");

    // A quote inside the path would end the quoted word early, and the tokenizer drops quotes, so
    // the next parse would read another path.
    Runner_RequestGameChange("/a\"b.win", nullptr);
    Runner_BuildRestartCommandLine();
    EXPECT_FALSE(Runner_RestartRequested());
    // The refused request is dropped too, and does not stay pending for a later build.
    EXPECT_FALSE(Runner_GameChangeRequested());
}

}  // namespace
