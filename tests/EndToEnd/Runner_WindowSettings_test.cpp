// A game that asks to start in full screen, then a settings screen that applies the window's
// state and size in the same frame, in either order: headless and in a real window on a virtual
// display, with and without "-inawindow".
#include "EndToEnd/EndToEnd_Run.h"
#include "EndToEnd/RunnerProcessSupport.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class RunnerWindowSettingsTest : public RunnerRunGameTest {
protected:
    // The game's reports, run headless or under xvfb-run with a screen of `screen`.
    std::string Reports(const std::string& game, const std::string& screen, const std::string& extra)
    {
        std::filesystem::remove(m_dir + "/messages.txt");  // the runner appends to it
        if (screen.empty())
            return RunForMessages(game, extra.empty() ? std::vector<std::string>{} : std::vector<std::string>{extra});
        const std::string command = "cd '" + m_dir +
                                    "' && env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null "
                                    "ASAN_OPTIONS=detect_leaks=0 TMPDIR='" + m_dir + "' XDG_DATA_HOME='" + m_dir +
                                    "/data' " + XvfbRunCommand(m_dir, screen) + "'" + TestPath_Runner() +
                                    "' -game '" + game + "' -output messages.txt " + extra + " > out.txt 2>&1";
        const int status = std::system(command.c_str());
        const std::string out = ReadWhole(m_dir + "/out.txt");
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << out;
        EXPECT_FALSE(HasSanitizerReport(out)) << out;
        return ReadWhole(m_dir + "/messages.txt");
    }
};

// The "windowsettings" fixture: a 320 x 240 window with "fullscreen" set in its options. Each line
// names what the game asked for and gives the window's size and full-screen state after it; a
// size asked while windowed is applied whatever the full-screen call of the same frame, and one
// asked in full screen is ignored.
TEST_F(RunnerWindowSettingsTest, FullScreenStartAndSizesAskedWithTheWindowedState)
{
    const bool xvfb = std::system("command -v xvfb-run > /dev/null 2>&1") == 0;
    const std::string game = PackFixture("windowsettings", "windowsettings.win");
    ASSERT_FALSE(game.empty());
    const struct {
        const char* display;  // "" headless: the offscreen display is 1024 x 768
        const char* fullSize;
    } displays[] = {{"", "1024x768"}, {"1280x720", "1280x720"}};
    for (const auto& display : displays) {
        if (*display.display != '\0' && !xvfb)
            GTEST_SKIP() << "no xvfb-run";
        for (const std::string extra : {"", "-inawindow"}) {
            SCOPED_TRACE(std::string(*display.display != '\0' ? display.display : "headless") + " " + extra);
            const std::string start =
                extra.empty() ? "start " + std::string(display.fullSize) + " full 1" : "start 320x240 full 0";
            const std::string expected = start + "\n"
                                                 "left full screen 320x240 full 0\n"
                                                 "windowed, then size 800x600 full 0\n"
                                                 "size, then windowed 720x540 full 0\n"
                                                 "size alone 640x400 full 0\n"
                                                 "full screen, then size " +
                                         display.fullSize +
                                         " full 1\n"
                                         "back in a window 640x400 full 0\n";
            EXPECT_EQ(Reports(game, display.display, extra), expected);
        }
    }
}

}  // namespace
