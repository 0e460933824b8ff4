/*
 * Checks how voices are given out, found, stolen, paused and released, and how the engine answers
 * when it is shut down or switched off. The pool keeps one source for music and gives the others
 * to sounds, so the tests fill it, resize it or empty it and then look voices up by id. The sounds
 * are looped where a voice has to stay busy, because the samples last only a tenth of a second.
 * The pool's size is shared by all tests, so the fixture resets it.
 */
#include <gtest/gtest.h>

#include "Sound/Audio_Asset.h"
#include "Sound/Audio_Stream.h"
#include "Sound/Audio_Voice.h"
#include "Sound/OpenAL/Sound_DeviceOpenAL.h"
#include "Sound/SoundTestSupport.h"

namespace {

class AudioVoiceTest : public AudioEngineTest {
protected:
    void SetUp() override
    {
        AudioEngineTest::SetUp();
        LoadSounds({{"tone.wav", 0, 1.0f, MakeWav(1, 22050, 2205)}, {"other.wav", 0, 1.0f, MakeWav(1, 22050, 2205)}});
    }
    void TearDown() override
    {
        // The pool's size outlives a game; put it back for the next test.
        Audio_SetChannelCount(AUDIO_DEFAULT_SOURCES);
        AudioEngineTest::TearDown();
    }
    static SoundALState StateOf(const AudioVoice* voice)
    {
        return SoundAL_SourceState(Audio_SourceName(voice->sourceIndex));
    }
};

TEST_F(AudioVoiceTest, VoiceIdsCountUpAndTheMusicVoiceIsNeverFound)
{
    // Ids start above the base because the music voice holds the base id itself. A lookup of that
    // id gives null, so calls that take a voice id cannot reach the music voice by accident.
    const int32_t first = Audio_PlaySimpleSound(0, 1, 1);
    const int32_t second = Audio_PlaySimpleSound(0, 1, 1);
    EXPECT_GT(first, AUDIO_VOICE_ID_BASE);
    EXPECT_EQ(second, first + 1);
    ASSERT_NE(Audio_MusicVoice(), nullptr);
    EXPECT_EQ(Audio_MusicVoice()->voiceId, static_cast<uint32_t>(AUDIO_VOICE_ID_BASE));
    EXPECT_EQ(Audio_FindVoice(AUDIO_VOICE_ID_BASE), nullptr);
    EXPECT_TRUE(Audio_IsPlaying(first));
    EXPECT_TRUE(Audio_Exists(first));
    Audio_StopSound(first);
    EXPECT_FALSE(Audio_IsPlaying(first));
    EXPECT_TRUE(Audio_IsPlaying(second));
}

TEST_F(AudioVoiceTest, AMissingAssetAnswersZeroWithALine)
{
    testing::internal::CaptureStdout();
    // A missing sound answers 0, while -1 means that the sound exists but no voice could be had.
    // Callers that test for success need a result above 0.
    EXPECT_EQ(Audio_PlaySimpleSound(7, 1, 0), 0);
    EXPECT_EQ(Audio_PlaySoundAt(-1, 0, 0, 0, 100, 1000, 1, 0, 1), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Error: no sound exists for soundid 7\n"), std::string::npos);
    EXPECT_NE(out.find("Error: no sound exists for soundid -1\n"), std::string::npos);
}

// With every voice playing at priorities 5, 3, 3, 7 and 10 for the rest, a sound of priority 4
// takes the first voice of priority 3; one of priority 3 finds nothing.
TEST_F(AudioVoiceTest, TheLowestPriorityBelowTheNewOneIsStolen)
{
    const float priorities[] = {5, 3, 3, 7};
    // One source belongs to the music voice: 128 sources leave 127 for sounds.
    const int32_t voices = Audio_SourceCount() - 1;
    ASSERT_EQ(voices, 127);
    for (int32_t i = 0; i < voices; ++i)
        ASSERT_GT(Audio_PlaySimpleSound(0, i < 4 ? priorities[i] : 10, 1), 0);
    // The id is saved first because the thief takes over the same voice slot under a new id, after
    // which the old id must find nothing.
    const uint32_t victimBefore = Audio_Voices()[1]->voiceId;
    const int32_t stolen = Audio_PlaySimpleSound(1, 4, 1);
    ASSERT_GT(stolen, 0);
    EXPECT_EQ(Audio_Voices()[1]->voiceId, static_cast<uint32_t>(stolen));
    EXPECT_EQ(Audio_FindVoice(static_cast<int32_t>(victimBefore)), nullptr);
    // The lowest priority left is the 3 of voice 2, and an equal priority is not enough to steal.
    EXPECT_EQ(Audio_PlaySimpleSound(1, 3, 1), -1);
    // A stopped plain voice is reused before anything is stolen.
    Audio_StopSound(static_cast<int32_t>(Audio_Voices()[50]->voiceId));
    const int32_t reused = Audio_PlaySimpleSound(1, 0, 1);
    EXPECT_EQ(Audio_Voices()[50]->voiceId, static_cast<uint32_t>(reused));
}

TEST_F(AudioVoiceTest, StoppingAnAssetLeavesItsMusicPlaying)
{
    Audio_PlayMusic(0, true);
    const int32_t voice = Audio_PlaySimpleSound(0, 1, 1);
    EXPECT_TRUE(Audio_MusicIsPlaying());
    // Id 0 is the asset, so this stops every sound voice playing it but passes over the music
    // voice.
    Audio_StopSound(0);
    EXPECT_FALSE(Audio_IsPlaying(voice));
    EXPECT_TRUE(Audio_MusicIsPlaying());
    EXPECT_TRUE(Audio_IsPlaying(0));  // the music voice counts for its asset
    Audio_StopMusic();
    EXPECT_FALSE(Audio_IsPlaying(0));
}

TEST_F(AudioVoiceTest, PauseAndResumeFollowTheSource)
{
    const int32_t voice = Audio_PlaySimpleSound(0, 1, 1);
    Audio_PauseSound(voice);
    EXPECT_TRUE(Audio_IsPaused(voice));
    // A paused voice still counts as playing, so a caller that wants to know whether it is heard
    // must ask both questions.
    EXPECT_TRUE(Audio_IsPlaying(voice));
    Audio_ResumeAll();
    EXPECT_FALSE(Audio_IsPaused(voice));
    Audio_PauseAll();
    // Asked by asset index this time: the answer comes from the voices that play asset 0.
    EXPECT_TRUE(Audio_IsPaused(0));
    Audio_StopAll();
    EXPECT_FALSE(Audio_IsPlaying(0));
}

TEST_F(AudioVoiceTest, TheChannelCountHasAFloorAndACeiling)
{
    // One is raised to two, the least that leaves a source for music and one for sounds.
    Audio_SetChannelCount(1);
    EXPECT_EQ(Audio_SourceCount(), 2);
    const int32_t only = Audio_PlaySimpleSound(0, 1, 1);
    EXPECT_GT(only, 0);
    EXPECT_EQ(Audio_PlaySimpleSound(0, 1, 1), -1);  // one voice, not stolen at the same priority
    testing::internal::CaptureStdout();
    Audio_SetChannelCount(2);  // the current count: nothing happens
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Ten million asks for more than the device has: the pool holds what it gives and works.
    testing::internal::CaptureStdout();
    Audio_SetChannelCount(10000000);
    testing::internal::GetCapturedStdout();
    EXPECT_GE(Audio_SourceCount(), 2);
    EXPECT_LE(Audio_SourceCount(), SOUND_AL_MAX_SOURCES);
    EXPECT_GT(Audio_PlaySimpleSound(0, 1, 1), 0);
    Audio_PlayMusic(1, true);
    EXPECT_TRUE(Audio_MusicIsPlaying());
}

TEST_F(AudioVoiceTest, ListenerMasksOfVoices)
{
    const int32_t voice = Audio_PlaySimpleSound(0, 1, 1);
    EXPECT_EQ(Audio_SoundGetListenerMask(voice), 1u);
    Audio_SoundSetListenerMask(voice, 6);
    EXPECT_EQ(Audio_SoundGetListenerMask(voice), 6u);
    // An id that no voice holds answers the default mask of 1, the same as a voice whose mask was
    // never set.
    EXPECT_EQ(Audio_SoundGetListenerMask(voice + 1000), 1u);
}

TEST_F(AudioVoiceTest, ShutdownIsSafeTwiceAndWithoutAStart)
{
    // A looped sound is left playing so that the first shutdown has a live voice to release. The
    // second finds nothing left to do, and a later play answers 0 as for a missing sound, since
    // the asset table is empty.
    Audio_PlaySimpleSound(0, 1, 1);
    Audio_Quit();
    Audio_Quit();
    EXPECT_EQ(Audio_SourceCount(), 0);
    EXPECT_EQ(Audio_AssetCount(), 0);
    EXPECT_EQ(Audio_PlaySimpleSound(0, 1, 1), 0);
    SoundDriver_Quit();
    SoundDriver_Quit();
    EXPECT_FALSE(SoundAL_HasContext());
}

TEST_F(AudioVoiceTest, WithAudioOffNothingOpensAndEveryCallAnswersItsDefault)
{
    // The second argument turns audio off although the first asks for the new engine. A play then
    // answers -1, not the 0 of a missing sound.
    StartDriver(true, true);
    EXPECT_FALSE(SoundAL_HasContext());
    EXPECT_EQ(g_GameOptions.newAudio, 0);  // the new-audio flag is cleared
    EXPECT_EQ(Audio_GetSystem(), 0);
    EXPECT_EQ(Audio_PlaySimpleSound(0, 1, 0), -1);
    EXPECT_FALSE(Audio_IsPlaying(0));
    EXPECT_FALSE(Audio_Exists(0));
    EXPECT_FLOAT_EQ(Audio_SoundLength(0), -1.0f);
    // Nothing is checked after this tick: it only has to return without a device.
    SoundDriver_Tick();
}

}  // namespace
