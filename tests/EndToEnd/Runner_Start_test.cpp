// Starts the built runner as a user would and checks what it says and how it ends.
#include "TestPaths.h"
#include <gtest/gtest.h>

#include "EndToEnd/EndToEnd_Run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

RunResult RunRunner(const std::string& arguments, const std::string& workDir, const std::string& env = "")
{
    return RunCommand("cd '" + workDir + "' && " + env + " '" + std::string(TestPath_Runner()) + "' " + arguments);
}

class RunnerStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/runner_e2e_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::string m_dir;
};

TEST_F(RunnerStartTest, WithoutAGameItSaysSoAndFails)
{
    ASSERT_FALSE(std::filesystem::exists(std::filesystem::path(TestPath_Runner()).parent_path() / "data.win"));
    const RunResult r = RunRunner("", m_dir);
    EXPECT_NE(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("no game file chosen"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Unable to find game!!"), std::string::npos) << r.output;
    EXPECT_FALSE(HasSanitizerReport(r.output)) << r.output;
}

TEST_F(RunnerStartTest, MissingGameFileIsReported)
{
    const RunResult r = RunRunner("-game missing.win", m_dir);
    EXPECT_NE(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("FAILED to load File " + m_dir + "/missing.win"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Unable to find game!!"), std::string::npos) << r.output;
    EXPECT_FALSE(HasSanitizerReport(r.output)) << r.output;
}

// An option spelt as packgame's are is ignored as every unknown word is, and named on the standard
// error once with the option meant: the run used to say only "Unable to find game!!".
TEST_F(RunnerStartTest, UnknownOptionsAreNamedOnceWithTheOptionMeant)
{
    // In parentheses: RunCommand joins the standard error of the whole line to its output.
    const RunResult r = RunCommand("cd " + ShellQuote(m_dir) + " && (" + ShellQuote(TestPath_Runner()) +
                                   " --game x.win -noaudio --game 2>err.txt)");
    const std::string err = ReadText(m_dir + "/err.txt");
    EXPECT_NE(r.exitCode, 0) << r.output << err;
    EXPECT_NE(err.find("Unable to find game!!"), std::string::npos) << err;
    for (const std::string line :
         {"runner: unknown option '--game' ignored; did you mean -game?\n", "runner: unknown option 'x.win' ignored\n"}) {
        EXPECT_NE(err.find(line), std::string::npos) << err;
        EXPECT_EQ(err.find(line), err.rfind(line)) << err;
    }
    EXPECT_EQ(err.find("-noaudio"), std::string::npos) << err;
    EXPECT_FALSE(HasSanitizerReport(err)) << err;
}

// The runner says on the standard error which words it ignores and why, and shows them escaped: a
// -game lost to the cut of a long line, a -debug that came too late, a word of terminal commands.
TEST_F(RunnerStartTest, IgnoredWordsAreNamedEscapedOnTheStandardError)
{
    // 8,191 bytes: the line the runner takes ends with -noaudio.
    std::string filler;
    for (int i = 0; i < 1169; ++i)
        filler += "-trace ";
    filler += "-noaudio ";
    const struct {
        std::string arguments;
        std::vector<std::string> lines;
    } cases[] = {
        {filler + "-game missing.win",
         {"bytes, the most it may have: word 1171, '-game', and the 1 after it are ignored\n"}},
        {"-game missing.win -debug " + ShellQuote("-\x1b[2J\x1b[31mred"),
         {"runner: -debug after -game ignored: debug mode is chosen before the game file; put -debug before -game\n",
          "runner: unknown option '-\\x1b[2J\\x1b[31mred' ignored\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines[0]);
        const RunResult r = RunCommand("cd " + ShellQuote(m_dir) + " && (" + ShellQuote(TestPath_Runner()) + " " +
                                       c.arguments + " 2>err.txt)");
        const std::string err = ReadText(m_dir + "/err.txt");
        EXPECT_NE(r.exitCode, 0) << r.output << err;
        EXPECT_NE(err.find("Unable to find game!!"), std::string::npos) << err;
        for (const std::string& line : c.lines)
            EXPECT_NE(err.find(line), std::string::npos) << err;
        EXPECT_EQ(err.find('\x1b'), std::string::npos) << err;
        EXPECT_FALSE(HasSanitizerReport(err)) << err;
    }
}

TEST_F(RunnerStartTest, DebugOutputGoesToItsLogFile)
{
    const RunResult r = RunRunner("-debugoutput dbg.log -game missing.win", m_dir);
    EXPECT_NE(r.exitCode, 0);
    std::FILE* log = std::fopen((m_dir + "/dbg.log").c_str(), "r");
    ASSERT_NE(log, nullptr) << r.output;
    std::string text(8192, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), log));
    std::fclose(log);
    EXPECT_NE(text.find("FAILED to load File"), std::string::npos) << text;
}

TEST_F(RunnerStartTest, TempFolderIsRemovedWhenTheRunnerEnds)
{
    const std::string tmp = m_dir + "/tmp";
    std::filesystem::create_directory(tmp);
    const RunResult r = RunRunner("-game missing.win", m_dir, "TMPDIR='" + tmp + "'");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(std::filesystem::is_empty(tmp)) << r.output;
}

// The tree interpreter runs code from source text. A game packed without it, and veldora's code
// compiled into the program, have none: the start is refused on the standard error with exit code
// 1 before any event runs. A game packed with its source runs.
TEST_F(RunnerStartTest, TheTreeInterpreterNeedsTheSource)
{
    struct Case {
        const char* name;
        const char* program;
        const char* packing;  // nullptr: no game file
        int exitCode;
        const char* said;
    };
    const Case cases[] = {
        {"bytecode", TestPath_Runner(), "", 1, "the game's code is bytecode only (packed without --source)"},
        {"source", TestPath_Runner(), " --source", 0, "hello\nbye 2\n"},
        {"compiled", TestPath_Veldora(), nullptr, 1, "this program's game code is compiled into it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string game;
        if (c.packing != nullptr) {
            game = m_dir + "/quiet.win";
            const std::string pack = "'" + std::string(TestPath_Packgame()) + "' '" + TestPath_Fixtures() +
                                     "/quiet' -o '" + game + "'" + c.packing;
            ASSERT_EQ(std::system(pack.c_str()), 0);
        }
        // A run of no code would never end: it is cut short.
        const RunResult r = RunCommand("cd '" + m_dir + "' && ASAN_OPTIONS=detect_leaks=0 timeout 60 '" + c.program + "'" +
                                       (game.empty() ? "" : " -game '" + game + "'") + " -oldexec");
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
        if (c.exitCode != 0)
            EXPECT_EQ(r.output.find("hello"), std::string::npos) << r.output;
        EXPECT_FALSE(HasSanitizerReport(r.output)) << r.output;
    }
}

}  // namespace
