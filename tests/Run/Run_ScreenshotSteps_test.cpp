// The list of steps to take screenshots at: "step:file" entries separated by commas; a bad entry
// refuses the whole list and is named. Read at the start of the frame loop: a bad list is
// reported, and a step that ended in a room change writes nothing and says so. (The screenshots
// themselves are read back by the end-to-end playback tests of veldora.)
#include "Run/Run_ScreenshotSteps.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "Base/Base_CommandLineOptions.h"
#include "Run/RunTestSupport.h"
#include "Run/Run_Commands.h"

namespace {

TEST(RunScreenshotSteps, ListsParseIntoStepsAndFiles)
{
    std::vector<RunScreenshotStep> steps;
    std::string error;
    ASSERT_TRUE(Run_ParseScreenshotSteps("120:intro.png,400:shots/menu.png,400:again.png", &steps, &error));
    EXPECT_EQ(error, "");
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].step, 120);
    EXPECT_EQ(steps[0].file, "intro.png");
    EXPECT_EQ(steps[1].step, 400);
    EXPECT_EQ(steps[1].file, "shots/menu.png");
    EXPECT_EQ(steps[2].step, 400);
    EXPECT_EQ(steps[2].file, "again.png");
    // A colon in the name belongs to the name.
    ASSERT_TRUE(Run_ParseScreenshotSteps("1:a:b.png", &steps, &error));
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].file, "a:b.png");

    for (const char* none : {static_cast<const char*>(nullptr), ""}) {
        EXPECT_TRUE(Run_ParseScreenshotSteps(none, &steps, &error));
        EXPECT_TRUE(steps.empty());
    }
}

TEST(RunScreenshotSteps, BadEntriesRefuseTheListAndAreNamed)
{
    struct Case {
        const char* list;
        const char* named;
    } const kCases[] = {
        {"0:zero.png", "\"0:zero.png\""},
        {"-5:minus.png", "\"-5:minus.png\""},
        {"+5:plus.png", "\"+5:plus.png\""},
        {"5", "\"5\""},
        {"5:", "\"5:\""},
        {":a.png", "\":a.png\""},
        {"x:a.png", "\"x:a.png\""},
        {"1:a.png,,2:b.png", "\"\""},
        {"1:a.png,", "\"\""},
        {" 1:a.png", "\" 1:a.png\""},
        {"99999999999999999999:big.png", "\"99999999999999999999:big.png\""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.list);
        std::vector<RunScreenshotStep> steps = {{7, "old.png"}};
        std::string error;
        EXPECT_FALSE(Run_ParseScreenshotSteps(c.list, &steps, &error));
        EXPECT_TRUE(steps.empty());
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

}  // namespace

namespace {

// The list is read when the frame loop starts; the variable is put back as it was.
class RunScreenshotStepsLoop : public PackedGameTest {
protected:
    void SetUp() override
    {
        PackedGameTest::SetUp();
        if (const char* old = std::getenv("CX_SCREENSHOT_STEPS"))
            m_old = old;
    }
    void TearDown() override
    {
        if (m_old.has_value())
            setenv("CX_SCREENSHOT_STEPS", m_old->c_str(), 1);
        else
            unsetenv("CX_SCREENSHOT_STEPS");
        PackedGameTest::TearDown();
        Run_ScreenshotStepsStart();  // no list again
    }
    // Starts the game with the list set and runs the frame of `room change` then a plain one.
    std::string Run(const char* list)
    {
        setenv("CX_SCREENSHOT_STEPS", list, 1);
        StartGame(false);
        testing::internal::CaptureStdout();
        Run_RoomGoto(1);
        Frame();
        Frame();
        return m_output + testing::internal::GetCapturedStdout();
    }

    std::optional<std::string> m_old;
};

// The "-output" and "-debugoutput" files in a folder of their own while it lives; the options are
// put back afterwards.
class ConsoleFiles {
public:
    ConsoleFiles() : m_saved(g_Options)
    {
        char pattern[] = "/tmp/cx_screenshot_consoles_XXXXXX";
        if (mkdtemp(pattern) != nullptr)
            m_dir = pattern;
        m_output = m_dir + "/output.txt";
        m_debug = m_dir + "/debug.txt";
        g_Options.outputLog = 1;
        g_Options.outputLogPath = m_output.data();
        g_Options.debugOutputLog = 1;
        g_Options.debugOutputLogPath = m_debug.data();
    }
    ~ConsoleFiles()
    {
        g_Options = m_saved;
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir);
    }
    std::string Output() const { return Read(m_output); }
    std::string Debug() const { return Read(m_debug); }

private:
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    CommandLineOptions m_saved;
    std::string m_dir;
    std::string m_output;
    std::string m_debug;
};

// The report of a bad list is the run-time's own line: on the debug console, not among the game's
// lines of the output console.
TEST_F(RunScreenshotStepsLoop, ABadListIsReportedAndTakesNoScreenshots)
{
    const ConsoleFiles consoles;
    const std::string out = Run("1:a.png,two:b.png");
    const char* const report = "CX_SCREENSHOT_STEPS: \"two:b.png\" is not step:file; no screenshots are taken";
    EXPECT_NE(out.find(report), std::string::npos) << out;
    EXPECT_NE(consoles.Debug().find(report), std::string::npos) << consoles.Debug();
    EXPECT_EQ(consoles.Output().find("CX_SCREENSHOT_STEPS"), std::string::npos) << consoles.Output();
    EXPECT_EQ(out.find("showed nothing"), std::string::npos) << out;
}

// The first step ends in the room change and draws nothing: its file is not written, and that is
// said.
TEST_F(RunScreenshotStepsLoop, AStepThatShowedNothingSaysSo)
{
    const std::string out = Run("1:first.png,2:second.png");
    EXPECT_NE(out.find("CX_SCREENSHOT_STEPS: step 1 showed nothing, first.png is not written"), std::string::npos)
        << out;
    EXPECT_EQ(out.find("second.png"), std::string::npos) << out;
    EXPECT_EQ(Run_CurrentRoomIndex(), 1);
}

}  // namespace
