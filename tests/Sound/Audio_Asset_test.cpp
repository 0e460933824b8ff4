#include <gtest/gtest.h>

#include "Sound/Audio_Asset.h"
#include "Sound/Audio_State.h"
#include "Sound/Audio_Voice.h"
#include "Sound/SoundTestSupport.h"

namespace {

using AudioAssetTest = AudioEngineTest;

TEST_F(AudioAssetTest, TheKindWordGivesTheStreamingFlags)
{
    struct Row {
        int32_t kind;
        bool streamed, compressed, decode;
    };
    const Row rows[] = {{0, false, false, false},  {5, true, true, false},      {-3, false, false, false},
                        {100, true, true, false},  {101, false, false, false},  {102, false, true, false},
                        {103, false, false, true}, {104, false, false, false}};
    std::vector<TestSound> sounds;
    for (const Row& row : rows)
        sounds.push_back({"s" + std::to_string(sounds.size()) + ".wav", row.kind});
    LoadSounds(sounds);
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].kind);
        const AudioAsset* asset = Audio_GetAsset(static_cast<int32_t>(i));
        ASSERT_NE(asset, nullptr);
        EXPECT_EQ(asset->streamed, rows[i].streamed);
        EXPECT_EQ(asset->compressed, rows[i].compressed);
        EXPECT_EQ(asset->decodeAtLoad, rows[i].decode);
        EXPECT_EQ(Audio_GetType(static_cast<int32_t>(i)), rows[i].streamed ? 1 : 0);
    }
}

TEST_F(AudioAssetTest, NamesAreFoundWithTheirExtensionOnly)
{
    LoadSounds({{"abcd.ogg", 102}, {"abc", 0}, {"abc.ogg", 102}});
    EXPECT_EQ(Audio_FindByName("abc"), 2);
    EXPECT_EQ(Audio_FindByName("abcd"), 0);
    EXPECT_EQ(Audio_FindByName("ab"), -1);
    EXPECT_EQ(Audio_FindByName(nullptr), -1);
}

TEST_F(AudioAssetTest, QueriesOutsideTheTableGiveTheirDefaults)
{
    LoadSounds({{"a.wav", 0, 0.5f, MakeWav(1, 22050, 100)}, {""}});
    for (int32_t index : {-1, 1, 2}) {
        SCOPED_TRACE(index);
        EXPECT_FLOAT_EQ(Audio_GetAssetGain(index), 1.0f);
        EXPECT_FLOAT_EQ(Audio_GetAssetPitch(index), 1.0f);
        EXPECT_EQ(Audio_GetType(index), -1);
        EXPECT_FLOAT_EQ(Audio_SoundLength(index), -1.0f);
    }
    EXPECT_FLOAT_EQ(Audio_GetAssetGain(0), 0.5f);
}

TEST_F(AudioAssetTest, TheLengthOfAWavIsMeasuredOnceAndKept)
{
    // 176400 bytes of 16-bit stereo at 44100 Hz: one second.
    LoadSounds({{"one.wav", 0, 1.0f, MakeWav(2, 44100, 44100)}});
    AudioAsset* asset = Audio_GetAsset(0);
    ASSERT_NE(asset, nullptr);
    ASSERT_NE(asset->buffer, 0u);
    EXPECT_FLOAT_EQ(Audio_SoundLength(0), 1.0f);
    asset->buffer = 0;  // no buffer left to ask: the kept length answers
    EXPECT_FLOAT_EQ(Audio_SoundLength(0), 1.0f);
}

// Damaged chunks: an entry or file image that does not fit the image refuses its chunk (and so the
// file) with its console line, where the game used to start without the sound; no sound of the
// chunk is kept. Both engines read the chunks alike.
TEST_F(AudioAssetTest, ADamagedEntryRefusesItsChunkWithALine)
{
    struct Damage {
        const char* what;
        void (*apply)(SoundImage&);
        const char* line;
        bool sond;  // the damage is in "SOND" (else in "AUDO")
    };
    const Damage damages[] = {
        {"entry offset past the image", [](SoundImage& i) { std::memcpy(&i.bytes[i.sond + 4], "\xF0\xFF\xFF\x0F", 4); },
         "sound entry", true},
        {"name text past the image",
         [](SoundImage& i) { std::memcpy(&i.bytes[i.sondEntries[1]], "\xFF\xFF\xFF\xFF", 4); }, "sound name", true},
        {"file-name text past the image",
         [](SoundImage& i) { std::memcpy(&i.bytes[i.sondEntries[0] + 12], "\xF0\xFF\xFF\x0F", 4); }, "sound file name",
         true},
        {"file size past the image",
         [](SoundImage& i) { std::memcpy(&i.bytes[i.audoEntries[0]], "\xF0\xFF\xFF\x0F", 4); }, "sound file", false},
        {"AUDO entry offset past the image",
         [](SoundImage& i) { std::memcpy(&i.bytes[i.audo + 4], "\xF0\xFF\xFF\x0F", 4); }, "sound file size", false},
        // A SOND entry's index into the AUDO list: found out by the AUDO reader, named by the entry.
        {"AUDO index past the AUDO list",
         [](SoundImage& i) { std::memcpy(&i.bytes[i.sondEntries[0] + 32], "\x02\x00\x00\x00", 4); },
         "in chunk SOND, entry 0: AUDO index 2 lies outside the AUDO list of 2 sound files", false},
        {"negative AUDO index other than -1",
         [](SoundImage& i) { std::memcpy(&i.bytes[i.sondEntries[1] + 32], "\xFE\xFF\xFF\xFF", 4); },
         "in chunk SOND, entry 1: AUDO index -2 lies outside", false},
        // A sound played from the data file whose slot holds no file: it used to load without it.
        {"AUDO index of an empty slot", [](SoundImage& i) { std::memcpy(&i.bytes[i.audo + 8], "\0\0\0\0", 4); },
         "in chunk SOND, entry 1: AUDO index 1 names an empty slot of the AUDO list", false},
    };
    for (const Damage& d : damages) {
        for (bool newAudio : {true, false}) {
            SCOPED_TRACE(std::string(d.what) + (newAudio ? ", new engine" : ", legacy engine"));
            Stop();
            StartDriver(newAudio);
            LoadSounds({{"hit.wav", 0, 1.0f, MakeWav(1, 22050, 100)}, {"ok.wav", 0, 1.0f, MakeWav(1, 22050, 100)}},
                       d.apply);
            EXPECT_TRUE(Printed(d.line)) << m_output;
            EXPECT_EQ(m_sondRead, !d.sond);
            EXPECT_EQ(m_audoRead, d.sond);
            if (newAudio) {
                const AudioAsset* kept = Audio_GetAsset(1);
                EXPECT_TRUE(kept == nullptr || kept->buffer == 0);
            }
        }
    }
}

// -1 is a sound without a file image in the data file (a streamed one): no damage, and the other
// sounds keep theirs. A sound that plays from its own file (kind 3: streamed in the new engine,
// multimedia in the legacy one) takes no image whatever slot its entry names.
TEST_F(AudioAssetTest, AnAudoIndexOfMinusOneIsASoundWithoutAnImage)
{
    const struct {
        int32_t kind, index;
    } cases[] = {{1, -1}, {3, 0}};
    for (bool newAudio : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(newAudio ? "new engine" : "legacy engine") + ", kind " + std::to_string(c.kind));
            Stop();
            StartDriver(newAudio);
            LoadSounds({{"music.ogg", c.kind, 1.0f, {}, c.index}, {"ok.wav", 0, 1.0f, MakeWav(1, 22050, 100)}});
            EXPECT_TRUE(m_sondRead && m_audoRead) << m_output;
            EXPECT_FALSE(Printed("Bad game data")) << m_output;
            if (newAudio) {
                ASSERT_NE(Audio_GetAsset(1), nullptr);
                EXPECT_NE(Audio_GetAsset(1)->buffer, 0u);
            }
        }
    }
}

TEST_F(AudioAssetTest, AListThatDoesNotFitItsChunkLoadsNothing)
{
    LoadSounds({{"a.wav", 0, 1.0f, MakeWav(1, 22050, 100)}},
               [](SoundImage& i) { std::memcpy(&i.bytes[i.sond], "\x00\x00\x00\x40", 4); });
    EXPECT_EQ(Audio_AssetCount(), 0);
    EXPECT_TRUE(Printed("sound list")) << m_output;
}

TEST_F(AudioAssetTest, AWavThatFreealutRefusesGivesNoBufferAndNoVoice)
{
    std::vector<uint8_t> bad = MakeWav(1, 22050, 100);
    bad[20] = 0x55;  // an unknown sample format
    LoadSounds({{"bad.wav", 0, 1.0f, bad}});
    ASSERT_NE(Audio_GetAsset(0), nullptr);
    EXPECT_EQ(Audio_GetAsset(0)->buffer, 0u);
    EXPECT_TRUE(Printed("could not be loaded")) << m_output;
    EXPECT_EQ(Audio_PlaySimpleSound(0, 1, 0), -1);
}

TEST(AudioFadeFrames, FrameTimeFollowsTheRoomSpeed)
{
    struct Row {
        int32_t timeMs, speed, frames;
    };
    const Row rows[] = {{1000, 30, 30}, {1000, 60, 62}, {10, 30, 1}, {500, 2000, 500}, {1000, 0, 30}, {1000, -5, 30}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.timeMs) + " ms at " + std::to_string(row.speed));
        EXPECT_EQ(Audio_FadeFramesAt(row.timeMs, row.speed), row.frames);
    }
}

}  // namespace
