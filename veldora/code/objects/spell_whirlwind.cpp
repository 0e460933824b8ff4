// spell_whirlwind's events: the player spins, hitting every enemy around once at the cast while a
// gust circles once; with the Windbreaker a second pass turns the other way, with a second hit.
#include "Veldora_Binding.h"
#include "Veldora_Actor.h"
#include "Veldora_Attack.h"
#include "Veldora_Code.h"

namespace spell_whirlwind {
constexpr double kBonus = 5;
constexpr double kCooldownSeconds = 3;
constexpr double kCost = 4;
// Eleven gusts at 36 degrees run from 0 to 360, so the last closes the circle on the first one's
// place.
constexpr double kGusts = 11;
constexpr double kGustAngle = 36;
constexpr double kGustTilt = 135;
constexpr float kGustRadius = 16;
constexpr double kWindbreaker = 34;
}  // namespace spell_whirlwind

// Sets no alarm: nothing spins until user event 0 (Other_10) starts the first pass.
void cvl_Object_spell_whirlwind_Create_0(CGameInstance* self, CGameInstance* other)
{
    SetSlot(self, VSlot::dmg, Attack_PlayerReal(self, other, VSlot::meleedmg) + spell_whirlwind::kBonus);
    SetSlot(self, VSlot::myemitter, Attack_EmitterCreate(self, other));
    SetSlot(self, VSlot::cooldown, spell_whirlwind::kCooldownSeconds * BuiltinReal(self, VName::room_speed));
    SetSlot(self, VSlot::cost, spell_whirlwind::kCost);
}

void cvl_Object_spell_whirlwind_Destroy_0(CGameInstance* self, CGameInstance* other)
{
    // A particle emitter isn't freed along with its instance, so the one made in Create must be
    // released here.
    Attack_EmitterDestroy(self, other, CValue(Slot(self, VSlot::myemitter)));
}

// One gust a run until gusts reaches 11; the next run draws none and either ends the spell or
// starts the second pass.
void cvl_Object_spell_whirlwind_Alarm_0(CGameInstance* self, CGameInstance* other)
{
    if (V_Less(SlotReal(self, VSlot::gusts), spell_whirlwind::kGusts)) {
        // cloop is 0 in the first pass, which turns counter-clockwise; the second negates the
        // step, so its third gust (gusts = 2) sits at -72 instead of 72.
        const double step =
            V_Equal(SlotReal(self, VSlot::cloop), 0) ? spell_whirlwind::kGustAngle : -spell_whirlwind::kGustAngle;
        const double d = SlotReal(self, VSlot::gusts) * step;
        // The particle type is global, so its angle is set anew before each burst. Minimum and
        // maximum are equal, leaving no random tilt: a gust at 72 degrees is drawn at -63.
        Call(VFunc::part_type_orientation, self, other,
             {CValue(Global(VGlobal::p_whirlwind)), CValue(d - spell_whirlwind::kGustTilt),
              CValue(d - spell_whirlwind::kGustTilt), CValue(0.0), CValue(0.0), CValue(0.0)});
        const auto a = static_cast<float>(d);
        Attack_BurstAt(self, other, CValue(Slot(self, VSlot::myemitter)),
                       BuiltinReal(self, VName::x) + Math_LengthdirX(spell_whirlwind::kGustRadius, a),
                       BuiltinReal(self, VName::y) + Math_LengthdirY(spell_whirlwind::kGustRadius, a),
                       VGlobal::p_whirlwind, 1);
        V_AddAssign(Slot(self, VSlot::gusts), 1.0);
        BuiltinSetReal(self, VName::alarm, 1, 0);
        return;
    }
    V_AddAssign(Slot(self, VSlot::cloop), 1.0);
    // Equality is enough because cloop climbs by one from 0 and loop is 1 or 2. With loop at 2,
    // the first pass leaves cloop at 1 and the spell goes on.
    if (V_Equal(Slot(self, VSlot::cloop), Slot(self, VSlot::loop))) {
        Game_InstanceDestroy(self);
        return;
    }
    SetSlot(self, VSlot::gusts, 0.0);
    BuiltinSetReal(self, VName::alarm, 1, 0);
    Attack_HitEnemies(self, other);
}

// Centred on the caster; a whirlwind whose caster is gone ends instead of spinning at the room's
// corner.
void cvl_Object_spell_whirlwind_Step_1(CGameInstance* self, CGameInstance* other)
{
    Attack_RideOnCaster(self, other, 0);
}

// Starts the cast: the counters and loop must be set before alarm 0 first reads them, one step
// later. The first hit lands here, ahead of the first gust.
void cvl_Object_spell_whirlwind_Other_10(CGameInstance* self, CGameInstance* other)
{
    SetSlot(self, VSlot::gusts, 0.0);
    Attack_Sound(self, other, VSound::snd_whirlwind);
    SetSlot(self, VSlot::loop, Attack_PlayerWields(self, other, spell_whirlwind::kWindbreaker) ? 2.0 : 1.0);
    SetSlot(self, VSlot::cloop, 0.0);
    Attack_HitEnemies(self, other);
    BuiltinSetReal(self, VName::alarm, 1, 0);
}
