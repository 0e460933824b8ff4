// Registration of the "Sound.." family in its fixed order, each builtin with its argument count.
#include "Code/Code_Function.h"
#include "Function/Function_Sound.h"
#include "Function/Function_MediaInterface.h"

namespace {

// One row of the registration table, tying the name scripts use to its handler and argument count.
// The rows are filled by position, so the order of the fields must match the order in the braces.
struct SoundBuiltin {
    // The script-visible name, spelled exactly as scripts write it; "MCI_command" keeps its
    // capitals while the other names are lower case.
    const char* name;
    BuiltinHandler handler;
    // The number of arguments a script passes, which can be more than the handler reads:
    // sound_effect_chorus is listed with 8 although its handler uses only the first.
    int32_t argCount;
};

// Rows are registered from top to bottom, so a row's place is part of the fixed order and sorting
// or regrouping would change it. The order does not follow the header: audio_falloff_set_model,
// for instance, comes after the play builtins here. A handler that reads a new argument needs its
// count raised in its row as well.
constexpr SoundBuiltin kSoundBuiltins[] = {
    // Legacy sound.
    {"sound_play", F_SoundPlay, 1},
    {"sound_loop", F_SoundLoop, 1},
    {"sound_stop", F_SoundStop, 1},
    {"sound_stop_all", F_SoundStopAll, 0},
    {"sound_isplaying", F_SoundIsplaying, 1},
    {"sound_volume", F_SoundVolume, 2},
    {"sound_fade", F_SoundFade, 3},
    {"sound_pan", F_SoundPan, 2},
    {"sound_background_tempo", F_SoundBackgroundTempo, 1},
    {"sound_global_volume", F_SoundGlobalVolume, 1},
    {"sound_set_search_directory", F_SoundSetSearchDirectory, 1},
    {"sound_effect_set", F_SoundEffectSet, 2},
    {"sound_effect_chorus", F_SoundEffectChorus, 8},
    {"sound_effect_compressor", F_SoundEffectCompressor, 7},
    {"sound_effect_echo", F_SoundEffectEcho, 6},
    {"sound_effect_flanger", F_SoundEffectFlanger, 8},
    {"sound_effect_gargle", F_SoundEffectGargle, 3},
    {"sound_effect_equalizer", F_SoundEffectEqualizer, 4},
    {"sound_effect_reverb", F_SoundEffectReverb, 5},
    {"sound_3d_set_sound_position", F_Sound3dSetSoundPosition, 4},
    {"sound_3d_set_sound_velocity", F_Sound3dSetSoundVelocity, 4},
    {"sound_3d_set_sound_distance", F_Sound3dSetSoundDistance, 3},
    {"sound_3d_set_sound_cone", F_Sound3dSetSoundCone, 7},
    // CD and MCI.
    {"cd_init", F_CdInit, 0},
    {"cd_present", F_CdPresent, 0},
    {"cd_number", F_CdNumber, 0},
    {"cd_playing", F_CdPlaying, 0},
    {"cd_paused", F_CdPaused, 0},
    {"cd_track", F_CdTrack, 0},
    {"cd_length", F_CdLength, 0},
    {"cd_track_length", F_CdTrackLength, 1},
    {"cd_position", F_CdPosition, 0},
    {"cd_track_position", F_CdTrackPosition, 0},
    {"cd_play", F_CdPlay, 2},
    {"cd_stop", F_CdStop, 0},
    {"cd_pause", F_CdPause, 0},
    {"cd_resume", F_CdResume, 0},
    {"cd_set_position", F_CdSetPosition, 1},
    {"cd_set_track_position", F_CdSetTrackPosition, 1},
    {"cd_open_door", F_CdOpenDoor, 0},
    {"cd_close_door", F_CdCloseDoor, 0},
    {"MCI_command", F_MCI_command, 1},
    // Audio.
    {"audio_listener_position", F_AudioListenerPosition, 3},
    {"audio_listener_velocity", F_AudioListenerVelocity, 3},
    {"audio_listener_orientation", F_AudioListenerOrientation, 6},
    {"audio_emitter_position", F_AudioEmitterPosition, 4},
    {"audio_emitter_velocity", F_AudioEmitterVelocity, 4},
    {"audio_system", F_AudioSystem, 0},
    {"audio_emitter_create", F_AudioEmitterCreate, 0},
    {"audio_emitter_free", F_AudioEmitterFree, 1},
    {"audio_play_sound", F_AudioPlaySound, 3},
    {"audio_play_sound_on", F_AudioPlaySoundOn, 4},
    {"audio_play_sound_at", F_AudioPlaySoundAt, 9},
    {"audio_falloff_set_model", F_AudioFalloffSetModel, 1},
    {"audio_stop_sound", F_AudioStopSound, 1},
    {"audio_pause_sound", F_AudioPauseSound, 1},
    {"audio_resume_sound", F_AudioResumeSound, 1},
    {"audio_pause_all", F_AudioPauseAll, 0},
    {"audio_resume_all", F_AudioResumeAll, 0},
    {"audio_is_playing", F_AudioIsPlaying, 1},
    {"audio_is_paused", F_AudioIsPaused, 1},
    {"audio_exists", F_AudioExists, 1},
    {"audio_master_gain", F_AudioMasterGain, 1},
    {"audio_emitter_exists", F_AudioEmitterExists, 1},
    {"audio_get_type", F_AudioGetType, 1},
    {"audio_emitter_gain", F_AudioEmitterGain, 2},
    {"audio_emitter_pitch", F_AudioEmitterPitch, 2},
    {"audio_emitter_falloff", F_AudioEmitterFalloff, 4},
    {"audio_channel_num", F_AudioChannelNum, 1},
    {"audio_play_music", F_AudioPlayMusic, 2},
    {"audio_stop_music", F_AudioStopMusic, 0},
    {"audio_pause_music", F_AudioPauseMusic, 0},
    {"audio_resume_music", F_AudioResumeMusic, 0},
    {"audio_music_is_playing", F_AudioMusicIsPlaying, 0},
    {"audio_music_gain", F_AudioMusicGain, 2},
    {"audio_sound_gain", F_AudioSoundGain, 3},
    {"audio_sound_pitch", F_AudioSoundPitch, 2},
    {"audio_stop_all", F_AudioStopAll, 0},
    {"audio_sound_length", F_AudioSoundLength, 1},
    {"audio_sound_get_listener_mask", F_AudioSoundGetListenerMask, 1},
    {"audio_sound_set_listener_mask", F_AudioSoundSetListenerMask, 2},
    {"audio_emitter_get_listener_mask", F_AudioEmitterGetListenerMask, 1},
    {"audio_emitter_set_listener_mask", F_AudioEmitterSetListenerMask, 2},
    {"audio_get_listener_mask", F_AudioGetListenerMask, 0},
    {"audio_set_listener_mask", F_AudioSetListenerMask, 1},
    {"audio_get_listener_info", F_AudioGetListenerInfo, 1},
    {"audio_get_listener_count", F_AudioGetListenerCount, 0},
};
// Stops the build when a row is added or lost by accident. The array size divided by the size of
// one row gives the row count: 23 legacy, 19 CD and MCI and 45 audio rows make 87. A deliberate
// addition has to change this number too. It does not notice swapped rows or a wrong handler or
// argument count.
static_assert(sizeof kSoundBuiltins / sizeof kSoundBuiltins[0] == 87);

}  // namespace

// The single entry point for registering the family. It lies outside the unnamed namespace so that
// other code can call it, while the table and its row type stay private to this unit.
void InitSoundFunctions()
{
    // Walks the table by reference from first row to last, handing over the three fields of each
    // row. No result is examined, so the loop runs through the whole table.
    for (const SoundBuiltin& builtin : kSoundBuiltins)
        Code_Function_Add(builtin.name, builtin.handler, builtin.argCount);
}
