/*
 * Calls the sound, audio and cd builtins by name and checks their results and the errors they
 * report. A test first starts m_engine in the mode it needs, which also loads one sound as index
 * 0, and then goes through Real, Text or Call and collects messages with TakeError. The mode
 * decides which half of the family works: the sound_ builtins act on the legacy engine,
 * audio_play_sound on the new one, and with audio off both stay quiet. The registration test and
 * the CD test need no engine and start none.
 */
#include <gtest/gtest.h>

#include "Function/FunctionTestSupport.h"
#include "Function/Function_MediaInterface.h"
#include "Sound/Audio_Voice.h"
#include "Sound/Sound_List.h"
#include "Sound/SoundTestSupport.h"

namespace {

class FunctionSoundTest : public FunctionTest {
protected:
    void SetUp() override
    {
        FunctionTest::SetUp();
        int32_t id = -1;
        // The function table outlives a single test, so the family is registered only if
        // sound_play is not found yet. Registering it twice would add the names again.
        if (!Code_Function_Find("sound_play", &id))
            InitSoundFunctions();
    }
    void TearDown() override
    {
        // The engine stops before the base class cleans up. This also runs after tests that never
        // called Start.
        m_engine.Stop();
        FunctionTest::TearDown();
    }

    // The sound driver with one sound, for the builtins to drive.
    struct Engine : SoundEngineRig {
        // The first flag chooses the new engine over the legacy one, and the second turns audio
        // off whatever the first says. The driver has to be running before the sound is loaded.
        void Start(bool newAudio, bool audioOff = false)
        {
            StartDriver(newAudio, audioOff);
            // This is the only sound, so scripts reach it as index 0 and the tests can use 999 as
            // an index that does not exist.
            LoadSounds({{"snd_hit.wav", 0, 1.0f, MakeWav(1, 22050, 2205)}});
        }
    } m_engine;
};

TEST_F(FunctionSoundTest, TheFamilyRegistersEveryNameInOrder)
{
    // Each row is a name and its argument count. The order is part of the check, so a new builtin
    // needs its row at the place where it is registered.
    const RegisteredBuiltin rows[] = {
        {"sound_play", 1}, {"sound_loop", 1}, {"sound_stop", 1}, {"sound_stop_all", 0}, {"sound_isplaying", 1},
        {"sound_volume", 2}, {"sound_fade", 3}, {"sound_pan", 2}, {"sound_background_tempo", 1},
        {"sound_global_volume", 1}, {"sound_set_search_directory", 1}, {"sound_effect_set", 2},
        {"sound_effect_chorus", 8}, {"sound_effect_compressor", 7}, {"sound_effect_echo", 6},
        {"sound_effect_flanger", 8}, {"sound_effect_gargle", 3}, {"sound_effect_equalizer", 4},
        {"sound_effect_reverb", 5}, {"sound_3d_set_sound_position", 4}, {"sound_3d_set_sound_velocity", 4},
        {"sound_3d_set_sound_distance", 3}, {"sound_3d_set_sound_cone", 7}, {"cd_init", 0}, {"cd_present", 0},
        {"cd_number", 0}, {"cd_playing", 0}, {"cd_paused", 0}, {"cd_track", 0}, {"cd_length", 0},
        {"cd_track_length", 1}, {"cd_position", 0}, {"cd_track_position", 0}, {"cd_play", 2}, {"cd_stop", 0},
        {"cd_pause", 0}, {"cd_resume", 0}, {"cd_set_position", 1}, {"cd_set_track_position", 1},
        {"cd_open_door", 0}, {"cd_close_door", 0}, {"MCI_command", 1}, {"audio_listener_position", 3},
        {"audio_listener_velocity", 3}, {"audio_listener_orientation", 6}, {"audio_emitter_position", 4},
        {"audio_emitter_velocity", 4}, {"audio_system", 0}, {"audio_emitter_create", 0}, {"audio_emitter_free", 1},
        {"audio_play_sound", 3}, {"audio_play_sound_on", 4}, {"audio_play_sound_at", 9},
        {"audio_falloff_set_model", 1}, {"audio_stop_sound", 1}, {"audio_pause_sound", 1},
        {"audio_resume_sound", 1}, {"audio_pause_all", 0}, {"audio_resume_all", 0}, {"audio_is_playing", 1},
        {"audio_is_paused", 1}, {"audio_exists", 1}, {"audio_master_gain", 1}, {"audio_emitter_exists", 1},
        {"audio_get_type", 1}, {"audio_emitter_gain", 2}, {"audio_emitter_pitch", 2}, {"audio_emitter_falloff", 4},
        {"audio_channel_num", 1}, {"audio_play_music", 2}, {"audio_stop_music", 0}, {"audio_pause_music", 0},
        {"audio_resume_music", 0}, {"audio_music_is_playing", 0}, {"audio_music_gain", 2},
        {"audio_sound_gain", 3}, {"audio_sound_pitch", 2}, {"audio_stop_all", 0}, {"audio_sound_length", 1},
        {"audio_sound_get_listener_mask", 1}, {"audio_sound_set_listener_mask", 2},
        {"audio_emitter_get_listener_mask", 1}, {"audio_emitter_set_listener_mask", 2},
        {"audio_get_listener_mask", 0}, {"audio_set_listener_mask", 1}, {"audio_get_listener_info", 1},
        {"audio_get_listener_count", 0},
    };
    // The number is fixed at compile time, so a row lost or added by accident stops the build.
    // Change it together with the table.
    static_assert(std::size(rows) == 87);
    ExpectRegisteredInOrder(rows);
}

TEST_F(FunctionSoundTest, PlaySoundChecksItsArguments)
{
    m_engine.Start(true);
    // The sound is passed by name instead of by index, so the kind check refuses it. The next call
    // has the right kinds but two arguments instead of three.
    EXPECT_EQ(Real("audio_play_sound", {S("snd_hit"), R(0), R(0)}), -1.0);
    EXPECT_NE(TakeError().find("Illegal argument type"), std::string::npos);
    EXPECT_EQ(Real("audio_play_sound", {R(0), R(0)}), -1.0);
    EXPECT_NE(TakeError().find("Illegal argument count"), std::string::npos);
    // A successful call answers the id of the new voice, which lies above AUDIO_VOICE_ID_BASE,
    // where a refused one answers -1. The same id is then accepted by audio_is_playing.
    const double voice = Real("audio_play_sound", {R(0), R(0), R(0)});
    EXPECT_GT(voice, AUDIO_VOICE_ID_BASE);
    EXPECT_EQ(Real("audio_is_playing", {R(voice)}), 1.0);
    EXPECT_EQ(Real("audio_system"), 1.0);
    EXPECT_EQ(TakeError(), "");
}

TEST_F(FunctionSoundTest, LegacyBuiltinsReportAMissingSound)
{
    m_engine.Start(false);
    // Playing a missing sound is an error, but asking whether it is playing is not: that answers 0
    // and reports nothing.
    Call("sound_play", {R(999)});
    EXPECT_NE(TakeError().find("Sound does not exist."), std::string::npos);
    EXPECT_EQ(Real("sound_isplaying", {R(999)}), 0.0);
    EXPECT_EQ(TakeError(), "");
    // The sound is looped rather than played once, so it cannot end by itself before the next line
    // asks for it.
    Call("sound_loop", {R(0)});
    EXPECT_EQ(Real("sound_isplaying", {R(0)}), 1.0);
    Call("sound_stop", {R(0)});
    EXPECT_EQ(Real("sound_isplaying", {R(0)}), 0.0);
    // The volume is set to 0.25 and the fade aims at 0.5, so the stored value shows which of the
    // two calls wrote it. 0.25 is exact in binary and compares equal even after being held as a
    // float.
    Call("sound_volume", {R(0), R(0.25)});
    Call("sound_fade", {R(0), R(0.5), R(1000)});
    EXPECT_DOUBLE_EQ(Sound_Data(0)->volume, 0.25);  // a fade leaves the stored volume
    EXPECT_EQ(Real("audio_system"), 0.0);
    EXPECT_EQ(TakeError(), "");
}

TEST_F(FunctionSoundTest, LegacyBuiltinsDoNothingForTheNewEngine)
{
    m_engine.Start(true);
    Call("sound_play", {R(0)});
    // Index 999 does not exist, yet no error is expected: with the new engine the legacy call
    // gives up before it looks the sound up.
    Call("sound_play", {R(999)});
    Call("sound_3d_set_sound_velocity", {R(0), R(1), R(2), R(3)});
    EXPECT_EQ(TakeError(), "");
    EXPECT_FALSE(Audio_IsPlaying(0));
}

TEST_F(FunctionSoundTest, WithAudioOffTheBuiltinsAnswerTheirDefaults)
{
    // The new engine is asked for and audio is switched off at the same time. Off wins, so
    // audio_system answers 0 and not the 1 of a running new engine.
    m_engine.Start(true, true);
    EXPECT_EQ(Real("audio_system"), 0.0);
    EXPECT_EQ(Real("audio_play_sound", {R(0), R(0), R(0)}), -1.0);
    EXPECT_EQ(Real("audio_emitter_create"), -1.0);
    EXPECT_EQ(Real("audio_sound_length", {R(0)}), -1.0);
    // The legacy engine reports this index as missing, but with audio off the call is silent.
    Call("sound_play", {R(999)});
    EXPECT_EQ(TakeError(), "");
}

TEST_F(FunctionSoundTest, CdAndMciAnswerNoDisc)
{
    // No engine is started here, so these answers must not depend on one. The listener count is 1
    // even so, while asking for the details of listener 1 answers -1.
    EXPECT_EQ(Text("MCI_command", {S("open nothing")}), "");
    EXPECT_EQ(Real("cd_present"), 0.0);
    EXPECT_EQ(Real("cd_number"), 0.0);
    EXPECT_EQ(Real("audio_get_listener_count"), 1.0);
    EXPECT_EQ(Real("audio_get_listener_info", {R(1)}), -1.0);
}

}  // namespace
