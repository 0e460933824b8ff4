// spell_shield_toss's events: the caster object of Shield Throw; it throws one shield towards the
// mouse and ends the next frame.
#include "Veldora_Binding.h"
#include "Veldora_SpellHit.h"

namespace spell_shield_toss {
constexpr double kCooldownSeconds = 5;
constexpr double kCost = 3;
constexpr double kWreckingBall = 32;
constexpr double kSpeed = 10;
constexpr double kBounces = 10;
constexpr double kBonus = 3;
constexpr double kDrop = 0.2;
}  // namespace spell_shield_toss

void cvl_Object_spell_shield_toss_Create_0(CGameInstance* self, CGameInstance*)
{
    SetSlot(self, VSlot::cooldown, Spell_RoomSpeed(self) * spell_shield_toss::kCooldownSeconds);
    SetSlot(self, VSlot::cost, spell_shield_toss::kCost);
}

void cvl_Object_spell_shield_toss_Alarm_0(CGameInstance* self, CGameInstance*)
{
    Game_InstanceDestroy(self);
}

void cvl_Object_spell_shield_toss_Other_10(CGameInstance* self, CGameInstance*)
{
    // Kept on the caster object first and copied to the shield below.
    SetSlot(self, VSlot::AE, Spell_Wields(spell_shield_toss::kWreckingBall) ? 1.0 : 0.0);
    CGameInstance* shield = Instance_FindById(Game_InstanceCreate(
        static_cast<float>(BuiltinReal(self, VName::x)), static_cast<float>(BuiltinReal(self, VName::y)),
        VObject::o_shield_toss));
    // Creation has already run the shield's Create event, so the values set here have the last
    // word over any it gave them.
    if (shield != nullptr) {
        // The aim is taken from the shield's own position, which is the caster object's at this
        // moment.
        BuiltinSetReal(shield, VName::direction, Spell_AimAtMouse(shield));
        BuiltinSetReal(shield, VName::speed, spell_shield_toss::kSpeed);
        SetSlot(shield, VSlot::bounces, spell_shield_toss::kBounces);
        // Built on the player's meleedmg, not magicdmg: with 5 the shield starts at 8.
        SetSlot(shield, VSlot::dmg, SlotGetOn(VObject::obj_player, VSlot::meleedmg).Real() + spell_shield_toss::kBonus);
        SetSlot(shield, VSlot::dmgdrop, spell_shield_toss::kDrop);
        SetSlot(shield, VSlot::hit, kNoone);
        SetSlot(shield, VSlot::AE, CValue(Slot(self, VSlot::AE)));
        // Caster and AE are handed over now because this object is gone one step later, while the
        // shield flies on.
        SetSlot(shield, VSlot::papi, CValue(Slot(self, VSlot::papi)));
    }
    // Outside the null check, so the caster object goes away even when no shield could be made.
    BuiltinSetReal(self, VName::alarm, 1, 0);
}
