// Audio builtins of the listener, the emitters, the falloff model and the listener masks.
#include "Function/Function_Sound.h"
#include "Sound/Audio_Asset.h"
#include "Sound/Audio_Emitter.h"
#include "Sound/Audio_Voice.h"

// Lets scripts place the listener and emitters in space, set how sound falls off and choose
// listener masks. Emitters follow a life cycle: the create handler returns an index, the script
// passes it as argument 0 to the position, velocity, gain, pitch, falloff and mask handlers, and
// the free handler takes it last. Integers are rounded in the first group of handlers and
// truncated in the mask and listener information group. Nothing is stored here; all state sits
// behind the engine calls.
void F_AudioListenerPosition(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    Audio_ListenerPosition(Function_Real(args, 0), Function_Real(args, 1), Function_Real(args, 2));
}

void F_AudioListenerVelocity(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    Audio_ListenerVelocity(Function_Real(args, 0), Function_Real(args, 1), Function_Real(args, 2));
}

void F_AudioListenerOrientation(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Six reals forming two vectors of three, passed on in script order; swapping the halves would
    // exchange the vectors.
    Audio_ListenerOrientation(Function_Real(args, 0), Function_Real(args, 1), Function_Real(args, 2),
                              Function_Real(args, 3), Function_Real(args, 4), Function_Real(args, 5));
}

void F_AudioEmitterPosition(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The emitter index takes position 0, so the coordinates start at position 1, one later than
    // in the listener handlers.
    Audio_EmitterPosition(SoundArg_Int(args, 0), Function_Real(args, 1), Function_Real(args, 2),
                          Function_Real(args, 3));
}

void F_AudioEmitterVelocity(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    Audio_EmitterVelocity(SoundArg_Int(args, 0), Function_Real(args, 1), Function_Real(args, 2),
                          Function_Real(args, 3));
}

void F_AudioSystem(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetReal(result, Audio_GetSystem());
}

void F_AudioEmitterCreate(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetReal(result, Audio_CreateEmitter());
}

void F_AudioEmitterFree(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    Audio_FreeEmitter(SoundArg_Int(args, 0));
}

void F_AudioFalloffSetModel(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The model is chosen by a rounded integer and no index goes with it, so the call names no
    // single emitter or sound.
    Audio_SetFalloffModel(SoundArg_Int(args, 0));
}

void F_AudioEmitterExists(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The engine's answer is turned into 1.0 or 0.0, so the script gets a plain real number.
    Function_SetReal(result, Audio_EmitterExists(SoundArg_Int(args, 0)) ? 1.0 : 0.0);
}

void F_AudioEmitterGain(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    Audio_EmitterGain(SoundArg_Int(args, 0), Function_Real(args, 1));
}

void F_AudioEmitterPitch(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    Audio_EmitterPitch(SoundArg_Int(args, 0), Function_Real(args, 1));
}

void F_AudioEmitterFalloff(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Three reals follow the emitter index and keep their script order.
    Audio_EmitterFalloff(SoundArg_Int(args, 0), Function_Real(args, 1), Function_Real(args, 2),
                         Function_Real(args, 3));
}

// The mask builtins and the listener information take their integers truncated.
void F_AudioSoundGetListenerMask(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The second parameter is the argument's position counted from one, so args[0] goes with 1.
    // Keep the two in step when arguments move.
    Function_SetReal(result, Audio_SoundGetListenerMask(Arg_GetInt32(&args[0], 1)));
}

void F_AudioSoundSetListenerMask(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The sound comes first and its mask second; the position numbers 1 and 2 follow that order.
    Audio_SoundSetListenerMask(Arg_GetInt32(&args[0], 1), Arg_GetInt32(&args[1], 2));
}

void F_AudioEmitterGetListenerMask(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The emitter index is truncated here but rounded in the handlers above: 1.6 means emitter 1
    // for its mask and emitter 2 for its gain. Whole indices, as the create handler's result is
    // meant to be used, give the same emitter in both.
    Function_SetReal(result, Audio_EmitterGetListenerMask(Arg_GetInt32(&args[0], 1)));
}

void F_AudioEmitterSetListenerMask(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    Audio_EmitterSetListenerMask(Arg_GetInt32(&args[0], 1), Arg_GetInt32(&args[1], 2));
}

void F_AudioGetListenerMask(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetReal(result, Audio_GetListenerMask());
}

void F_AudioSetListenerMask(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // No index here: the single argument is the mask itself, unlike the sound and emitter
    // variants, where it comes second.
    Audio_SetListenerMask(Arg_GetInt32(&args[0], 1));
}

void F_AudioGetListenerInfo(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The argument is an index, truncated in the same way as the masks.
    Function_SetReal(result, Audio_GetListenerInfo(Arg_GetInt32(&args[0], 1)));
}

void F_AudioGetListenerCount(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetReal(result, Audio_GetListenerCount());
}
