// spell_piercing_arrow's events: Powershot. At the cast a hit box damages every enemy on a strip
// up to 256 pixels ahead, cut short at the nearest wall; the arrow that flies on with its trail is
// only for show.
#include "Veldora_Binding.h"
#include "Veldora_Actor.h"
#include "Veldora_Attack.h"
#include "Veldora_Code.h"
#include "Veldora_Colours.h"
#include "Veldora_Constants.h"
#include "Veldora_WallReach.h"

namespace spell_piercing_arrow {
constexpr double kSpeed = 20;
constexpr double kBonus = 4;
constexpr double kLifetime = 120;
constexpr double kCooldownSeconds = 5;
constexpr double kCost = 6;
constexpr double kReach = 256;
constexpr double kPowerbow = 29;
constexpr double kWindHalf = 16;
// The hit box's sprite is 2 pixels long.
constexpr double kHitboxScale = 0.5;
}  // namespace spell_piercing_arrow

void cvl_Object_spell_piercing_arrow_Create_0(CGameInstance* self, CGameInstance* other)
{
    BuiltinSetReal(self, VName::speed, spell_piercing_arrow::kSpeed);
    Attack_Aim(self, BuiltinReal(self, VName::mouse_x), BuiltinReal(self, VName::mouse_y));
    SetSlot(self, VSlot::dmg, Attack_PlayerReal(self, other, VSlot::rangedmg) + spell_piercing_arrow::kBonus);
    // At speed 20 this allows 120 * 20 = 2400 pixels of flight if nothing stops the arrow first.
    BuiltinSetReal(self, VName::alarm, spell_piercing_arrow::kLifetime, 0);
    // Seconds turned into steps: at a room speed of 60 the cooldown is 5 * 60 = 300.
    SetSlot(self, VSlot::cooldown, spell_piercing_arrow::kCooldownSeconds * BuiltinReal(self, VName::room_speed));
    // Two emitters, because the trail and the wind each set their own region. Both are held until
    // the Destroy event, which must release the two of them.
    SetSlot(self, VSlot::myemitter, Attack_EmitterCreate(self, other));
    SetSlot(self, VSlot::myemitterWind, Attack_EmitterCreate(self, other));
    SetSlot(self, VSlot::cost, spell_piercing_arrow::kCost);
}

void cvl_Object_spell_piercing_arrow_Destroy_0(CGameInstance* self, CGameInstance* other)
{
    Attack_EmitterDestroy(self, other, CValue(Slot(self, VSlot::myemitter)));
    Attack_EmitterDestroy(self, other, CValue(Slot(self, VSlot::myemitterWind)));
}

void cvl_Object_spell_piercing_arrow_Alarm_0(CGameInstance* self, CGameInstance* /*other*/)
{
    Game_InstanceDestroy(self);
}

// The trail: a white arrow particle along the flight and wind around it.
void cvl_Object_spell_piercing_arrow_Step_0(CGameInstance* self, CGameInstance* other)
{
    const double x = BuiltinReal(self, VName::x);
    const double y = BuiltinReal(self, VName::y);
    Attack_ArrowTrail(self, other, CValue(Slot(self, VSlot::myemitter)), VColour::white);
    const CValue wind(Slot(self, VSlot::myemitterWind));
    // An emitter stays where it was last placed, so the region is moved to the arrow each step
    // before the burst. It is a square of 32 pixels centred on the arrow: x = 100 gives 84 to 116.
    Call(VFunc::part_emitter_region, self, other,
         {CValue(Global(VGlobal::ps_spell)), wind, CValue(x - spell_piercing_arrow::kWindHalf),
          CValue(x + spell_piercing_arrow::kWindHalf), CValue(y - spell_piercing_arrow::kWindHalf),
          CValue(y + spell_piercing_arrow::kWindHalf), CValue(kShapeRectangle), CValue(kDistrLinear)});
    Attack_Burst(self, other, wind, VGlobal::p_piercing, 1);
}

void cvl_Object_spell_piercing_arrow_Collision_14(CGameInstance* self, CGameInstance* /*other*/)
{
    // Ending the arrow here takes no damage away, since the hit box was already made and triggered
    // at the cast.
    Game_InstanceDestroy(self);
}

void cvl_Object_spell_piercing_arrow_Other_10(CGameInstance* self, CGameInstance* other)
{
    Attack_Sound(self, other, VSound::snd_powershot);
    const double x = BuiltinReal(self, VName::x);
    const double y = BuiltinReal(self, VName::y);
    const double direction = BuiltinReal(self, VName::direction);
    // The free distance along the aim, at most 256. It sets the hit box's length below.
    const double reach = WallReach(self, other, x, y, direction, spell_piercing_arrow::kReach);
    // Stored on the arrow first, because the loop below copies it from there to the hit box.
    SetSlot(self, VSlot::knock, Attack_PlayerWields(self, other, spell_piercing_arrow::kPowerbow) ? 1.0 : 0.0);
    const int32_t made =
        Game_InstanceCreate(static_cast<float>(x), static_cast<float>(y), VObject::o_spellhitbox_piercing_arrow);
    // Inside the loop self is the new hit box and other is this arrow, so each Slot(other, ...)
    // reads the arrow's values.
    for (With w(self, other, made); w.Next();) {
        SetSlot(self, VSlot::dmg, Slot(other, VSlot::dmg));
        BuiltinSetReal(self, VName::image_angle, direction);
        // The scale times the 2 pixel sprite gives the reach back: 256 becomes scale 128, and a
        // wall at 100 gives scale 50.
        BuiltinSetReal(self, VName::image_xscale, reach * spell_piercing_arrow::kHitboxScale);
        SetSlot(self, VSlot::papi, Slot(other, VSlot::papi));
        SetSlot(self, VSlot::knock, Slot(other, VSlot::knock));
        // Runs the hit box's user event 0 at once, inside this call. Damage, angle, length, caster
        // and knock therefore have to be set before it.
        Call(VFunc::event_perform, self, other, {CValue(kOtherEvent), CValue(kUserEvent0)});
    }
}
