// itemEquip(id, spell flag), run by the player: a spell (true flag, id its object) goes to the
// spell-slot chooser, a SPELLSET at the player; an item fills the slot of its kind (armour, helm,
// else the weapon), replacing what was worn, and the gear is worked out again.
#include "Veldora_Binding.h"
#include "Veldora_Code.h"
#include "Veldora_Tables.h"

ScriptValue* cvl_Script_itemEquip(CGameInstance* self, CGameInstance* other, ScriptValue* result, int32_t argc,
                                  ScriptValue** args)
{
    const CValue id(Arg(argc, args, 0));
    if (V_True(Arg(argc, args, 1))) {
        const float x = static_cast<float>(BuiltinGet(self, VName::x).Real());
        const float y = static_cast<float>(BuiltinGet(self, VName::y).Real());
        const int32_t chooser = Game_InstanceCreate(x, y, VObject::SPELLSET);
        if (chooser >= 0)
            SlotSetOn(chooser, VSlot::ID, -1, id);
        return result;
    }
    const double kind = V_Real(ItemCell(id.Real(), VItemRow::Kind));
    if (V_Equal(kind, kKindArmor))
        SetSlot(self, VSlot::armor, id);
    else if (V_Equal(kind, kKindHelm))
        SetSlot(self, VSlot::helm, id);
    else
        SetSlot(self, VSlot::weapon, id);
    CallScript(cvl_Script_gearRecalculate, self, other);
    return result;
}
