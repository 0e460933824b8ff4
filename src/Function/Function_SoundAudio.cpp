// Audio builtins of voices, music and gains.
#include "Function/Function_Sound.h"
#include "Sound/Audio_Asset.h"
#include "Sound/Audio_Tick.h"
#include "Sound/Audio_Voice.h"

// Bridges script calls to the audio engine for playing sounds and music, controlling them and
// setting gains. Each handler converts its arguments by position, makes one engine call and, if it
// is a query or starts a sound, stores the answer in the result. Indices, priorities and similar
// integers go through SoundArg_Int and are rounded, while gains and coordinates stay real. No
// state is kept here, so a value returned by one of the play handlers has to come back from the
// script as argument 0 of the later stop, pause or gain call.
void F_AudioPlaySound(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    // Set before the check so that a call with bad arguments still answers -1 instead of leaving
    // whatever the result held.
    Function_SetReal(result, -1.0);
    // Requires exactly the shape the conversions below rely on: three arguments, all of them real.
    // On failure the engine is not called.
    if (!Function_CheckArguments(argc, args, 3, {VALUE_REAL, VALUE_REAL, VALUE_REAL}))
        return;
    // Replaces the -1 with the engine's own return value. The middle argument stays real, while
    // the first and last are rounded.
    Function_SetReal(result,
                     Audio_PlaySimpleSound(SoundArg_Int(args, 0), Function_Real(args, 1), SoundArg_Int(args, 2)));
}

void F_AudioPlaySoundOn(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Reads four arguments, matching the count this builtin is registered with; the first three
    // are rounded and only the last stays real.
    Function_SetReal(result, Audio_PlaySound(SoundArg_Int(args, 0), SoundArg_Int(args, 1), SoundArg_Int(args, 2),
                                             Function_Real(args, 3)));
}

void F_AudioPlaySoundAt(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Nine arguments by position: a rounded index, six reals passed on in script order, a rounded
    // integer at position 7 and a real at position 8. Adding or moving a parameter means
    // renumbering the positions here and changing the count in the registration table.
    Function_SetReal(result, Audio_PlaySoundAt(SoundArg_Int(args, 0), Function_Real(args, 1), Function_Real(args, 2),
                                               Function_Real(args, 3), Function_Real(args, 4), Function_Real(args, 5),
                                               Function_Real(args, 6), SoundArg_Int(args, 7), Function_Real(args, 8)));
}

void F_AudioStopSound(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    Audio_StopSound(SoundArg_Int(args, 0));
}

void F_AudioPauseSound(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    Audio_PauseSound(SoundArg_Int(args, 0));
}

void F_AudioResumeSound(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    Audio_ResumeSound(SoundArg_Int(args, 0));
}

void F_AudioPauseAll(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Audio_PauseAll();
}

void F_AudioResumeAll(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Audio_ResumeAll();
}

void F_AudioStopAll(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Audio_StopAll();
}

void F_AudioIsPlaying(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    Function_SetFlag(result, Audio_IsPlaying(SoundArg_Int(args, 0)));
}

void F_AudioIsPaused(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    Function_SetFlag(result, Audio_IsPaused(SoundArg_Int(args, 0)));
}

void F_AudioExists(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    Function_SetFlag(result, Audio_Exists(SoundArg_Int(args, 0)));
}

void F_AudioMasterGain(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    Audio_SetMasterGain(Function_Real(args, 0));
}

void F_AudioGetType(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    Function_SetReal(result, Audio_GetType(SoundArg_Int(args, 0)));
}

void F_AudioChannelNum(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    Audio_SetChannelCount(SoundArg_Int(args, 0));
}

void F_AudioPlayMusic(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The loop flag is rounded before the comparison, so 0.5 becomes 0 and does not loop, 0.6
    // becomes 1 and loops, and a negative value does not loop.
    Audio_PlayMusic(SoundArg_Int(args, 0), SoundArg_Int(args, 1) > 0);
}

void F_AudioStopMusic(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Audio_StopMusic();
}

void F_AudioPauseMusic(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Audio_PauseMusic();
}

void F_AudioResumeMusic(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Audio_ResumeMusic();
}

void F_AudioMusicIsPlaying(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetFlag(result, Audio_MusicIsPlaying());
}

void F_AudioMusicGain(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The real value comes first and the integer second, as there is no index to name a target;
    // audio_sound_gain has the same pair after its index.
    Audio_MusicGain(Function_Real(args, 0), SoundArg_Int(args, 1));
}

void F_AudioSoundGain(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    Audio_SoundGain(SoundArg_Int(args, 0), Function_Real(args, 1), SoundArg_Int(args, 2));
}

void F_AudioSoundPitch(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The engine takes the pitch in single precision, so the script's value is narrowed here.
    Audio_SoundPitch(SoundArg_Int(args, 0), static_cast<float>(Function_Real(args, 1)));
}

void F_AudioSoundLength(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    Function_SetReal(result, Audio_SoundLength(SoundArg_Int(args, 0)));
}
