// A packed game with an extension package (a native library and a script file with start and end
// functions) calls the library through the package and through the external_* builtins, on the
// machine and on the tree interpreter; with "-ext" and without the library nothing is called and
// nothing breaks.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "EndToEnd/PackedChunks.h"
#include "EndToEnd/RunnerProcessSupport.h"

namespace {

class RunnerExtensionsTest : public RunnerRunGameTest {
protected:
    // Packs the game of tests/Extension/game (it needs the test library beside its game.json, so it is
    // not among the fixtures every fuzz seed is packed from); the library packgame copies
    // lies beside the data file, and another copy beside the game folder.
    std::string Pack(const char* options)
    {
        const std::string source = m_dir + "/source";
        std::filesystem::remove_all(source);
        std::filesystem::remove_all(m_dir + "/game");
        std::filesystem::create_directories(m_dir + "/game");
        std::filesystem::copy(std::string(TestPath_Fixtures()) + "/../Extension/game", source);
        std::filesystem::copy_file(TestPath_ExtensionLibrary(), source + "/extcalc.so");
        std::filesystem::copy_file(TestPath_ExtensionLibrary(), m_dir + "/extcalc.so",
                                   std::filesystem::copy_options::overwrite_existing);
        const std::string game = m_dir + "/game/ext.win";
        const std::string pack = ShellQuote(TestPath_Packgame()) + " " + ShellQuote(source) + " -o " +
                                 ShellQuote(game) + options;
        return std::system(pack.c_str()) == 0 ? game : "";
    }

    // The game's own lines ("> " first) of a run without error dialogs.
    std::string Run(const std::string& game, std::vector<std::string> switches)
    {
        m_environment = {{"EXT_OUTSIDE", m_dir + "/extcalc.so"}};
        std::filesystem::remove(m_dir + "/messages.txt");
        switches.insert(switches.end(), {"-noerrors", "-output", "messages.txt"});
        const pid_t pid = Start(game, switches);
        EXPECT_GT(pid, 0);
        EXPECT_EQ(WaitForExit(pid), 0);
        const std::string out = ReadWhole(m_dir + "/out.txt");
        EXPECT_FALSE(HasSanitizerReport(out)) << out;
        std::istringstream lines(ReadWhole(m_dir + "/messages.txt"));
        std::string kept;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("> ", 0) == 0)
                kept += line.substr(2) + "\n";
        }
        return kept;
    }
};

TEST_F(RunnerExtensionsTest, PackageAndBoundFunctionsShareTheLibraryOnBothInterpreters)
{
    for (const CodePathRun& path : kCodePathRuns) {
        SCOPED_TRACE(path.name);
        const std::string game = Pack(path.packing);
        ASSERT_FALSE(game.empty());
        ASSERT_TRUE(std::filesystem::exists(m_dir + "/game/extcalc.so"));
        EXPECT_EQ(Run(game, path.switches), "init 42\n"
                                            "add 5.50\n"
                                            "greet hello, bar\n"
                                            "mix 1.5|a|-2|b\n"
                                            "sum16 1496\n"
                                            "null []\n"
                                            "twice 42\n"
                                            "count 1\n"
                                            "bound add 5.50\n"
                                            "bound count 2\n"
                                            "bound hello hello, you\n"
                                            "wrong count 0\n"
                                            "missing symbol -1 1\n"
                                            "missing library -1 1\n"
                                            "parent -1 1\n"
                                            "outside -1 1\n"
                                            "five 0 1\n"
                                            "freed 0 0\n"
                                            "final 42\n");
    }
}

TEST_F(RunnerExtensionsTest, WithCallsOffOrWithoutTheLibraryNativeCallsAnswerZero)
{
    const std::string game = Pack("");
    ASSERT_FALSE(game.empty());
    const std::string nothingCalled = "init 42\n"
                                      "add 0\n"
                                      "greet 0\n"
                                      "mix 0\n"
                                      "sum16 0\n"
                                      "null [0]\n"
                                      "twice 42\n"
                                      "count 0\n";
    // The libraries still load with "-ext": only the calls stop.
    const std::string off = Run(game, {"-ext"});
    EXPECT_EQ(off.substr(0, nothingCalled.size()), nothingCalled);
    EXPECT_NE(off.find("bound add 0\nbound count 0\n"), std::string::npos) << off;
    EXPECT_NE(off.find("missing symbol -1 1\n"), std::string::npos) << off;

    std::filesystem::remove(m_dir + "/game/extcalc.so");
    const std::string missing = Run(game, {});
    EXPECT_EQ(missing.substr(0, nothingCalled.size()), nothingCalled);
    EXPECT_NE(missing.find("bound add 0\nbound count 0\n"), std::string::npos) << missing;
    EXPECT_NE(missing.find("final 42\n"), std::string::npos) << missing;
}

// The packed game with ext_greet's one string argument, or its result, of a damaged kind: the call
// passed a number where the routine reads a text and crashed in it. The runner refuses the file,
// naming the function, before any event runs.
TEST_F(RunnerExtensionsTest, ADamagedArgumentOrResultKindRefusesTheGame)
{
    const std::string game = Pack("");
    ASSERT_FALSE(game.empty());
    const std::string whole = ReadWhole(game);
    uint32_t size = 0;
    const size_t extn = PackedChunk(whole, "EXTN", &size);
    ASSERT_NE(extn, 0u);
    const size_t file = PackedWord(whole, PackedWord(whole, extn + 4) + 16);
    const size_t greet = PackedWord(whole, file + 24);
    ASSERT_EQ(PackedWord(whole, greet + 20), 1u);  // one argument, a string
    ASSERT_EQ(PackedWord(whole, greet + 24), 1u);
    const struct {
        size_t at;
        uint32_t kind;
        const char* line;
    } cases[] = {
        {greet + 24, 0x11, "function 'ext_greet': argument 1 kind 17 is not string (1) or real (2)"},
        {greet + 24, 0x7FFFFFF0u, "function 'ext_greet': argument 1 kind 2147483632 is not"},
        {greet + 24, 0xFFFFFFFFu, "function 'ext_greet': argument 1 kind 4294967295 is not"},
        {greet + 12, 0x11, "function 'ext_greet': result kind 17 is not"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string damaged = whole;
        SetPackedWord(damaged, c.at, c.kind);
        std::ofstream(game, std::ios::binary | std::ios::trunc) << damaged;
        const pid_t pid = Start(game, {"-noerrors"});
        ASSERT_GT(pid, 0);
        const int exitCode = WaitForExit(pid);
        const std::string out = ReadWhole(m_dir + "/out.txt");
        EXPECT_EQ(exitCode, 1) << out;
        EXPECT_NE(out.find(c.line), std::string::npos) << out;
        EXPECT_NE(out.find("Failed to load the game\n"), std::string::npos) << out;
        EXPECT_EQ(out.find("Run_Start\n"), std::string::npos) << out;
        EXPECT_FALSE(HasSanitizerReport(out)) << out;
    }
}

// The packed game with ext_greet's routine name changed to "system": the library's handle found the
// C library's routine, the call ran the shell and the runner died reading its result. The routine
// is refused with a line naming it, and the function answers 0 like any routine not found.
TEST_F(RunnerExtensionsTest, ARoutineNameOutsideTheGamesLibraryIsRefused)
{
    const std::string game = Pack("");
    ASSERT_FALSE(game.empty());
    std::string bytes = ReadWhole(game);
    uint32_t size = 0;
    const size_t extn = PackedChunk(bytes, "EXTN", &size);
    ASSERT_NE(extn, 0u);
    const size_t file = PackedWord(bytes, PackedWord(bytes, extn + 4) + 16);
    const size_t external = PackedWord(bytes, PackedWord(bytes, file + 24) + 16);
    ASSERT_EQ(bytes.compare(external, 10, std::string("ext_hello\0", 10)), 0);
    bytes.replace(external, 7, std::string("system\0", 7));
    std::ofstream(game, std::ios::binary | std::ios::trunc) << bytes;
    const std::string lines = Run(game, {});
    EXPECT_NE(lines.find("greet 0\n"), std::string::npos) << lines;
    const std::string out = ReadWhole(m_dir + "/out.txt");
    EXPECT_NE(out.find("Extension function system not found: system is not defined in the library itself"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("sh: "), std::string::npos) << out;
}

}  // namespace
