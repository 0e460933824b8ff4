// Games that make sound, run by the built runner into OpenAL Soft's wave-file writer: the written
// samples say what was heard.
#include <gtest/gtest.h>

#include "EndToEnd/AudioWaveSupport.h"

namespace {

// A 1 s 440 Hz effect and a 3 s 880 Hz streamed track, looped: the effect sounds for about a
// second, the track until the game ends.
TEST_F(RunnerAudioTest, EffectAndStreamedTrackAreHeard)
{
    const std::string game = PackFixture("audio", "audio.win");
    ASSERT_FALSE(game.empty());
    ASSERT_TRUE(std::filesystem::exists(m_dir + "/mus_track.ogg"));  // streamed: beside the data file
    UseWaveWriter();
    EXPECT_EQ(RunForMessages(game, {}), "system 1\nlengths 1 3\nvoice 200001\nplaying 1 1\n");
    const auto windows = Heard({440.0, 880.0});
    ASSERT_GE(windows.size(), 20u);
    EXPECT_GE(Count(windows, 0), 9);
    EXPECT_LE(Count(windows, 0), 12);
    EXPECT_GE(Count(windows, 1), 22);
    EXPECT_TRUE(windows[windows.size() - 2][1]) << "the track plays until the game ends";
    EXPECT_FALSE(windows[windows.size() - 2][0]);
}

// With -noaudio a game of either engine runs to its end, opens no device (the wave writer writes
// nothing) and the builtins answer their defaults.
struct SNoAudioCase {
    const char* name;
    const char* fixture;
    const char* messages;
    friend void PrintTo(const SNoAudioCase& c, std::ostream* os) { *os << c.name; }
};

class RunnerNoAudioTest : public RunnerAudioTest, public testing::WithParamInterface<SNoAudioCase> {};

TEST_P(RunnerNoAudioTest, NothingIsOpenedAndTheGameEnds)
{
    const std::string game = PackFixture(GetParam().fixture, "game.win");
    ASSERT_FALSE(game.empty());
    UseWaveWriter();
    EXPECT_EQ(RunForMessages(game, {"-noaudio"}), GetParam().messages);
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/wave.wav"));
}

INSTANTIATE_TEST_SUITE_P(Games, RunnerNoAudioTest,
                         testing::Values(SNoAudioCase{"NewEngine", "audio",
                                                      "system 0\nlengths -1 -1\nvoice -1\nplaying 0 0\n"},
                                         SNoAudioCase{"LegacyEngine", "audiolegacy", "system 0\nvoice -1\nplaying 0\n"}),
                         [](const testing::TestParamInfo<SNoAudioCase>& info) { return info.param.name; });

// The legacy engine: sound_play is heard and playing, sound_volume silences it from the next
// frame, sound_play(999) reports, and the new engine's builtins answer nothing.
TEST_F(RunnerAudioTest, LegacyGameIsHeardAndReportsAMissingSound)
{
    const std::string game = PackFixture("audiolegacy", "legacy.win");
    ASSERT_FALSE(game.empty());
    UseWaveWriter();
    const pid_t pid = Start(game, {"-output", "messages.txt"});
    ASSERT_GT(pid, 0);
    WaitForExit(pid);  // the report's dialog, answered headless, may end the game there
    const std::string out = ReadWhole(m_dir + "/out.txt");
    EXPECT_NE(out.find("Sound does not exist."), std::string::npos) << out;
    EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out;
    EXPECT_EQ(ReadWhole(m_dir + "/messages.txt").rfind("system 0\nvoice -1\nplaying 1\n", 0), 0u);
    // A 3 s tone, silenced by the volume call long before the game ends.
    const auto windows = Heard({440.0});
    ASSERT_GE(windows.size(), 14u);
    EXPECT_GE(Count(windows, 0), 1);
    EXPECT_LT(Count(windows, 0), static_cast<int>(windows.size()) - 3);
    EXPECT_FALSE(windows[windows.size() - 2][0]);
}

// game_restart and the game's end while a streamed track plays: every stream stops before the
// game's data goes, with no sanitizer report.
TEST_F(RunnerAudioTest, RestartAndEndWhileAStreamPlays)
{
    const std::string game = PackFixture("audiorestart", "restart.win");
    ASSERT_FALSE(game.empty());
    EXPECT_EQ(RunForMessages(game, {}), "restart\nmusic 1\n");
}

// The demo that `make demo` runs: its streamed theme, a slow glide from 220 to 330 Hz, is heard
// from the file packgame copied beside the data file.
TEST_F(RunnerAudioTest, TheDemoPlaysItsStreamedTheme)
{
    const std::string game = PackFixture("../../examples/demo", "demo.win");
    ASSERT_FALSE(game.empty());
    ASSERT_TRUE(std::filesystem::exists(m_dir + "/mus_theme.ogg"));
    UseWaveWriter();
    const pid_t pid = Start(game);
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_TRUE(WaitForLine(pid, "StartGame() - DONE\n", &status));
    // Once the wave writer holds three seconds the game is ended as the system would end it.
    const std::string wave = m_dir + "/wave.wav";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    std::error_code error;
    while (std::filesystem::file_size(wave, error) < 3 * kWaveRate * 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid), 0) << ReadWhole(m_dir + "/out.txt");
    const std::vector<int16_t> samples = Samples();
    size_t first = 0;  // the first window of the theme (its attack is half a second)
    while ((first + 1) * kWaveWindow <= samples.size() &&
           LongestQuietRun(samples.data() + first * kWaveWindow, kWaveWindow, 500) == kWaveWindow)
        ++first;
    ASSERT_GE(samples.size(), (first + 15) * kWaveWindow);
    int inTheGlide = 0;  // windows whose pitch lies in the theme's range (a hit may cross one)
    for (size_t w = first + 5; w < first + 15; ++w) {
        const double hertz = ZeroCrossingHertz(samples.data() + w * kWaveWindow, kWaveWindow);
        inTheGlide += hertz > 210.0 && hertz < 340.0 ? 1 : 0;
    }
    EXPECT_GE(inTheGlide, 7);
}

}  // namespace
