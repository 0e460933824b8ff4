// The shared tone synthesis: voices come out the same for the same settings (the generated game
// data depends on it), and the WAV writer clips a mix that overshoots instead of wrapping it.
#include <gtest/gtest.h>

#include <cstring>

#include "Runner/LoaderTestSupport.h"
#include "Support/SupportTestFolder.h"
#include "tonesynth/ToneSynth.h"

namespace {

TEST(ToneSynth, VoicesRepeatForTheSameSeedAndKeepTheirLength)
{
    SToneVoice noise;
    noise.noise = true;
    noise.seconds = 0.1;
    noise.seed = 7;
    EXPECT_EQ(Tone_Synthesise(noise, 22050), Tone_Synthesise(noise, 22050));
    SToneVoice other = noise;
    other.seed = 8;
    EXPECT_NE(Tone_Synthesise(noise, 22050), Tone_Synthesise(other, 22050));
    EXPECT_EQ(Tone_Synthesise(noise, 22050).size(), 2205u);
}

TEST(ToneSynth, TheWavWriterClipsSamplesOutsideTheRange)
{
    CScratchFolder folder;
    const std::string path = folder / "mix.wav";
    ASSERT_TRUE(Tone_WriteWav(path, {2.0f, -2.0f, 0.5f, -1.0f}, 22050, 1));
    const std::vector<uint8_t> wav = ReadFileBytes(path);
    ASSERT_EQ(wav.size(), 44u + 8u);
    int16_t samples[4];
    std::memcpy(samples, wav.data() + 44, sizeof samples);
    EXPECT_EQ(samples[0], 32767);
    EXPECT_EQ(samples[1], -32767);
    EXPECT_EQ(samples[2], 16384);
    EXPECT_EQ(samples[3], -32767);
    EXPECT_FALSE(Tone_WriteWav(folder / "missing/mix.wav", {0.0f}, 22050, 1));
}

}  // namespace
