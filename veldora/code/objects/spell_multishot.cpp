// spell_multishot's events: a fan of 5 arrows 7.5 degrees apart towards where the mouse was at the
// cast, fired 5 frames later; with the Janus bow each has a partner flying the opposite way.
#include "Veldora_Binding.h"
#include "Veldora_Actor.h"
#include "Veldora_Attack.h"
#include "Veldora_Code.h"
#include "Veldora_VolleyArrow.h"

namespace spell_multishot {
constexpr double kSpread = 7.5;
constexpr double kFanHalf = 15;
constexpr double kArrows = 5;
constexpr double kBonus = 4;
constexpr double kLimit = 120;
constexpr double kDelay = 5;
constexpr double kCooldownSeconds = 3;
constexpr double kCost = 3;
constexpr double kJanus = 30;
constexpr double kBackwards = 180;
constexpr double kRise = 8;
}  // namespace spell_multishot

void cvl_Object_spell_multishot_Create_0(CGameInstance* self, CGameInstance* other)
{
    SetSlot(self, VSlot::shots, spell_multishot::kArrows);
    SetSlot(self, VSlot::dmg, Attack_PlayerReal(self, other, VSlot::rangedmg) + spell_multishot::kBonus);
    // Alarm 0 is only an upper limit. Alarm 1 fires the arrows after 5 frames and destroys the
    // object itself, so normally the 120 are not reached.
    BuiltinSetReal(self, VName::alarm, spell_multishot::kLimit, 0);
    BuiltinSetReal(self, VName::alarm, spell_multishot::kDelay, 1);
    Attack_Aim(self, BuiltinReal(self, VName::mouse_x), BuiltinReal(self, VName::mouse_y));
    // Starts at one edge of the fan. For an aim of 90 the arrows leave at 105, 97.5, 90, 82.5 and
    // 75.
    BuiltinSetReal(self, VName::direction, BuiltinReal(self, VName::direction) + spell_multishot::kFanHalf);
    SetSlot(self, VSlot::cooldown, spell_multishot::kCooldownSeconds * BuiltinReal(self, VName::room_speed));
    SetSlot(self, VSlot::cost, spell_multishot::kCost);
}

void cvl_Object_spell_multishot_Alarm_1(CGameInstance* self, CGameInstance* other)
{
    // Read when firing, not at the cast, because Step_2 keeps placing the object on the caster
    // during the delay.
    const double x = BuiltinReal(self, VName::x);
    const double y = BuiltinReal(self, VName::y);
    const double count = SlotReal(self, VSlot::shots);
    for (double i = 0; Going() && i < count; ++i) {
        const double direction = BuiltinReal(self, VName::direction);
        VolleyArrow_Fire(self, other, x, y, direction, false);
        // The partner gets the same line turned by 180 degrees: 105 becomes -75, which is the same
        // heading as 285. Five shots then make ten arrows.
        if (SlotSet(self, VSlot::mirror))
            VolleyArrow_Fire(self, other, x, y, direction - spell_multishot::kBackwards, false);
        // The instance's own direction carries the angle from one round to the next.
        BuiltinSetReal(self, VName::direction, direction - spell_multishot::kSpread);
    }
    Game_InstanceDestroy(self);
}

void cvl_Object_spell_multishot_Alarm_0(CGameInstance* self, CGameInstance* /*other*/)
{
    Game_InstanceDestroy(self);
}

void cvl_Object_spell_multishot_Step_2(CGameInstance* self, CGameInstance* other)
{
    Attack_RideOnCaster(self, other, spell_multishot::kRise);
}

void cvl_Object_spell_multishot_Collision_14(CGameInstance* self, CGameInstance* /*other*/)
{
    // Touching this object before alarm 1 has run ends the spell with no arrow fired.
    Game_InstanceDestroy(self);
}

void cvl_Object_spell_multishot_Other_10(CGameInstance* self, CGameInstance* other)
{
    // Settled at the cast, so changing the weapon during the 5 frames of delay makes no difference
    // to the volley.
    SetSlot(self, VSlot::mirror, Attack_PlayerWields(self, other, spell_multishot::kJanus) ? 1.0 : 0.0);
    Attack_Sound(self, other, VSound::snd_multishot);
}
