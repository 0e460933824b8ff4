// The script checkAllDead: once no enemy is left, the level's portal opens where the last one died.
#include "Veldora_Binding.h"
#include "Veldora_Code.h"

ScriptValue* cvl_Script_checkAllDead(CGameInstance* self, CGameInstance* other, ScriptValue* result, int32_t /*argc*/,
                                     ScriptValue** /*args*/)
{
    if (Game_InstanceNumber(self, other, VObject::enemy) <= 0 && V_Equal(V_Real(Global(VGlobal::win)), 0)) {
        SetGlobal(VGlobal::win, 1.0);
        Call(VFunc::audio_play_sound, self, other, {CValue(double(VSound::snd_win)), CValue(0.0), CValue(0.0)});
        Game_InstanceCreate(static_cast<float>(V_Real(Global(VGlobal::lastkillx))),
                            static_cast<float>(V_Real(Global(VGlobal::lastkilly))), VObject::obj_portal);
    }
    return result;
}
