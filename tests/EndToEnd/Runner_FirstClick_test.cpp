// A player starts a game in a window (on a virtual display) and clicks a menu entry without
// moving the mouse: the click lands where the pointer rests, and the run's recording plays the
// same click back wherever the pointer is then.
#include "EndToEnd/RunnerDisplaySupport.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using RunnerFirstClickTest = RunnerOnDisplayTest;

// The "firstclick" fixture: a 320 x 240 room with a menu entry 32 pixels square in its middle.
// It says where the mouse is at its first step, where an entry click and any click land, and ends
// at the first click.
TEST_F(RunnerFirstClickTest, AClickBeforeAnyMotionLandsWhereThePointerRests)
{
    const std::string game = PackFixture("firstclick", "firstclick.win");
    ASSERT_FALSE(game.empty());
    VirtualDisplay& display = *m_display;
    // The window opens centred: the pointer rests on the middle of the screen, the entry's place.
    ASSERT_TRUE(display.MovePointer(512, 384));

    const pid_t pid = Start(game, {"-output", "messages.txt", "-record", "click.rec"});
    ASSERT_GT(pid, 0);
    int status = 0;
    if (!WaitForLine(pid, "ready at", &status, "messages.txt")) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        FAIL() << ReadWhole(m_dir + "/out.txt");
    }
    const unsigned long window = display.FindWindow(320, 240);
    int x = -1, y = -1;
    const bool over = display.PointerIn(window, &x, &y);
    EXPECT_TRUE(over);
    EXPECT_LE(std::abs(x - 160), 15);
    EXPECT_LE(std::abs(y - 120), 15);

    // The button stays down until the game has seen it (down and up within one step would be a
    // release alone); a press the window drops, as one right after it gained the focus, is
    // pressed again.
    const std::string messages = m_dir + "/messages.txt";
    const auto clicked = [&] { return ReadWhole(messages).find("click at") != std::string::npos; };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (over && !clicked() && std::chrono::steady_clock::now() < deadline) {
        display.PressLeft(window, true);
        for (int wait = 0; wait < 50 && !clicked(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        display.PressLeft(window, false);
    }
    if (!clicked())
        kill(pid, SIGTERM);
    ExpectCleanEnd(pid);
    const std::string at = std::to_string(x) + "," + std::to_string(y) + "\n";
    const std::string expected = "ready at " + at + "entry clicked at " + at + "click at " + at;
    EXPECT_EQ(ReadWhole(messages), expected);

    // Played back with the pointer resting elsewhere in the window: the recorded click.
    std::filesystem::remove(messages);
    ASSERT_TRUE(display.MovePointer(412, 304));
    EXPECT_EQ(RunForMessages(game, {"-playback", "click.rec"}), expected);
}

}  // namespace
