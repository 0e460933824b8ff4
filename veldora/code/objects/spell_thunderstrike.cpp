// spell_thunderstrike's events: a blow of thunder 16 pixels ahead towards the mouse that damages
// every enemy under it at once, then four double bursts of particles; with Mjolnir a short chain
// lightning starts from it.
#include "Veldora_Binding.h"
#include "Veldora_Actor.h"
#include "Veldora_Attack.h"
#include "Veldora_Code.h"

namespace spell_thunderstrike {
constexpr double kBonus = 8;
constexpr double kCooldownSeconds = 8;
constexpr double kCost = 7;
constexpr double kReach = 16;
constexpr double kHalfSize = 24;
constexpr double kBursts = 4;
constexpr double kBurstSize = 5;
constexpr double kBurstGap = 3;
constexpr double kMjolnir = 31;
constexpr double kMjolnirJumps = 3;

// The Mjolnir's chain lightning from the blow's centre, cast as a spell slot casts it.
void ChainLightning(CGameInstance* self, CGameInstance* other)
{
    const int32_t made = Game_InstanceCreate(static_cast<float>(BuiltinReal(self, VName::x)),
                                             static_cast<float>(BuiltinReal(self, VName::y)),
                                             VObject::spell_lightning);
    // In the loop self is the new lightning and other is this thunderstrike.
    for (With w(self, other, made); w.Next();) {
        // Replaces the 10 that the lightning's Create event has just set. It must come before the
        // event below, which reads jumps.
        SetSlot(self, VSlot::jumps, kMjolnirJumps);
        SetSlot(self, VSlot::papi, Slot(other, VSlot::papi));
        // Performs the lightning's cast event at once. That event moves the lightning to the mouse
        // and searches for its first enemy from there.
        Call(VFunc::event_perform, self, other, {CValue(kOtherEvent), CValue(kUserEvent0)});
    }
}
}  // namespace spell_thunderstrike

void cvl_Object_spell_thunderstrike_Create_0(CGameInstance* self, CGameInstance* other)
{
    SetSlot(self, VSlot::dmg, Attack_PlayerReal(self, other, VSlot::meleedmg) + spell_thunderstrike::kBonus);
    SetSlot(self, VSlot::cooldown, spell_thunderstrike::kCooldownSeconds * BuiltinReal(self, VName::room_speed));
    SetSlot(self, VSlot::cost, spell_thunderstrike::kCost);
}

void cvl_Object_spell_thunderstrike_Alarm_0(CGameInstance* self, CGameInstance* other)
{
    // Here strikes counts the double bursts done. They come 1, 4, 7 and 10 steps after the cast
    // with 5 particles of each type, 40 in all; the alarm at step 13 ends the spell.
    if (V_Less(SlotReal(self, VSlot::strikes), spell_thunderstrike::kBursts)) {
        const CValue emitter(Slot(self, VSlot::myemitter));
        Attack_Burst(self, other, emitter, VGlobal::p_thunderstrike, spell_thunderstrike::kBurstSize);
        Attack_Burst(self, other, emitter, VGlobal::p_piercing, spell_thunderstrike::kBurstSize);
        V_AddAssign(Slot(self, VSlot::strikes), 1.0);
        BuiltinSetReal(self, VName::alarm, spell_thunderstrike::kBurstGap, 0);
        return;
    }
    // Copied out of the slot before the instance is destroyed, so the emitter can still be
    // released afterwards.
    const CValue emitter(Slot(self, VSlot::myemitter));
    Game_InstanceDestroy(self);
    Attack_EmitterDestroy(self, other, emitter);
}

void cvl_Object_spell_thunderstrike_Other_10(CGameInstance* self, CGameInstance* other)
{
    Attack_Sound(self, other, VSound::snd_thunderstrike);
    Attack_Aim(self, BuiltinReal(self, VName::mouse_x), BuiltinReal(self, VName::mouse_y));
    // Needs the direction from Attack_Aim. The emitter, the hit test and the lightning below all
    // use the moved position.
    Attack_Advance(self, spell_thunderstrike::kReach);
    const CValue emitter = Attack_EmitterCreate(self, other);
    SetSlot(self, VSlot::myemitter, emitter);
    // Placed once, since the blow stays where it is; the later bursts reuse the region.
    Attack_EmitterAround(self, other, emitter, BuiltinReal(self, VName::x), BuiltinReal(self, VName::y),
                         spell_thunderstrike::kHalfSize);
    // Must be 0 before the first alarm, which compares it with the number of bursts.
    SetSlot(self, VSlot::strikes, 0.0);
    // The damage is dealt here, once. The alarms that follow only add particles.
    Attack_HitEnemies(self, other);
    if (Attack_PlayerWields(self, other, spell_thunderstrike::kMjolnir))
        spell_thunderstrike::ChainLightning(self, other);
    // Starts the bursts on the next step; from then on Alarm_0 sets its own alarm every 3 steps.
    BuiltinSetReal(self, VName::alarm, 1, 0);
}
