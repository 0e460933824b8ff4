// A player resizes a resizable game's window (on a virtual display, from another X client as a
// window manager does): the window keeps the player's size and place, the game reads it, the
// room fills it, and the mouse maps through the view to the room as before.
#include "EndToEnd/RunnerDisplaySupport.h"

#include <string>
#include <utility>

namespace {

using RunnerPlayerResizeTest = RunnerOnDisplayTest;

// The "playerresize" fixture: a resizable 320 x 240 window on a red room seen through one view
// of the whole room. It says its size when it starts and when the size changes, 30 steps after a
// change the size it keeps and the application surface's, then every new mouse position.
TEST_F(RunnerPlayerResizeTest, TheWindowKeepsThePlayersSizeAndTheGameSeesIt)
{
    const std::string game = PackFixture("playerresize", "playerresize.win");
    ASSERT_FALSE(game.empty());
    VirtualDisplay& display = *m_display;

    const pid_t pid = Start(game, {"-output", "messages.txt"});
    ASSERT_GT(pid, 0);
    int status = 0;
    // The first frames shown: the window is up at its size.
    const bool ready = WaitForLine(pid, "Application Surface created", &status);
    const unsigned long window = ready ? display.FindWindow(320, 240) : 0;
    int x = 0, y = 0, width = 0, height = 0;
    EXPECT_TRUE(display.Geometry(window, &x, &y, &width, &height));
    EXPECT_TRUE(display.ResizeWindow(window, 480, 360));

    if (window != 0 && WaitForLine(pid, "kept", &status, "messages.txt")) {
        // Still the player's size and place, and the room (red) fills the window to its corners.
        int nowX = 0, nowY = 0, nowWidth = 0, nowHeight = 0;
        EXPECT_TRUE(display.Geometry(window, &nowX, &nowY, &nowWidth, &nowHeight));
        EXPECT_EQ(nowWidth, 480);
        EXPECT_EQ(nowHeight, 360);
        EXPECT_EQ(nowX, x);
        EXPECT_EQ(nowY, y);
        for (const auto& [px, py] : {std::pair{1, 1}, std::pair{240, 180}, std::pair{478, 358}})
            EXPECT_EQ(display.PixelAt(window, px, py), 0xFF0000) << px << "," << py;
        // Three quarters across and down the window is three quarters across and down the room.
        EXPECT_TRUE(display.MovePointerIn(window, 360, 270));
        WaitForLine(pid, "mouse", &status, "messages.txt");
    }
    kill(pid, SIGTERM);
    ExpectCleanEnd(pid);
    EXPECT_EQ(ReadWhole(m_dir + "/messages.txt"), "ready 320x240\n"
                                                  "window 480x360\n"
                                                  "kept 480x360 application surface 320x240\n"
                                                  "mouse 240,180\n");
}

}  // namespace
