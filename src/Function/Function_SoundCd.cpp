// CD builtins over the CD routines of the media control layer, and "MCI_command".
#include "Function/Function_Sound.h"
#include "Support/Support_CDAudio.h"
#include "Support/Support_Mci.h"

// Exposes the CD routines and raw media control commands to scripts. The CD handlers hold no state
// and do no checking of their own: they round integer arguments, call one CD routine and store its
// answer as a flag or a number where there is one. The command handler differs, as it passes text
// in and hands text back through a local buffer.
void F_CdInit(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    CD_Init();
}

void F_CdPresent(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetFlag(result, CD_Present());
}

void F_CdNumber(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetReal(result, CD_NumberOfTracks());
}

void F_CdPlaying(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetFlag(result, CD_Playing());
}

void F_CdPaused(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetFlag(result, CD_Paused());
}

void F_CdTrack(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetReal(result, CD_Track());
}

void F_CdLength(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetReal(result, CD_Length());
}

void F_CdTrackLength(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The track number is rounded like other indices, so 1.5 asks for track 2.
    Function_SetReal(result, CD_TrackLength(SoundArg_Int(args, 0)));
}

void F_CdPosition(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetReal(result, CD_Position());
}

void F_CdTrackPosition(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetReal(result, CD_TrackPosition());
}

void F_CdPlay(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Both arguments are rounded and passed on in script order.
    CD_Play(SoundArg_Int(args, 0), SoundArg_Int(args, 1));
}

void F_CdStop(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    CD_Stop();
}

void F_CdPause(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    CD_Pause();
}

void F_CdResume(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    CD_Resume();
}

void F_CdSetPosition(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    CD_SetPosition(SoundArg_Int(args, 0));
}

void F_CdSetTrackPosition(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    CD_SetTrackPosition(SoundArg_Int(args, 0));
}

void F_CdOpenDoor(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    CD_OpenDoor();
}

void F_CdCloseDoor(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    CD_CloseDoor();
}

void F_MCI_command(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Zero filled, so the reply is already a valid empty string if no command is sent.
    char reply[256] = {};
    const char* command = Function_TextOf(&args[0]);
    // A null command text skips the call. The length given is 255, one less than the buffer, which
    // keeps the last byte out of the stated range and leaves it zero.
    if (command != nullptr)
        MCI_SendString(command, reply, 255);
    // Runs on both paths, so the script gets text back even when nothing was sent.
    Function_SetText(result, reply);
}
