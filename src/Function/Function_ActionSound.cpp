// action_sound, action_end_sound and action_if_sound: on the engine the game chose. The new
// engine plays a plain asset on a voice and a streamed one as the music, and ignores an index
// without an asset (or audio off); the legacy engine reports an index that names no sound.
#include "Code/Code_Error.h"
#include "Function/Function_Action.h"
#include "Function/Function_ActionGame.h"
#include "Sound/Audio_Asset.h"
#include "Sound/Audio_State.h"
#include "Sound/Audio_Voice.h"
#include "Sound/Sound_Hardware.h"
#include "Sound/Sound_List.h"

namespace {

constexpr int32_t kAssetPlain = 0;
constexpr int32_t kAssetStreamed = 1;

// The legacy sound of the index; nullptr after `missing` was reported.
CSound* LegacySound(int32_t index, const char* missing)
{
    CSound* sound = Sound_Data(index);
    if (sound == nullptr)
        Error_ShowAction(missing, false);
    return sound;
}

void PlaySound(int32_t index, bool loop)
{
    if (Audio_UseNewAudio()) {
        const int32_t type = Audio_GetType(index);
        if (type == kAssetPlain)
            Audio_PlaySimpleSound(index, 1.0, loop ? 1 : 0);
        else if (type == kAssetStreamed)
            Audio_PlayMusic(index, loop);
        return;
    }
    if (CSound* sound = LegacySound(index, "Trying to play non-existing sound."))
        SoundDriver_Play(sound->fileName.c_str(), sound->GetSoundId(), loop);
}

void StopSound(int32_t index)
{
    if (Audio_UseNewAudio()) {
        const int32_t type = Audio_GetType(index);
        if (type == kAssetPlain)
            Audio_StopSound(index);
        else if (type == kAssetStreamed)
            Audio_StopMusic();
        return;
    }
    if (CSound* sound = LegacySound(index, "Trying to stop non-existing sound."))
        SoundDriver_Stop(sound->fileName.c_str(), sound->GetSoundId());
}

bool SoundPlaying(int32_t index)
{
    if (Audio_UseNewAudio())
        return Audio_IsPlaying(index);
    CSound* sound = Sound_Data(index);
    return sound != nullptr && SoundDriver_IsPlaying(sound->fileName.c_str(), sound->GetSoundId());
}

}  // namespace

void F_ActionSound(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    if (ActionGame_NumbersAt(args, {0, 1}))
        PlaySound(ActionGame_RoundArg(args, 0), ActionGame_FlagArg(args, 1));
}

void F_ActionEndSound(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    if (ActionGame_NumbersAt(args, {0}))
        StopSound(ActionGame_RoundArg(args, 0));
}

void F_ActionIfSound(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    if (ActionGame_NumbersAt(args, {0}))
        Function_SetFlag(result, SoundPlaying(ActionGame_RoundArg(args, 0)));
}
