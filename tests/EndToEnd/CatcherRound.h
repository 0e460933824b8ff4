// One round of the example game examples/catcher, packed from a game folder and played back from a
// recording: Enter on the title starts a round, the coin placed above the basket falls into it,
// Escape ends the round and Escape on the title ends the game.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EndToEnd/EndToEnd_Run.h"
#include "IO/IO_Record.h"
#include "Support/SupportTestFolder.h"
#include "TestPaths.h"

// What the game writes with show_debug_message in its first and second run (the best score of the
// first is read back by the second).
inline const char* const kCatcherRoundMessages[] = {
    "best score 0\nscore 10\nnew best score 10\nround over with score 10\n",
    "best score 10\nscore 10\nround over with score 10\n",
};

// Packs `gameDir` into `dir`/catcher.win as the reference tells a user to (warnings fail it).
inline RunResult CatcherRound_Pack(const std::string& gameDir, const std::string& dir)
{
    return RunCommand(ShellQuote(TestPath_Packgame()) + " " + ShellQuote(gameDir) + " -o " +
                      ShellQuote(dir + "/catcher.win") + " --warnings-as-errors");
}

// Writes the round's recording as `dir`/round.rec.
inline void CatcherRound_WriteRecording(const std::string& dir)
{
    auto step = [](int key) {
        IO_LiveState state;
        if (key != 0) {
            state.keyPressed[key] = state.keyDown[key] = 1;
            state.lastKey = state.currentKey = key;
        }
        return state;
    };
    std::vector<IO_LiveState> steps = {step(0), step(13)};
    steps.resize(steps.size() + 40);
    steps.push_back(step(27));
    steps.resize(steps.size() + 3);
    steps.push_back(step(27));
    steps.resize(steps.size() + 5);
    std::ofstream file(dir + "/round.rec", std::ios::binary);
    for (const IO_LiveState& state : steps) {
        uint8_t frame[IO_FRAME_BYTES];
        IO_EncodeFrame(state, frame);
        file.write(reinterpret_cast<const char*>(frame), sizeof frame);
    }
}

// Plays `dir`/catcher.win headless with the recording, its save folder inside `dir`; the messages
// the game wrote are left in `dir`/messages.txt.
inline RunResult CatcherRound_Play(const std::string& dir)
{
    std::filesystem::remove(dir + "/messages.txt");
    return RunCommand("cd " + ShellQuote(dir) +
                      " && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null "
                      "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 XDG_DATA_HOME=" +
                      ShellQuote(dir + "/data") + " TMPDIR=" + ShellQuote(dir) + " timeout 120 " +
                      ShellQuote(TestPath_Runner()) + " -game catcher.win -playback round.rec -output messages.txt");
}

// Packs the game folder, plays the round twice and checks what the game wrote each time and the
// best score it kept.
inline void CatcherRound_Expect(const std::string& gameDir)
{
    CScratchFolder dir;
    const RunResult packed = CatcherRound_Pack(gameDir, dir.Path());
    ASSERT_EQ(0, packed.exitCode) << packed.output;
    EXPECT_EQ("", packed.output);
    CatcherRound_WriteRecording(dir.Path());
    for (const char* messages : kCatcherRoundMessages) {
        const RunResult run = CatcherRound_Play(dir.Path());
        EXPECT_EQ(0, run.exitCode) << run.output;
        EXPECT_EQ(messages, ReadText(dir / "messages.txt")) << run.output;
        EXPECT_EQ(std::string::npos, run.output.find("ERROR")) << run.output;
        EXPECT_FALSE(HasSanitizerReport(run.output)) << run.output;
    }
    EXPECT_EQ(4u, std::filesystem::file_size(dir / "data/catcher/best.sav"));
}
