/*
 * Checks the sound path in which a named sound owns a driver sample and each sample owns four
 * OpenAL sources. The fixture starts the driver and loads a small sound table before each test.
 * Tests take a CSound by index, get its sample id from GetSoundId, and pass that id to the
 * SoundDriver calls or to SoundDriver_SampleHandle to look at the sample's state. Volume changes
 * reach the sources in SoundDriver_Tick, so the order of ticks matters.
 */
#include <gtest/gtest.h>

#include "Platform/MemoryManager.h"
#include "Sound/Audio_Asset.h"
#include "Sound/OpenAL/Sound_DeviceOpenAL.h"
#include "Sound/Sound_Hardware.h"
#include "Sound/Sound_List.h"
#include "Sound/SoundTestSupport.h"

namespace {

class SoundLegacyTest : public AudioEngineTest {
protected:
    void SetUp() override
    {
        StartDriver(false);
        // The entry without a name keeps its place in the table: "snd_two" is found at index 2,
        // not 1.
        LoadSounds({{"snd_hit.wav", 0, 0.5f, MakeWav(1, 22050, 2205)}, {""}, {"snd_two.wav", 0, 1.0f, MakeWav(1, 22050, 2205)}});
    }
};

TEST_F(SoundLegacyTest, SoundsAreFoundByTheirExactName)
{
    EXPECT_EQ(Sound_Find("snd_hit"), 0);
    EXPECT_EQ(Sound_Find("SND_HIT"), -1);
    EXPECT_EQ(Sound_Find("snd_two"), 2);
    // The caller owns the returned string even when it is the placeholder, so both results are
    // freed.
    char* missing = Sound_GetName(1);
    EXPECT_STREQ(missing, "<undefined>");
    MEM_FREE(missing);
    char* name = Sound_GetName(0);
    EXPECT_STREQ(name, "snd_hit");
    MEM_FREE(name);
    EXPECT_EQ(Audio_AssetCount(), 0);  // the new engine's table stays empty
}

TEST_F(SoundLegacyTest, FivePlaysCycleTheFourSources)
{
    CSound* sound = Sound_Data(0);
    const int32_t sample = sound->GetSoundId();
    SoundHardwareSample* handle = SoundDriver_SampleHandle(sample);
    ASSERT_NE(handle, nullptr);
    // The index wraps after the fourth source: 0 becomes 1, 2, 3, then 0 again, and the fifth play
    // moves it back to 1.
    const int32_t expected[] = {1, 2, 3, 0, 1};
    for (int32_t next : expected) {
        SoundDriver_Play(sound->fileName.c_str(), sample, false);
        EXPECT_EQ(handle->next, next);
    }
    EXPECT_TRUE(SoundDriver_IsPlaying(sound->fileName.c_str(), sample));
    SoundDriver_StopAll();
    EXPECT_FALSE(SoundDriver_IsPlaying(sound->fileName.c_str(), sample));
}

TEST_F(SoundLegacyTest, AVolumeTakesEffectAtTheNextTick)
{
    CSound* sound = Sound_Data(2);
    const int32_t sample = sound->GetSoundId();
    SoundHardwareSample* handle = SoundDriver_SampleHandle(sample);
    // Without this tick the restored volume would still be pending, and the gain of 1.0 below
    // would not show that the new volume waits.
    SoundDriver_Tick();  // the volume the sound was restored with
    SoundDriver_Play(sound->fileName.c_str(), sample, true);
    SoundDriver_SetVolume(sample, 0.5, 0);
    EXPECT_FLOAT_EQ(SoundAL_SourceGetFloat(handle->sources[0], SoundALParam::Gain), 1.0f);
    SoundDriver_Tick();
    EXPECT_FLOAT_EQ(SoundAL_SourceGetFloat(handle->sources[0], SoundALParam::Gain), 0.5f);
    // The 1000 is in milliseconds: at 30 ticks a second, 29 ticks must leave some volume and the
    // 30th must end the fade.
    SoundDriver_SetVolume(sample, 0.0, 1000);  // 30 ticks without a room
    for (int i = 0; i < 29; ++i)
        SoundDriver_Tick();
    EXPECT_GT(handle->volume, 0.0f);
    SoundDriver_Tick();
    EXPECT_NEAR(handle->volume, 0.0f, 1e-6);
}

// Discarding frees the sample and its OpenAL objects: restoring again and again reuses one entry.
TEST_F(SoundLegacyTest, DiscardAndRestoreKeepOneSample)
{
    CSound* sound = Sound_Data(0);
    // The sample must be in the table before the entries are counted, or the loop would be
    // compared with too low a count.
    sound->GetSoundId();
    const int32_t entries = SoundDriver_SampleCount();
    for (int i = 0; i < 100; ++i) {
        sound->Discard();
        EXPECT_EQ(sound->sampleIndex, -1);
        EXPECT_GE(sound->Restore(), 0);
    }
    EXPECT_EQ(SoundDriver_SampleCount(), entries);
    EXPECT_NE(SoundDriver_SampleHandle(sound->sampleIndex), nullptr);
}

// Four sources a sample: more samples than OpenAL Soft's default 256 sources still load.
TEST_F(SoundLegacyTest, MoreThanSixtyFourSamplesLoad)
{
    const std::vector<uint8_t> wav = MakeWav(1, 22050, 64);
    std::vector<TestSound> sounds;
    for (int i = 0; i < 100; ++i)
        sounds.push_back({"s" + std::to_string(i) + ".wav", 0, 1.0f, wav});
    // 100 samples of four sources each ask for 400 sources, while 256 would be used up after 64
    // samples.
    LoadSounds(sounds);
    for (int i = 0; i < 100; ++i)
        EXPECT_NE(SoundDriver_SampleHandle(Sound_Data(i)->GetSoundId()), nullptr) << i;
}

TEST_F(SoundLegacyTest, MusicHasNoDeviceAndReportsNotPlaying)
{
    // Music goes by its file name, with -1 in place of a sample id.
    SoundDriver_Play("theme.mid", -1, true);
    EXPECT_FALSE(SoundDriver_IsPlaying("theme.mid", -1));
    SoundDriver_Stop("theme.mid", -1);
    SoundHardware::SetVolume(nullptr, -2.0f, 0);
    SoundDriver_Tick();
    EXPECT_FLOAT_EQ(SoundHardware::MusicVolume(), 0.0f);  // clamped to 0..1, never negative
}

}  // namespace
