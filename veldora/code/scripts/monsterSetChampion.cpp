// monsterSetChampion(): a stronger, faster, twice-as-large monster with an aura of one of four
// colours (yellow, magenta, orange, white).
#include "Veldora_Actor.h"
#include "Veldora_Code.h"

ScriptValue* cvl_Script_monsterSetChampion(CGameInstance* self, CGameInstance* /*other*/, ScriptValue* result,
                                           int32_t /*argc*/, ScriptValue** /*args*/)
{
    SetSlot(self, VSlot::ischampion, 1.0);
    V_MulAssign(Slot(self, VSlot::hp), 2.0);
    V_MulAssign(Slot(self, VSlot::dmg), 2.0);
    V_AddAssign(Slot(self, VSlot::moveSpeed), 1.0);
    V_AddAssign(Slot(self, VSlot::moveAcc), 0.5);
    SetSlot(self, VSlot::scale, 2.0);
    BuiltinSetReal(self, VName::image_yscale, 2);
    SetSlot(self, VSlot::champcol, ChooseReal({65535, 16711935, 4235519, 16777215}));
    return result;
}
