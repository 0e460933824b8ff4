// playerIni(): the player's start: the actor defaults, its own sprites and strike state, the
// weapon's swing per run frame, mana regeneration from 120 steps on, the basic attack and three
// empty spell slots, a random starting weapon (bow, sword or staff) and hair, and full hit points
// and mana once the gear is counted.
#include "Veldora_Binding.h"

#include "Veldora_Actor.h"
#include "Veldora_Code.h"

namespace {

constexpr double kWobble[] = {0, 8, 16, 8, 0, -8};
constexpr double kNoSpell = -4;
constexpr double kBow = 21;
constexpr double kSword = 23;
constexpr double kStaff = 25;
constexpr double kManaRegenFirst = 120;

void SetElement(CGameInstance* self, VSlot::Id slot, int32_t index, double value)
{
    const CValue element(value);
    ScriptValue::SetElement(&Slot(self, slot), &element.Value(), index);
}

struct SStart {
    VSlot::Id slot;
    double value;
};
constexpr SStart kStartingStats[] = {
    {VSlot::hp, 15},      {VSlot::mana, 10},    {VSlot::maxhp, 15},   {VSlot::maxmana, 10},
    {VSlot::rangedmg, 0}, {VSlot::meleedmg, 0}, {VSlot::magicdmg, 0}, {VSlot::attacktype, 0},
};

}  // namespace

ScriptValue* cvl_Script_playerIni(CGameInstance* self, CGameInstance* other, ScriptValue* result, int32_t /*argc*/,
                                  ScriptValue** /*args*/)
{
    CallScript(cvl_Script_actorIniDefaults, self, other);
    SetSlot(self, VSlot::sprite_idle, static_cast<double>(VSprite::spr_player_idle));
    SetSlot(self, VSlot::sprite_move, static_cast<double>(VSprite::spr_player_run));
    SetSlot(self, VSlot::sprite_attack, 0.0);
    SetSlot(self, VSlot::strike, 0.0);
    SetSlot(self, VSlot::strikedir, 0.0);
    SetSlot(self, VSlot::cstrikedir, 0.0);
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kWobble)); ++i)
        SetElement(self, VSlot::weaponwobble, i, kWobble[i]);
    BuiltinSetReal(self, VName::alarm, kManaRegenFirst, 9);
    SetSlot(self, VSlot::moveSpeed, 2.0);
    SetSlot(self, VSlot::moveAcc, 0.2);
    SetElement(self, VSlot::spell, 0, VObject::spell_strike);
    for (int32_t i = 1; i <= 3; ++i)
        SetElement(self, VSlot::spell, i, kNoSpell);
    for (int32_t i = 0; i <= 3; ++i)
        SetElement(self, VSlot::cooldown, i, 0);
    SetSlot(self, VSlot::armor, 0.0);
    SetSlot(self, VSlot::helm, 0.0);
    SetSlot(self, VSlot::weapon, ChooseReal({kBow, kSword, kStaff}));
    SetSlot(self, VSlot::hair, static_cast<double>(Math_Irandom(11)));
    for (const SStart& entry : kStartingStats)
        SetSlot(self, entry.slot, entry.value);
    CallScript(cvl_Script_gearRecalculate, self, other);
    SetSlot(self, VSlot::hp, Slot(self, VSlot::maxhp));
    SetSlot(self, VSlot::mana, Slot(self, VSlot::maxmana));
    return result;
}
