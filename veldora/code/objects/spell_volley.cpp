// spell_volley's events: 20 arrows in a full circle from the caster, one a frame, 18 degrees apart,
// starting to the right; with The Hurricane they pass through enemies.
#include "Veldora_Binding.h"

#include "Veldora_Actor.h"
#include "Veldora_Attack.h"
#include "Veldora_Code.h"
#include "Veldora_VolleyArrow.h"

namespace spell_volley {
// Twenty turns of 18 degrees make 360, so the last arrow leaves 342 degrees on from the first and
// none repeats a direction.
constexpr double kArrows = 20;
constexpr double kTurn = 18;
constexpr double kBonus = 4;
constexpr double kLimit = 120;
constexpr double kFirstDelay = 5;
constexpr double kCooldownSeconds = 7;
constexpr double kCost = 5;
constexpr double kHurricane = 27;
constexpr double kRise = 8;
}  // namespace spell_volley

// Sets two alarms going: alarm 1 starts the arrows after 5 steps, and alarm 0 is a backstop at 120
// steps, long after the twenty arrows are normally out.
void cvl_Object_spell_volley_Create_0(CGameInstance* self, CGameInstance* other)
{
    SetSlot(self, VSlot::shots, 0.0);
    SetSlot(self, VSlot::dmg, Attack_PlayerReal(self, other, VSlot::rangedmg) + spell_volley::kBonus);
    BuiltinSetReal(self, VName::alarm, spell_volley::kLimit, 0);
    BuiltinSetReal(self, VName::alarm, spell_volley::kFirstDelay, 1);
    // Alarms and cooldowns count in steps, so seconds are scaled by room_speed: 7 seconds at 30
    // steps a second give 210.
    SetSlot(self, VSlot::cooldown, spell_volley::kCooldownSeconds * BuiltinReal(self, VName::room_speed));
    SetSlot(self, VSlot::cost, spell_volley::kCost);
}

void cvl_Object_spell_volley_Alarm_1(CGameInstance* self, CGameInstance* other)
{
    const double shots = SlotReal(self, VSlot::shots);
    // The run after the twentieth arrow finds shots at 20 and ends the volley here.
    if (!V_Less(shots, spell_volley::kArrows)) {
        Game_InstanceDestroy(self);
        return;
    }
    // Sounds on even counts, 0 to 18, so ten times for twenty arrows.
    if (V_Equal(std::fmod(shots, 2), 0))
        Attack_Sound(self, other, VSound::snd_arrow);
    VolleyArrow_Fire(self, other, BuiltinReal(self, VName::x), BuiltinReal(self, VName::y) - spell_volley::kRise,
                     BuiltinReal(self, VName::direction), true);
    // Turned after firing, so the first arrow keeps the starting direction.
    BuiltinSetReal(self, VName::direction, BuiltinReal(self, VName::direction) + spell_volley::kTurn);
    V_AddAssign(Slot(self, VSlot::shots), 1.0);
    // An alarm runs once, so it has to be set again for the next arrow.
    BuiltinSetReal(self, VName::alarm, 1, 1);
}

void cvl_Object_spell_volley_Alarm_0(CGameInstance* self, CGameInstance* /*other*/)
{
    Game_InstanceDestroy(self);
}

void cvl_Object_spell_volley_Step_2(CGameInstance* self, CGameInstance* other)
{
    Attack_RideOnCaster(self, other, spell_volley::kRise);
}

// Ends the volley at once, dropping the arrows not yet fired.
void cvl_Object_spell_volley_Collision_14(CGameInstance* self, CGameInstance* /*other*/)
{
    Game_InstanceDestroy(self);
}

void cvl_Object_spell_volley_Other_10(CGameInstance* self, CGameInstance* other)
{
    SetSlot(self, VSlot::passthrough, Attack_PlayerWields(self, other, spell_volley::kHurricane) ? 1.0 : 0.0);
}
