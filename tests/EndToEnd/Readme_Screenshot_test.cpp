// The README's recipe for a screenshot without a display, run as it stands there (the built runner
// in place of build/release/runner): the runner ends before the X server, so nothing complains of a
// broken connection, and the dump is written.
#include "TestPaths.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "EndToEnd/EndToEnd_Run.h"
#include "Graphics_API/Image_PNG.h"
#include "Support/SupportTestFolder.h"

namespace {

// The indented command block of the README that starts with `start`, its lines as written.
std::string ReadmeCommand(const std::string& start)
{
    std::istringstream in(ReadText(std::string(TestPath_Fixtures()) + "/../../README.md"));
    std::string command;
    for (std::string line; std::getline(in, line);) {
        if (command.empty() && line.rfind("    " + start, 0) != 0)
            continue;
        if (line.rfind("    ", 0) != 0)
            break;
        command += (command.empty() ? "" : "\n") + line.substr(4);
    }
    return command;
}

// Replaces the first `from` of `text` by `to`; false when there is none.
bool ReplaceFirst(std::string& text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    if (at == std::string::npos)
        return false;
    text.replace(at, from.size(), to);
    return true;
}

TEST(ReadmeScreenshot, TheXvfbRecipeEndsCleanlyWithADump)
{
    if (std::system("command -v xvfb-run > /dev/null 2>&1 && command -v xwd > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "no xvfb-run or xwd";
    std::string command = ReadmeCommand("ALSOFT_DRIVERS=null xvfb-run");
    ASSERT_FALSE(command.empty());
    ASSERT_TRUE(ReplaceFirst(command, "build/release/runner", ShellQuote(TestPath_Runner())));
    // A display the other tests' servers do not hold (xvfb-run -a picks a free one), with its
    // authority file in the test folder.
    CScratchFolder dir;
    ASSERT_TRUE(ReplaceFirst(command, "xvfb-run -a ", XvfbRunCommand(dir.Path())));
    // A game of one empty room: it runs until it is ended.
    CScratchFolder game;
    CScratchFolder::WriteFile(game / "game.json", R"({"name": "shot", "rooms": [{"name": "r0"}]})");
    ASSERT_EQ(RunCommand(ShellQuote(TestPath_Packgame()) + " " + ShellQuote(game.Path()) + " -o " +
                         ShellQuote(dir / "game.win"))
                  .exitCode,
              0);

    // The runner draws on the X server, as the README's reader's does: not offscreen.
    const RunResult run = RunCommand("cd " + ShellQuote(dir.Path()) + " && unset SDL_VIDEODRIVER && XDG_DATA_HOME=" +
                                     ShellQuote(dir / "data") + " ASAN_OPTIONS=detect_leaks=0 " + command);
    EXPECT_EQ(run.exitCode, 0) << command << run.output;
    for (const char* complaint : {"X connection", "XIO"})
        EXPECT_EQ(run.output.find(complaint), std::string::npos) << run.output;
    EXPECT_FALSE(HasSanitizerReport(run.output)) << run.output;
    ASSERT_TRUE(std::filesystem::exists(dir / "shot.xwd"));
    EXPECT_GT(std::filesystem::file_size(dir / "shot.xwd"), 1024u * 768u);
}

// The README's recipe for a PNG with no X server, run as it stands there: the window after the step
// it names is saved in the game's save folder as a PNG, red where the game draws its rectangle. The
// game ends itself soon after that step; the time-out is made long enough for a loaded machine's
// sanitizer build, whose start may take longer than the reader's.
TEST(ReadmeScreenshot, TheOffscreenRecipeSavesTheWindowAsAPng)
{
    std::string command = ReadmeCommand("SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null CX_SCREENSHOT_STEPS=60:shot.png");
    ASSERT_FALSE(command.empty());
    ASSERT_TRUE(ReplaceFirst(command, "build/release/runner", ShellQuote(TestPath_Runner())));
    ASSERT_TRUE(ReplaceFirst(command, "timeout 10 ", "timeout 120 "));
    CScratchFolder dir;
    CScratchFolder game;
    CScratchFolder::WriteFile(game / "game.json", R"({"name": "shot", "window": {"width": 64, "height": 48},
        "objects": [{"name": "obj_box", "events": {
            "draw": "draw_set_colour(c_red); draw_rectangle(8, 8, 39, 29, false);",
            "step": "steps += 1; if (steps == 70) game_end();", "create": "steps = 0;"}}],
        "rooms": [{"name": "r0", "width": 64, "height": 48, "instances": [{"object": "obj_box", "x": 0, "y": 0}]}]})");
    ASSERT_EQ(RunCommand(ShellQuote(TestPath_Packgame()) + " " + ShellQuote(game.Path()) + " -o " +
                         ShellQuote(dir / "game.win"))
                  .exitCode,
              0);

    const RunResult run = RunCommand("cd " + ShellQuote(dir.Path()) + " && XDG_DATA_HOME=" + ShellQuote(dir / "data") +
                                     " ASAN_OPTIONS=detect_leaks=0 " + command);
    EXPECT_EQ(run.exitCode, 0) << command << run.output;
    EXPECT_FALSE(HasSanitizerReport(run.output)) << run.output;
    const std::string png = ReadText(dir / "data/shot/shot.png");
    int32_t width = 0;
    int32_t height = 0;
    uint32_t* pixels = PNG_Decode(png.data(), png.size(), &width, &height, false);
    ASSERT_NE(pixels, nullptr) << run.output;
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    if (width == 64 && height == 48) {
        EXPECT_EQ(pixels[20 * 64 + 20] & 0xFFFFFFu, 0xFF0000u);  // 0xAARRGGBB: inside the rectangle
        EXPECT_NE(pixels[40 * 64 + 50] & 0xFFFFFFu, 0xFF0000u);  // outside it
    }
    PNG_FreeDecoder(pixels);
}

}  // namespace
