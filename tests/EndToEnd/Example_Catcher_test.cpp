// The example game of the reference (examples/catcher), written from docs/ alone: it packs without
// warnings, and played back from a recording it goes from its title room to its play room and
// back, counts its score and keeps the best score in its save folder from one run to the next.
#include "TestPaths.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "EndToEnd/EndToEnd_Run.h"
#include "IO/IO_Record.h"
#include "Support/SupportTestFolder.h"

namespace {

// One step of the recording with `key` pressed (0: no key).
IO_LiveState Step(int key = 0)
{
    IO_LiveState step;
    if (key != 0) {
        step.keyPressed[key] = step.keyDown[key] = 1;
        step.lastKey = step.currentKey = key;
    }
    return step;
}

TEST(ExampleCatcher, PlaysARoundAndKeepsTheBestScoreBetweenRuns)
{
    CScratchFolder dir;
    const std::string game = dir / "catcher.win";
    const RunResult packed = RunCommand(ShellQuote(TestPath_Packgame()) + " " +
                                        ShellQuote(std::string(TestPath_Fixtures()) + "/../../examples/catcher") +
                                        " -o " + ShellQuote(game) + " --warnings-as-errors");
    ASSERT_EQ(0, packed.exitCode) << packed.output;
    EXPECT_EQ("", packed.output);

    // Enter on the title starts a round; the coin placed above the basket falls into it; Escape
    // ends the round, and Escape on the title ends the game.
    std::vector<IO_LiveState> steps = {Step(), Step(13)};
    steps.resize(steps.size() + 40);
    steps.push_back(Step(27));
    steps.resize(steps.size() + 3);
    steps.push_back(Step(27));
    steps.resize(steps.size() + 5);
    {
        std::ofstream file(dir / "round.rec", std::ios::binary);
        for (const IO_LiveState& step : steps) {
            uint8_t frame[IO_FRAME_BYTES];
            IO_EncodeFrame(step, frame);
            file.write(reinterpret_cast<const char*>(frame), sizeof frame);
        }
    }

    const char* expected[] = {
        "best score 0\nscore 10\nnew best score 10\nround over with score 10\n",
        "best score 10\nscore 10\nround over with score 10\n",
    };
    for (const char* messages : expected) {
        std::filesystem::remove(dir / "messages.txt");
        const RunResult run = RunCommand(
            "cd " + ShellQuote(dir.Path()) +
            " && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null "
            "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 XDG_DATA_HOME=" +
            ShellQuote(dir / "data") + " TMPDIR=" + ShellQuote(dir.Path()) + " timeout 120 " +
            ShellQuote(TestPath_Runner()) + " -game catcher.win -playback round.rec -output messages.txt");
        EXPECT_EQ(0, run.exitCode) << run.output;
        EXPECT_EQ(messages, ReadText(dir / "messages.txt")) << run.output;
        EXPECT_EQ(std::string::npos, run.output.find("ERROR")) << run.output;
    }
    EXPECT_EQ(4u, std::filesystem::file_size(dir / "data/catcher/best.sav"));
}

}  // namespace
