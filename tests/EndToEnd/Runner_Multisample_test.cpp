// A packed game that asks display_reset for 4 samples a pixel, run headless and in a real window on
// a virtual display: its screenshots show a triangle's long edge with only the two colours before
// the reset and with colours between them in the frames after it.
#include "EndToEnd/EndToEnd_Run.h"
#include "EndToEnd/RunnerProcessSupport.h"
#include "Graphics_API/Image_Decode.h"
#include "Platform/MemoryManager.h"

#include <cstdlib>
#include <string>

namespace {

// The "multisample" fixture: a 160 x 120 black room with a white triangle whose long edge runs
// from (160, 0) to (0, 100); display_reset(4, 0) in the third step, screenshots of steps 2 and 6.
constexpr const char* kScreenshots = "2:flat.png,6:smooth.png";

class RunnerMultisampleTest : public RunnerRunGameTest {
protected:
    // Pixels of a screenshot whose red lies strictly between black's and white's; -1 without a
    // readable image of the room's size.
    int32_t Blended(const char* name) const
    {
        const std::string bytes = ReadWhole(m_dir + "/data/multisample/" + name);
        int32_t width = 0;
        int32_t height = 0;
        uint32_t* pixels = Image_Decode(bytes.data(), bytes.size(), &width, &height);
        if (pixels == nullptr)
            return -1;
        int32_t blended = width == 160 && height == 120 ? 0 : -1;
        for (int32_t i = 0; blended >= 0 && i < width * height; ++i) {
            const uint32_t red = (pixels[i] >> 16) & 0xFF;
            blended += red > 0 && red < 255 ? 1 : 0;
        }
        MEM_FREE(pixels);
        return blended;
    }

    void ExpectSmoothAfterTheReset(const std::string& out, const std::string& messages) const
    {
        for (const char* failure : {"Sanitizer", "runtime error"})
            EXPECT_EQ(out.find(failure), std::string::npos) << failure << "\n" << out;
        EXPECT_NE(messages.find("display_aa "), std::string::npos) << messages;
        EXPECT_EQ(Blended("flat.png"), 0);
        EXPECT_GT(Blended("smooth.png"), 80);
    }
};

TEST_F(RunnerMultisampleTest, TheFramesAfterTheResetShowASmoothEdgeHeadless)
{
    const std::string game = PackFixture("multisample", "multisample.win");
    ASSERT_FALSE(game.empty());
    m_environment = {{"CX_SCREENSHOT_STEPS", kScreenshots}};
    const pid_t pid = Start(game, {"-output", "messages.txt"});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(WaitForExit(pid), 0);
    ExpectSmoothAfterTheReset(ReadWhole(m_dir + "/out.txt"), ReadWhole(m_dir + "/messages.txt"));
}

TEST_F(RunnerMultisampleTest, TheFramesAfterTheResetShowASmoothEdgeInAWindow)
{
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "no xvfb-run";
    const std::string game = PackFixture("multisample", "multisample.win");
    ASSERT_FALSE(game.empty());
    const std::string command = "cd '" + m_dir +
                                "' && env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null "
                                "ASAN_OPTIONS=detect_leaks=0 CX_SCREENSHOT_STEPS='" + kScreenshots + "' TMPDIR='" +
                                m_dir + "' XDG_DATA_HOME='" + m_dir + "/data' " + XvfbRunCommand(m_dir) + "'" +
                                TestPath_Runner() + "' -game '" + game + "' -output messages.txt > out.txt 2>&1";
    const int status = std::system(command.c_str());
    const std::string out = ReadWhole(m_dir + "/out.txt");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << out;
    ExpectSmoothAfterTheReset(out, ReadWhole(m_dir + "/messages.txt"));
}

}  // namespace
