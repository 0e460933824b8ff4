/*
 * Checks what changes from one engine tick to the next: gains and fades, pitch, emitters, falloff
 * models and music that has to wait. The fixture loads two short plain sounds, and the tests play
 * them, call Audio_Tick by hand and then read values back from the voice, asset and emitter
 * records or from the device source. A small integer passed to the sound calls means an asset,
 * while the number a play call returned means that one voice. Ticks are counted as 33 ms frames,
 * since no room sets a speed here.
 */
#include <gtest/gtest.h>

#include "Sound/Audio_Asset.h"
#include "Sound/Audio_Emitter.h"
#include "Sound/Audio_Tick.h"
#include "Sound/Audio_Voice.h"
#include "Sound/OpenAL/Sound_DeviceOpenAL.h"
#include "Sound/SoundTestSupport.h"
#include "Support/Support_DSMap.h"

namespace {

// Asset 0 has gain 0.8 and asset 1 gain 1.0, so a test picks the one whose factor it needs. Both
// last a tenth of a second (2205 samples at 22050 Hz), which is why most plays here are looped:
// the voice must outlive the checks.
class AudioTickTest : public AudioEngineTest {
protected:
    void SetUp() override
    {
        AudioEngineTest::SetUp();
        LoadSounds({{"tone.wav", 0, 0.8f, MakeWav(1, 22050, 2205)}, {"two.wav", 0, 1.0f, MakeWav(1, 22050, 2205)}});
    }
    // Reads what the device was really given, not what the voice record says. A voice that is gone
    // gives -1, a value no check here expects, so the test fails instead of following a null
    // pointer.
    static float SourceFloat(int32_t voiceId, SoundALParam param)
    {
        const AudioVoice* voice = Audio_FindVoice(voiceId);
        return voice != nullptr ? SoundAL_SourceGetFloat(Audio_SourceName(voice->sourceIndex), param) : -1.0f;
    }
};

// Emitter gain 0.5 and asset gain 0.8: the source plays at 0.4; an asset fade to 0 over ten frames
// brings it to 0 in ten ticks.
TEST_F(AudioTickTest, TheSourceGainIsTheProductOfVoiceAssetAndEmitter)
{
    const int32_t emitter = Audio_CreateEmitter();
    Audio_EmitterGain(emitter, 0.5);
    const int32_t voice = Audio_PlaySound(emitter, 0, 1, 1);
    ASSERT_GT(voice, 0);
    Audio_Tick();
    EXPECT_NEAR(SourceFloat(voice, SoundALParam::Gain), 0.4f, 1e-6);
    // Id 0 is the asset, so the fade runs on the asset's factor and the emitter's 0.5 stays. After
    // tick 3, for example, the source is at 0.4 x 0.7 = 0.28.
    Audio_SoundGain(0, 0.0, 330);  // ten frames of 33 ms without a room
    for (int frame = 1; frame <= 10; ++frame) {
        Audio_Tick();
        EXPECT_NEAR(SourceFloat(voice, SoundALParam::Gain), 0.4f * (1.0f - frame / 10.0f), 1e-5) << frame;
    }
    EXPECT_EQ(Audio_GetAsset(0)->fadeFrames, 0);
}

TEST_F(AudioTickTest, FadesStopAtOneButADirectGainDoesNot)
{
    const int32_t voice = Audio_PlaySimpleSound(1, 1, 1);
    AudioVoice_SetGain(Audio_FindVoice(voice), 0.2f, 0);
    // 33 * 4 ms is four frames, so the loop below runs the fade to its end. The target of 2.0 is
    // cut to 1.0, whereas the same value with time 0 is taken as it is.
    AudioVoice_SetGain(Audio_FindVoice(voice), 2.0f, 33 * 4);
    for (int i = 0; i < 4; ++i)
        Audio_Tick();
    EXPECT_FLOAT_EQ(Audio_FindVoice(voice)->gain, 1.0f);
    Audio_SoundGain(voice, 2.0, 0);
    EXPECT_FLOAT_EQ(Audio_FindVoice(voice)->gain, 2.0f);
    EXPECT_FLOAT_EQ(SourceFloat(voice, SoundALParam::Gain), 2.0f);
}

TEST_F(AudioTickTest, PitchIsClampedAndAnAssetPitchServesLaterPlays)
{
    const int32_t voice = Audio_PlaySimpleSound(1, 1, 1);
    // Zero is raised to the floor of 0.0039, about 1/256, and 1000 is lowered to the ceiling of
    // 256.
    Audio_SoundPitch(voice, 0.0f);
    EXPECT_FLOAT_EQ(SourceFloat(voice, SoundALParam::Pitch), 0.0039f);
    Audio_SoundPitch(voice, 1000.0f);
    EXPECT_FLOAT_EQ(Audio_FindVoice(voice)->pitch, 256.0f);
    Audio_SoundPitch(1, 1.5f);
    EXPECT_FLOAT_EQ(Audio_GetAssetPitch(1), 1.5f);
    EXPECT_FLOAT_EQ(Audio_FindVoice(voice)->pitch, 256.0f);  // playing voices keep theirs
    const int32_t later = Audio_PlaySimpleSound(1, 1, 1);
    EXPECT_FLOAT_EQ(SourceFloat(later, SoundALParam::Pitch), 1.5f);
}

TEST_F(AudioTickTest, AnEndedEmitterVoiceLeavesItsEmitterInTheNextTick)
{
    const int32_t emitter = Audio_CreateEmitter();
    const int32_t voice = Audio_PlaySound(emitter, 1, 0, 1);
    ASSERT_GT(voice, 0);
    const AudioVoice* playing = Audio_FindVoice(voice);
    ASSERT_EQ(playing->emitter, Audio_GetEmitter(emitter));
    // Only the device source is stopped, so the voice record still looks active until the tick
    // notices.
    SoundAL_SourceStop(Audio_SourceName(playing->sourceIndex));  // the sound has ended
    Audio_Tick();
    EXPECT_EQ(Audio_FindVoice(voice), nullptr);
    EXPECT_EQ(Audio_GetEmitter(emitter)->voices[0], nullptr);
}

TEST_F(AudioTickTest, EmitterPitchAndGainReachTheirVoices)
{
    const int32_t emitter = Audio_CreateEmitter();
    const int32_t voice = Audio_PlaySound(emitter, 1, 1, 1);
    Audio_EmitterPosition(emitter, 10, 20, 30);
    Audio_Tick();
    EXPECT_TRUE(Audio_IsPlaying(voice));
    // Pitch is applied at once to every voice of the emitter: asset pitch x emitter pitch.
    Audio_SoundPitch(1, 1.5f);
    const int32_t second = Audio_PlaySound(emitter, 1, 1, 1);
    Audio_EmitterPitch(emitter, 2.0);
    EXPECT_FLOAT_EQ(SourceFloat(second, SoundALParam::Pitch), 3.0f);
    Audio_EmitterPitch(emitter, -1.0);  // ignored
    Audio_EmitterGain(emitter, -1.0);   // ignored
    EXPECT_FLOAT_EQ(Audio_GetEmitter(emitter)->pitch, 2.0f);
    EXPECT_FLOAT_EQ(Audio_GetEmitter(emitter)->gain, 1.0f);
    Audio_EmitterGain(emitter, 0.0);
    EXPECT_FLOAT_EQ(Audio_GetEmitter(emitter)->gain, 0.0f);
}

// The first create grows the table by eight; every emitter takes the global mask; a freed
// emitter comes back with its settings.
TEST_F(AudioTickTest, EmittersGrowByEightAndAreReused)
{
    Audio_SetListenerMask(5);
    // Eight ids fill the first block; the ninth create forces the second, hence a count of 16 for
    // nine emitters.
    for (int32_t id = 0; id < 9; ++id) {
        EXPECT_EQ(Audio_CreateEmitter(), id);
        EXPECT_EQ(Audio_EmitterGetListenerMask(id), 5u);
    }
    EXPECT_EQ(Audio_EmitterCount(), 16);
    Audio_EmitterPosition(3, 1, 2, 3);
    Audio_EmitterFalloff(3, 50, 500, 2);
    Audio_EmitterGain(3, 0.25);
    const int32_t voice = Audio_PlaySound(3, 0, 1, 1);
    Audio_FreeEmitter(3);
    EXPECT_FALSE(Audio_EmitterExists(3));
    EXPECT_FALSE(Audio_IsPlaying(voice));
    EXPECT_EQ(Audio_PlaySound(3, 0, 1, 1), -1);
    // Id 3 is handed out again although slots from 9 on were never used, so a caller that keeps a
    // freed id may end up addressing a new emitter.
    EXPECT_EQ(Audio_CreateEmitter(), 3);
    const AudioEmitter* again = Audio_GetEmitter(3);
    EXPECT_FLOAT_EQ(again->position[1], 2.0f);
    EXPECT_FLOAT_EQ(again->falloffRef, 50.0f);
    EXPECT_FLOAT_EQ(again->gain, 0.25f);
    EXPECT_EQ(Audio_PlaySound(99, 0, 1, 1), -1);
}

TEST_F(AudioTickTest, ListenerInfoAndFalloffModels)
{
    EXPECT_EQ(Audio_GetListenerCount(), 1);
    EXPECT_EQ(Audio_GetListenerInfo(1), -1);
    EXPECT_EQ(Audio_GetListenerInfo(-1), -1);
    const int32_t map = Audio_GetListenerInfo(0);
    ASSERT_GE(map, 0);
    // The listener info is a new map that the caller has to destroy.
    DS_MapDestroy(map);
    EXPECT_EQ(SoundAL_CurrentDistanceModel(), 1);
    Audio_SetFalloffModel(4);
    testing::internal::CaptureStdout();
    Audio_SetFalloffModel(7);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Attempting to set audio falloff to unknown model\n");
    EXPECT_EQ(SoundAL_CurrentDistanceModel(), 4);
}

TEST_F(AudioTickTest, PendingMusicWaitsForTheMusicVoice)
{
    // A plain track asked while the music voice is still busy with a stream starts a tick later.
    AudioVoice* music = Audio_MusicVoice();
    // The busy stream is faked by setting the fields by hand; no stream is running. Clearing them
    // below plays the part of the stream's end.
    music->active = true;
    music->streamed = true;
    music->stopping = true;
    Audio_GetAsset(0)->compressed = true;
    music->assetIndex = 0;
    Audio_PlayMusic(1, true);
    EXPECT_TRUE(Audio_PendingMusic().pending);
    EXPECT_EQ(music->assetIndex, 0);
    Audio_GetAsset(0)->compressed = false;
    music->active = false;
    Audio_Tick();
    EXPECT_FALSE(Audio_PendingMusic().pending);
    EXPECT_EQ(music->assetIndex, 1);
    EXPECT_TRUE(Audio_MusicIsPlaying());
}

TEST_F(AudioTickTest, MasterGainIsNeverNegative)
{
    Audio_SetMasterGain(-2.0);
    EXPECT_FLOAT_EQ(SoundAL_ListenerGetGain(), 0.0f);
    Audio_SetMasterGain(0.5);
    EXPECT_FLOAT_EQ(SoundAL_ListenerGetGain(), 0.5f);
}

}  // namespace
