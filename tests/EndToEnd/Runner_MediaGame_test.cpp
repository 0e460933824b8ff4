// Games that use the media builtins where only a whole run shows the answer: virtual keys pressed
// by a played-back mouse and drawn where they are pressed, the GUI size mapping the mouse, and
// script_execute reporting an error of the script it ran.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "EndToEnd/RunnerProcessSupport.h"
#include "Graphics_API/Image_Decode.h"
#include "Platform/MemoryManager.h"

namespace {

class RunnerMediaGameTest : public RunnerRunGameTest {
protected:
    // Runs the game to its end with "-output messages.txt -noerrors" and the arguments given,
    // expecting exit code 0 and no sanitizer report; the messages it wrote.
    std::string RunGoingOnAfterErrors(const std::string& game, std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), {"-output", "messages.txt", "-noerrors"});
        const pid_t pid = Start(game, arguments);
        EXPECT_GT(pid, 0);
        if (pid <= 0)
            return "";
        EXPECT_EQ(WaitForExit(pid), 0);
        const std::string out = ReadWhole(m_dir + "/out.txt");
        for (const char* failure : {"Sanitizer", "runtime error", "FATAL"})
            EXPECT_EQ(out.find(failure), std::string::npos) << failure << "\n" << out;
        return ReadWhole(m_dir + "/messages.txt");
    }
};

// An 800 x 600 game with a GUI of 400 x 300 and a virtual key for K over GUI (100, 100) to (150,
// 150). The played-back mouse stands at window (399, 10), then holds its left button at window
// (250, 250), which is GUI (125, 125), for two steps: the key is pressed, held and released as a
// real K would be. Handles 0 and 129 name no virtual key.
TEST_F(RunnerMediaGameTest, APlayedBackPressInsideAVirtualKeyGivesItsKeyboardEvents)
{
    const std::string game = PackFixture("virtualkeys", "virtualkeys.win");
    ASSERT_FALSE(game.empty());
    std::vector<IO_LiveState> steps(5);
    steps[0].windowMouseX = 399;
    steps[0].windowMouseY = 10;
    for (size_t i = 1; i < steps.size(); ++i) {
        steps[i].windowMouseX = 250;
        steps[i].windowMouseY = 250;
    }
    steps[1].buttonPressed[0][0] = steps[1].buttonDown[0][0] = 1;
    steps[2].buttonDown[0][0] = 1;
    steps[3].buttonReleased[0][0] = 1;
    WritePlayback("press.rec", steps);

    const std::string messages = RunGoingOnAfterErrors(game, {"-playback", "press.rec"});
    std::string events;
    size_t errors = 0;
    for (size_t at = 0, end = 0; at < messages.size(); at = end + 1) {
        end = messages.find('\n', at);
        if (end == std::string::npos)
            end = messages.size();
        const std::string line = messages.substr(at, end - at);
        if (line == "Illegal virtual key handle")
            ++errors;
        else if (line.rfind("virtual key", 0) == 0 || line.rfind("step ", 0) == 0 || line.find(" K ") != std::string::npos)
            events += line + "\n";
    }
    EXPECT_EQ(errors, 2u) << messages;
    EXPECT_EQ(events, "virtual key 1\n"
                      "step 1 gui 199,5\n"
                      "step 2 gui 125,125\n"
                      "held K 2\n"
                      "press K 2\n"
                      "step 3 gui 125,125\n"
                      "held K 3\n"
                      "step 4 gui 125,125\n"
                      "release K 4\n"
                      "step 5 gui 125,125\n")
        << messages;
}

// A 640 x 480 game with no GUI size shows a virtual key for the up arrow at GUI (500, 300), 50 x 50,
// and switches to full screen (1024 x 768 headless), where the application surface is stretched
// 1.6 times. Each window point is clicked by the played-back mouse in steps of its own: the key is
// pressed exactly at the points the screenshot shows white, inside the square and on its near
// edges, and not just past its far edges nor where the stretched surface would put the square.
TEST_F(RunnerMediaGameTest, AVirtualKeyIsDrawnWhereItIsPressedAfterASwitchToFullScreen)
{
    struct Point {
        int32_t x, y;
        bool inside;
    };
    const Point points[] = {{525, 325, true},  {500, 300, true},  {549, 349, true}, {550, 325, false},
                            {525, 350, false}, {499, 299, false}, {840, 520, false}};
    const std::string game = PackFixture("virtualkeys_fullscreen", "virtualkeys_fullscreen.win");
    ASSERT_FALSE(game.empty());
    constexpr size_t kFirstClick = 4;  // the record of step 5, the first click after the screenshot
    std::vector<IO_LiveState> steps(20);
    for (size_t i = 0; i < std::size(points); ++i) {
        IO_LiveState& down = steps[kFirstClick + 2 * i];
        IO_LiveState& up = steps[kFirstClick + 2 * i + 1];
        down.windowMouseX = up.windowMouseX = points[i].x;
        down.windowMouseY = up.windowMouseY = points[i].y;
        down.buttonPressed[0][0] = down.buttonDown[0][0] = 1;
        up.buttonReleased[0][0] = 1;
    }
    WritePlayback("clicks.rec", steps);
    m_environment = {{"CX_SCREENSHOT_STEPS", "4:keys.png"}};

    const std::string messages = RunForMessages(game, {"-playback", "clicks.rec"});
    ASSERT_NE(messages.find("step 4 window 1024x768\n"), std::string::npos) << messages;
    const std::string bytes = ReadWhole(m_dir + "/data/virtualkeys_fullscreen/keys.png");
    int32_t width = 0;
    int32_t height = 0;
    uint32_t* pixels = Image_Decode(bytes.data(), bytes.size(), &width, &height);
    ASSERT_NE(pixels, nullptr);
    const bool fullScreen = width == 1024 && height == 768;
    std::vector<std::string> expected;
    std::vector<std::string> seen;
    for (size_t i = 0; fullScreen && i < std::size(points); ++i) {
        const Point& p = points[i];
        const std::string at = std::to_string(p.x) + "," + std::to_string(p.y);
        const std::string press = "press up " + std::to_string(kFirstClick + 2 * i + 1) + "\n";
        expected.push_back(at + (p.inside ? " pressed, drawn" : " not pressed, not drawn"));
        const bool pressed = messages.find(press) != std::string::npos;
        const bool drawn = (pixels[p.y * width + p.x] & 0xFFFFFFu) == 0xFFFFFFu;
        seen.push_back(at + (pressed ? " pressed" : " not pressed") + (drawn ? ", drawn" : ", not drawn"));
    }
    MEM_FREE(pixels);
    EXPECT_TRUE(fullScreen) << width << "x" << height;
    EXPECT_EQ(seen, expected) << messages;
}

// A script run by script_execute that ends with a run-time error (tree interpreter) has the error
// reported as "In script <name>:" with the script's own error, and the caller goes on with the
// result "ERROR"; a script that runs well gives its result.
TEST_F(RunnerMediaGameTest, AnErrorInsideAnExecutedScriptIsReportedInScript)
{
    const std::string game = PackFixture("scripterror", "scripterror.win", " --source");
    ASSERT_FALSE(game.empty());
    const std::string messages = RunGoingOnAfterErrors(game, {"-oldexec"});
    EXPECT_NE(messages.find("fine: 12\n"), std::string::npos) << messages;
    EXPECT_NE(messages.find("In script scr_bad:\n"), std::string::npos) << messages;
    EXPECT_NE(messages.find("Wrong type of arguments to -."), std::string::npos) << messages;
    EXPECT_NE(messages.find("bad: ERROR\ngoes on\n"), std::string::npos) << messages;
}

}  // namespace
