#include "Base/Base_Console.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "Base/Base_CommandLineOptions.h"
#include "Base/Base_DebugLog.h"
#include "Base/Base_DebugOutput.h"
#include "Services/Debug.h"
#include "Services/SocketTestSupport.h"

namespace {

std::string MakeTempPath()
{
    char path[] = "/tmp/cx_console_XXXXXX";
    int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    if (fd >= 0)
        close(fd);
    std::remove(path);  // the console creates it
    return path;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Points both log options and the debug log at fresh files and puts the options and the debug
// log back afterwards.
class ConsoleLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = g_Options;
        m_debugPath = MakeTempPath();
        m_outputPath = MakeTempPath();
        g_Options.debugOutputLog = 1;
        g_Options.debugOutputLogPath = m_debugPath.data();
        g_Options.outputLog = 1;
        g_Options.outputLogPath = m_outputPath.data();
        m_logPath = MakeTempPath();
        DebugLog_Reset();
        ASSERT_TRUE(DebugLog_OpenFile(m_logPath.c_str()));
    }
    void TearDown() override
    {
        g_Options = m_saved;
        std::remove(m_debugPath.c_str());
        std::remove(m_outputPath.c_str());
        DebugLog_Reset();
        std::remove(m_logPath.c_str());
    }

    CommandLineOptions m_saved;
    std::string m_debugPath;
    std::string m_outputPath;
    std::string m_logPath;
};

TEST_F(ConsoleLogTest, PercentInDataReachesLogUnchangedAndLinesAppend)
{
    testing::internal::CaptureStdout();
    DebugConsole.Output("Process Chunk: %s   %d\n", "100%s_%d.dat", 7);
    DebugConsole.Output("second %%\n");
    std::string printed = testing::internal::GetCapturedStdout();

    const std::string expected = "Process Chunk: 100%s_%d.dat   7\nsecond %\n";
    EXPECT_EQ(ReadFile(m_debugPath), expected);
    EXPECT_EQ(ReadFile(m_logPath), expected);
    EXPECT_EQ(printed, "");
}

TEST_F(ConsoleLogTest, EachConsoleWritesOnlyItsOwnFile)
{
    testing::internal::CaptureStdout();
    DebugConsole.Output("to debug\n");
    OutputConsole.Output("to output\n");
    const std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_EQ(printed, "to output\n");
    EXPECT_EQ(ReadFile(m_logPath), "to debug\n");
    EXPECT_EQ(ReadFile(m_debugPath), "to debug\n");
    EXPECT_EQ(ReadFile(m_outputPath), "to output\n");
}

TEST_F(ConsoleLogTest, NoFileWithoutOptionAndUnopenableFileIsSkipped)
{
    g_Options.outputLog = 0;
    std::string missingDir = "/nonexistent_cx_dir/log.txt";
    g_Options.debugOutputLogPath = missingDir.data();

    testing::internal::CaptureStdout();
    OutputConsole.Output("not logged\n");
    DebugConsole.Output("not openable\n");
    DebugConsole.Output(nullptr);
    std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_EQ(printed, "not logged\n");
    EXPECT_EQ(ReadFile(m_logPath), "not openable\n");
    EXPECT_FALSE(std::ifstream(m_outputPath).good());
}

TEST_F(ConsoleLogTest, LongLineIsCutInFileButWholeInTheDebugLogAndOnStandardOutput)
{
    std::string longLine(5000, 'x');
    testing::internal::CaptureStdout();
    DebugConsole.Output("%s", longLine.c_str());
    OutputConsole.Output("%s", longLine.c_str());
    std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_EQ(printed, longLine);
    EXPECT_EQ(ReadFile(m_logPath), longLine);
    EXPECT_EQ(ReadFile(m_debugPath), longLine.substr(0, 4095));
}

// The local debug form and the remote debugger, as a console sees them: both there, the form's
// lines collected.
std::vector<std::string> s_formLines;

class ConsoleRouteTest : public ConsoleLogTest {
protected:
    void SetUp() override
    {
        ConsoleLogTest::SetUp();
        s_formLines.clear();
        Debug_TakeOutput();
    }
    void TearDown() override
    {
        Debug_TakeOutput();
        s_formLines.clear();
        ConsoleLogTest::TearDown();
    }

    static DebugDriver FormAndServer()
    {
        DebugDriver driver = *g_DebugDriver.StandIn();
        driver.formExists = [] { return true; };
        driver.echoToForm = [](const char* line) { s_formLines.emplace_back(line); };
        driver.serverIsPresent = [] { return true; };
        return driver;
    }
};

// Every sink a console line reaches (the terminal, the debug log, the -output and -debugoutput
// files, the debug form and the remote debugger) shows an engine line escaped, with its line
// feeds and tabs; the game's own text reaches them all as it stands.
TEST_F(ConsoleRouteTest, EngineLinesAreEscapedEverywhereAndTheGamesTextIsNot)
{
    const std::string raw = "name t\x1b[2J\x07 csi \xc2\x9b bad \xff cr\r tab\tkept\nsecond line\n";
    const std::string escaped = "name t\\x1b[2J\\x07 csi \\u009b bad \\xff cr\\x0d tab\tkept\nsecond line\n";
    const struct Case {
        const char* what;
        TConsole* console;
        bool gameText;
        std::string text;
        std::string shown;
    } cases[] = {
        {"the debug console's engine line", &DebugConsole, false, raw, escaped},
        {"the output console's engine line", &OutputConsole, false, raw, escaped},
        {"an engine line escaped already is unchanged", &DebugConsole, false, escaped, escaped},
        {"the game's text on the output console", &OutputConsole, true, raw, raw},
        {"the game's text on the debug console", &DebugConsole, true, raw, raw},
    };
    const DebugDriver driver = FormAndServer();
    const CInstalled<DebugDriver> installed(g_DebugDriver, &driver);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& path : {m_debugPath, m_outputPath})
            std::remove(path.c_str());
        DebugLog_Reset();
        ASSERT_TRUE(DebugLog_OpenFile(m_logPath.c_str()));
        s_formLines.clear();

        testing::internal::CaptureStdout();
        if (c.gameText)
            c.console->OutputGameText("%s", c.text.c_str());
        else
            c.console->Output("%s", c.text.c_str());
        const std::string printed = testing::internal::GetCapturedStdout();

        const bool debug = c.console == &DebugConsole;
        EXPECT_EQ(printed, debug ? "" : c.shown);
        EXPECT_EQ(ReadFile(m_logPath), debug ? c.shown : "");
        EXPECT_EQ(ReadFile(debug ? m_debugPath : m_outputPath), c.shown);
        EXPECT_EQ(s_formLines, std::vector<std::string>{c.shown});
        EXPECT_EQ(Debug_TakeOutput(), c.shown);
    }
}

TEST(Console, StaticConsolesAnswerStatusTrue)
{
    EXPECT_TRUE(DebugConsole.Status());
    EXPECT_TRUE(OutputConsole.Status());
}

}  // namespace
