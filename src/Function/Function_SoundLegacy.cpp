// Legacy sound builtins: nothing (and no report) while the new engine is selected or audio is
// off; a sound index that names no sound reports "Sound does not exist.".
#include "Code/Code_Error.h"
#include "Function/Function_Sound.h"
#include "Sound/Audio_State.h"
#include "Sound/Sound_Hardware.h"
#include "Sound/Sound_List.h"

namespace {

// The common gate of the legacy handlers: either condition alone turns them off. It has to run
// before any sound lookup, because the lookup can report an error and a disabled builtin must stay
// silent.
bool LegacyOff()
{
    return Audio_UseNewAudio() || AudioDisabled != 0;
}

// The sound of argument 0 with its sample loaded, or nullptr after the report.
CSound* SoundOf(const ScriptValue* args, int32_t* sample)
{
    // The index is rounded first, so 4.5 looks up sound 4.
    CSound* sound = Sound_Data(SoundArg_Int(args, 0));
    if (sound == nullptr) {
        Error_ShowAction("Sound does not exist.", false);
        // The caller's sample is left as it was on this path, so callers test the returned pointer
        // before using it.
        return nullptr;
    }
    *sample = sound->GetSoundId();
    return sound;
}

// Shared body of sound_play, sound_loop and the direct Sound_Play call; only the loop flag
// differs.
void PlayOrLoop(const ScriptValue* args, bool loop)
{
    if (LegacyOff())
        return;
    int32_t sample = -1;
    if (CSound* sound = SoundOf(args, &sample)) {
        SoundDriver_Play(sound->fileName.c_str(), sample, loop);
        // Applied after the start, so each play begins with the volume last stored by sound_volume
        // and overrides what a fade left on the sample.
        SoundDriver_SetVolume(sample, sound->volume, 1);
    }
}

// A builtin whose driver call does nothing on this platform: the guard, the lookup and the report.
void LookUpOnly(const ScriptValue* args, void (*driverCall)(int32_t))
{
    if (LegacyOff())
        return;
    int32_t sample = -1;
    // Only the sample reaches the driver, so further script arguments, such as the pan value, are
    // not read. The lookup still matters, since it produces the report for an unknown index.
    if (SoundOf(args, &sample) != nullptr)
        driverCall(sample);
}

}  // namespace

void Sound_Play(int32_t index)
{
    // Wraps the index as a script value so that a direct call takes the same path, with the same
    // guard and report, as the builtin.
    const ScriptValue arg = ScriptValue::Real(index);
    PlayOrLoop(&arg, false);
}

void Sound_Stop(int32_t index)
{
    // This guard also serves the sound_stop handler, which has none of its own.
    if (LegacyOff())
        return;
    const ScriptValue arg = ScriptValue::Real(index);
    int32_t sample = -1;
    if (CSound* sound = SoundOf(&arg, &sample))
        SoundDriver_Stop(sound->fileName.c_str(), sample);
}

void F_SoundPlay(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    PlayOrLoop(args, false);
}

void F_SoundLoop(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    PlayOrLoop(args, true);
}

void F_SoundStop(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Rounding happens here, and the second rounding inside the lookup leaves a whole number
    // unchanged.
    Sound_Stop(SoundArg_Int(args, 0));
}

void F_SoundStopAll(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    if (!LegacyOff())
        SoundDriver_StopAll();
}

void F_SoundIsplaying(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Returns without writing the result, so the caller sees the value it held before the call.
    if (LegacyOff())
        return;
    // Looks the sound up directly instead of through SoundOf, because asking about an unknown
    // index must not raise the report. That case also leaves the result untouched.
    CSound* sound = Sound_Data(SoundArg_Int(args, 0));
    if (sound == nullptr)
        return;
    const int32_t sample = sound->GetSoundId();
    Function_SetReal(result, SoundDriver_IsPlaying(sound->fileName.c_str(), sample) ? 1.0 : 0.0);
}

void F_SoundVolume(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    if (LegacyOff())
        return;
    int32_t sample = -1;
    if (CSound* sound = SoundOf(args, &sample)) {
        // Stored in the sound first and then sent to the driver, so the running sample changes now
        // and later plays start with the same volume.
        sound->volume = Function_Real(args, 1);
        SoundDriver_SetVolume(sample, sound->volume, 1);
    }
}

void F_SoundFade(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    if (LegacyOff())
        return;
    int32_t sample = -1;
    // The target is not written to the sound's volume. After sound_volume(3, 0.8) and
    // sound_fade(3, 0, 500), a new sound_play(3) sets 0.8 again. The third argument takes the
    // place of the fixed 1 that the other volume calls pass.
    if (SoundOf(args, &sample) != nullptr)
        SoundDriver_SetVolume(sample, Function_Real(args, 1), SoundArg_Int(args, 2));
}

void F_SoundPan(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    LookUpOnly(args, SoundDriver_SetPan);
}

void F_SoundBackgroundTempo(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Acts on the driver as a whole: argument 0 is the tempo, not a sound index, so there is no
    // lookup and no report.
    if (!LegacyOff())
        SoundDriver_SetTempo(Function_Real(args, 0));
}

void F_SoundGlobalVolume(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Again no sound index; the value is narrowed to single precision for the driver and no
    // sound's stored volume changes.
    if (!LegacyOff())
        SoundDriver_SetMasterVolume(static_cast<float>(Function_Real(args, 0)));
}

void F_SoundSetSearchDirectory(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    if (!LegacyOff())
        SoundDriver_SetSearchDirectory(Function_TextOf(&args[0]));
}

void F_SoundEffectSet(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    LookUpOnly(args, SoundDriver_SetEffect);
}

void F_SoundEffectChorus(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    LookUpOnly(args, SoundDriver_EffectChorus);
}

void F_SoundEffectCompressor(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    LookUpOnly(args, SoundDriver_EffectCompressor);
}

void F_SoundEffectEcho(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    LookUpOnly(args, SoundDriver_EffectEcho);
}

void F_SoundEffectFlanger(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    LookUpOnly(args, SoundDriver_EffectFlanger);
}

void F_SoundEffectGargle(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    LookUpOnly(args, SoundDriver_EffectGargle);
}

void F_SoundEffectEqualizer(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    LookUpOnly(args, SoundDriver_EffectEqualizer);
}

void F_SoundEffectReverb(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    LookUpOnly(args, SoundDriver_EffectReverb);
}

void F_Sound3dSetSoundPosition(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    LookUpOnly(args, SoundDriver_Set3DPosition);
}

void F_Sound3dSetSoundVelocity(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    LookUpOnly(args, SoundDriver_Set3DVelocity);
}

void F_Sound3dSetSoundDistance(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    LookUpOnly(args, SoundDriver_Set3DDistance);
}

void F_Sound3dSetSoundCone(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    LookUpOnly(args, SoundDriver_Set3DCone);
}
