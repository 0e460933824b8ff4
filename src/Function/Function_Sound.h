// The Sound builtin family: legacy sound builtins, CD builtins with "MCI_command", and the audio
// builtins of the positional engine. Handlers are thin: guards, argument conversions, results.
#pragma once

#include <cstdint>

#include "Function/Function_Args.h"

// Index and integer arguments are rounded (halves to even).
inline int32_t SoundArg_Int(const ScriptValue* args, int32_t i)
{
    // A script value of 2.5 becomes 2, 3.5 becomes 4 and 2.7 becomes 3. The listener mask builtins
    // and audio_get_listener_info don't use this helper but truncate, so there 2.7 becomes 2.
    // Choose between the two on purpose when adding a handler, since the same script value can
    // then name a different sound or emitter.
    return Function_RoundInt32(Function_Real(args, i));
}

// The bodies of "sound_play" and "sound_stop" for a sound index, which compiled scripts call directly.
void Sound_Play(int32_t index);
// The index comes in already rounded. The sound_stop handler forwards here after converting its
// argument, so a change to this body changes both the script builtin and the direct calls.
void Sound_Stop(int32_t index);

// Legacy sound.
FUNCTION_BUILTIN(F_SoundPlay);
FUNCTION_BUILTIN(F_SoundLoop);
FUNCTION_BUILTIN(F_SoundStop);
FUNCTION_BUILTIN(F_SoundStopAll);
// The one per-sound legacy handler that stays silent when the index names no sound, so scripts can
// use it to probe an index.
FUNCTION_BUILTIN(F_SoundIsplaying);
FUNCTION_BUILTIN(F_SoundVolume);
// Takes a sound, a target volume and an integer. The target goes to the driver alone and is not
// remembered in the sound.
FUNCTION_BUILTIN(F_SoundFade);
FUNCTION_BUILTIN(F_SoundPan);
FUNCTION_BUILTIN(F_SoundBackgroundTempo);
FUNCTION_BUILTIN(F_SoundGlobalVolume);
FUNCTION_BUILTIN(F_SoundSetSearchDirectory);
// This handler and the effect and 3D handlers after it use argument 0 only, to find the sound; the
// other values a script passes are not read.
FUNCTION_BUILTIN(F_SoundEffectSet);
FUNCTION_BUILTIN(F_SoundEffectChorus);
FUNCTION_BUILTIN(F_SoundEffectCompressor);
FUNCTION_BUILTIN(F_SoundEffectEcho);
FUNCTION_BUILTIN(F_SoundEffectFlanger);
FUNCTION_BUILTIN(F_SoundEffectGargle);
FUNCTION_BUILTIN(F_SoundEffectEqualizer);
FUNCTION_BUILTIN(F_SoundEffectReverb);
FUNCTION_BUILTIN(F_Sound3dSetSoundPosition);
FUNCTION_BUILTIN(F_Sound3dSetSoundVelocity);
FUNCTION_BUILTIN(F_Sound3dSetSoundDistance);
FUNCTION_BUILTIN(F_Sound3dSetSoundCone);

// CD and MCI.
FUNCTION_BUILTIN(F_CdInit);
FUNCTION_BUILTIN(F_CdPresent);
FUNCTION_BUILTIN(F_CdNumber);
FUNCTION_BUILTIN(F_CdPlaying);
FUNCTION_BUILTIN(F_CdPaused);
FUNCTION_BUILTIN(F_CdTrack);
FUNCTION_BUILTIN(F_CdLength);
FUNCTION_BUILTIN(F_CdTrackLength);
FUNCTION_BUILTIN(F_CdPosition);
FUNCTION_BUILTIN(F_CdTrackPosition);
FUNCTION_BUILTIN(F_CdPlay);
FUNCTION_BUILTIN(F_CdStop);
FUNCTION_BUILTIN(F_CdPause);
FUNCTION_BUILTIN(F_CdResume);
FUNCTION_BUILTIN(F_CdSetPosition);
FUNCTION_BUILTIN(F_CdSetTrackPosition);
FUNCTION_BUILTIN(F_CdOpenDoor);
FUNCTION_BUILTIN(F_CdCloseDoor);
// Sets a text result on each call, an empty one when the argument yields no command text.
FUNCTION_BUILTIN(F_MCI_command);

// Audio: listener and emitters.
FUNCTION_BUILTIN(F_AudioListenerPosition);
FUNCTION_BUILTIN(F_AudioListenerVelocity);
FUNCTION_BUILTIN(F_AudioListenerOrientation);
FUNCTION_BUILTIN(F_AudioEmitterPosition);
FUNCTION_BUILTIN(F_AudioEmitterVelocity);
FUNCTION_BUILTIN(F_AudioSystem);
FUNCTION_BUILTIN(F_AudioEmitterCreate);
FUNCTION_BUILTIN(F_AudioEmitterFree);
FUNCTION_BUILTIN(F_AudioFalloffSetModel);
FUNCTION_BUILTIN(F_AudioEmitterExists);
FUNCTION_BUILTIN(F_AudioEmitterGain);
FUNCTION_BUILTIN(F_AudioEmitterPitch);
FUNCTION_BUILTIN(F_AudioEmitterFalloff);
FUNCTION_BUILTIN(F_AudioSoundGetListenerMask);
FUNCTION_BUILTIN(F_AudioSoundSetListenerMask);
FUNCTION_BUILTIN(F_AudioEmitterGetListenerMask);
FUNCTION_BUILTIN(F_AudioEmitterSetListenerMask);
FUNCTION_BUILTIN(F_AudioGetListenerMask);
FUNCTION_BUILTIN(F_AudioSetListenerMask);
FUNCTION_BUILTIN(F_AudioGetListenerInfo);
FUNCTION_BUILTIN(F_AudioGetListenerCount);

// Audio: voices, music, gains.
FUNCTION_BUILTIN(F_AudioPlaySound);
// Here the emitter comes first and the sound second, while audio_play_sound starts with the sound.
FUNCTION_BUILTIN(F_AudioPlaySoundOn);
FUNCTION_BUILTIN(F_AudioPlaySoundAt);
FUNCTION_BUILTIN(F_AudioStopSound);
FUNCTION_BUILTIN(F_AudioPauseSound);
FUNCTION_BUILTIN(F_AudioResumeSound);
FUNCTION_BUILTIN(F_AudioPauseAll);
FUNCTION_BUILTIN(F_AudioResumeAll);
FUNCTION_BUILTIN(F_AudioIsPlaying);
FUNCTION_BUILTIN(F_AudioIsPaused);
FUNCTION_BUILTIN(F_AudioExists);
FUNCTION_BUILTIN(F_AudioMasterGain);
FUNCTION_BUILTIN(F_AudioGetType);
FUNCTION_BUILTIN(F_AudioChannelNum);
FUNCTION_BUILTIN(F_AudioPlayMusic);
FUNCTION_BUILTIN(F_AudioStopMusic);
FUNCTION_BUILTIN(F_AudioPauseMusic);
FUNCTION_BUILTIN(F_AudioResumeMusic);
FUNCTION_BUILTIN(F_AudioMusicIsPlaying);
FUNCTION_BUILTIN(F_AudioMusicGain);
FUNCTION_BUILTIN(F_AudioSoundGain);
FUNCTION_BUILTIN(F_AudioSoundPitch);
FUNCTION_BUILTIN(F_AudioStopAll);
FUNCTION_BUILTIN(F_AudioSoundLength);
