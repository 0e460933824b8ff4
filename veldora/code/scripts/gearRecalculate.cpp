// gearRecalculate(), run by the player: maximum hit points and mana, the three damage bonuses and
// the basic attack (spell[0]) from the weapon, armour and helm worn. Hit points and mana are cut
// down to the new maximums, never raised.
#include "Veldora_Binding.h"
#include "Veldora_Code.h"
#include "Veldora_Tables.h"

namespace {

constexpr double kBaseHp = 15;
constexpr double kBaseMana = 10;

// Adds a row of the three worn pieces to a variable, weapon first.
void AddWorn(CGameInstance* self, VSlot::Id target, int32_t row)
{
    for (VSlot::Id piece : {VSlot::weapon, VSlot::armor, VSlot::helm})
        V_AddAssign(Slot(self, target), ItemCell(V_Real(Slot(self, piece)), row));
}

void CapAt(CGameInstance* self, VSlot::Id value, VSlot::Id cap)
{
    if (V_Less(Slot(self, cap), Slot(self, value)))
        SetSlot(self, value, CValue(Slot(self, cap)));
}

bool InRange(double id, double low, double high)
{
    return !V_Less(id, low) && !V_Less(high, id);
}

// The basic attack of a weapon id; -1 for an id of no weapon family.
int32_t BasicAttack(double weapon)
{
    if (V_Equal(weapon, 23) || V_Equal(weapon, 24) || V_Equal(weapon, 39) || InRange(weapon, 31, 34))
        return VObject::spell_strike;
    if (V_Equal(weapon, 21) || V_Equal(weapon, 22) || InRange(weapon, 27, 30))
        return VObject::spell_arrow;
    if (V_Equal(weapon, 25) || V_Equal(weapon, 26) || InRange(weapon, 35, 38))
        return VObject::spell_magic;
    return -1;
}

}  // namespace

ScriptValue* cvl_Script_gearRecalculate(CGameInstance* self, CGameInstance* /*other*/, ScriptValue* result,
                                        int32_t /*argc*/, ScriptValue** /*args*/)
{
    SetSlot(self, VSlot::maxhp, kBaseHp);
    SetSlot(self, VSlot::maxmana, kBaseMana);
    SetSlot(self, VSlot::meleedmg, 0.0);
    SetSlot(self, VSlot::rangedmg, 0.0);
    SetSlot(self, VSlot::magicdmg, 0.0);
    AddWorn(self, VSlot::maxhp, VItemRow::MaxHp);
    AddWorn(self, VSlot::maxmana, VItemRow::MaxMana);
    CapAt(self, VSlot::hp, VSlot::maxhp);
    CapAt(self, VSlot::mana, VSlot::maxmana);
    AddWorn(self, VSlot::rangedmg, VItemRow::Ranged);
    AddWorn(self, VSlot::meleedmg, VItemRow::Melee);
    AddWorn(self, VSlot::magicdmg, VItemRow::Magic);
    const int32_t attack = BasicAttack(V_Real(Slot(self, VSlot::weapon)));
    if (attack >= 0) {
        const CValue value(static_cast<double>(attack));
        ScriptValue::SetElement(&Slot(self, VSlot::spell), &value.Value(), 0);
    }
    return result;
}
