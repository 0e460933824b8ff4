// The room pass and the GUI pass in a real window (a virtual display) smaller than the display:
// both map onto the window's pixels exactly, whatever the display's size.
#include "EndToEnd/EndToEnd_Run.h"
#include "EndToEnd/RunnerProcessSupport.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class RunnerWindowPassesTest : public RunnerRunGameTest {};

// The "windowpasses" fixture: a 320 x 240 room, red and yellow squares (20 pixels) in its top
// corners drawn in the room pass, aqua and lime ones in its bottom corners drawn in the GUI pass,
// read back in the GUI end event.
TEST_F(RunnerWindowPassesTest, RoomAndGuiPassesFillTheWindowOnALargerDisplay)
{
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "no xvfb-run";
    const std::string game = PackFixture("windowpasses", "windowpasses.win");
    ASSERT_FALSE(game.empty());
    const char* const kPixels[] = {
        "pixel 0,0 = 255",        "pixel 19,19 = 255",        "pixel 25,10 = 8388608",    // red, then room
        "pixel 300,0 = 65535",    "pixel 319,19 = 65535",     "pixel 295,10 = 8388608",   // yellow
        "pixel 0,239 = 16776960", "pixel 19,220 = 16776960",  "pixel 25,230 = 8388608",   // aqua
        "pixel 300,220 = 65280",  "pixel 319,239 = 65280",    "pixel 295,230 = 8388608",  // lime
        "pixel 160,120 = 8388608",
    };
    for (const char* screen : {"800x600", "1280x720"}) {
        SCOPED_TRACE(screen);
        std::filesystem::remove(m_dir + "/messages.txt");
        const std::string command = "cd '" + m_dir +
                                    "' && env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null "
                                    "ASAN_OPTIONS=detect_leaks=0 TMPDIR='" + m_dir + "' XDG_DATA_HOME='" + m_dir +
                                    "/data' " + XvfbRunCommand(m_dir, screen) + "'" + TestPath_Runner() +
                                    "' -game '" + game + "' -output messages.txt > out.txt 2>&1";
        const int status = std::system(command.c_str());
        const std::string out = ReadWhole(m_dir + "/out.txt");
        const std::string messages = ReadWhole(m_dir + "/messages.txt");
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << out;
        EXPECT_NE(messages.find("window 320x240 on " + std::string(screen) + "\n"), std::string::npos) << messages;
        for (const char* pixel : kPixels)
            EXPECT_NE(messages.find(std::string(pixel) + "\n"), std::string::npos) << pixel << "\n" << messages;
        for (const char* failure : {"Sanitizer", "runtime error"})
            EXPECT_EQ(out.find(failure), std::string::npos) << failure << "\n" << out;
    }
}

}  // namespace
