// spell_thunderstrike's events: a blow of thunder 16 pixels ahead towards the mouse that damages
// every enemy under it at once, then four double bursts of particles; with Mjolnir a short chain
// lightning starts from it.
#include "Veldora_Binding.h"
#include "Veldora_Actor.h"
#include "Veldora_Attack.h"
#include "Veldora_Code.h"

namespace {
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
    for (With w(self, other, made); w.Next();) {
        SetSlot(self, VSlot::jumps, kMjolnirJumps);
        SetSlot(self, VSlot::papi, Slot(other, VSlot::papi));
        Call(VFunc::event_perform, self, other, {CValue(kOtherEvent), CValue(kUserEvent0)});
    }
}
}  // namespace

void cvl_Object_spell_thunderstrike_Create_0(CGameInstance* self, CGameInstance* other)
{
    SetSlot(self, VSlot::dmg, Attack_PlayerReal(self, other, VSlot::meleedmg) + kBonus);
    SetSlot(self, VSlot::cooldown, kCooldownSeconds * BuiltinReal(self, VName::room_speed));
    SetSlot(self, VSlot::cost, kCost);
}

void cvl_Object_spell_thunderstrike_Alarm_0(CGameInstance* self, CGameInstance* other)
{
    if (V_Less(SlotReal(self, VSlot::strikes), kBursts)) {
        const CValue emitter(Slot(self, VSlot::myemitter));
        Attack_Burst(self, other, emitter, VGlobal::p_thunderstrike, kBurstSize);
        Attack_Burst(self, other, emitter, VGlobal::p_piercing, kBurstSize);
        V_AddAssign(Slot(self, VSlot::strikes), 1.0);
        BuiltinSetReal(self, VName::alarm, kBurstGap, 0);
        return;
    }
    const CValue emitter(Slot(self, VSlot::myemitter));
    Game_InstanceDestroy(self);
    Attack_EmitterDestroy(self, other, emitter);
}

void cvl_Object_spell_thunderstrike_Other_10(CGameInstance* self, CGameInstance* other)
{
    Attack_Sound(self, other, VSound::snd_thunderstrike);
    Attack_Aim(self, BuiltinReal(self, VName::mouse_x), BuiltinReal(self, VName::mouse_y));
    Attack_Advance(self, kReach);
    const CValue emitter = Attack_EmitterCreate(self, other);
    SetSlot(self, VSlot::myemitter, emitter);
    Attack_EmitterAround(self, other, emitter, BuiltinReal(self, VName::x), BuiltinReal(self, VName::y), kHalfSize);
    SetSlot(self, VSlot::strikes, 0.0);
    Attack_HitEnemies(self, other);
    if (Attack_PlayerWields(self, other, kMjolnir))
        ChainLightning(self, other);
    BuiltinSetReal(self, VName::alarm, 1, 0);
}
