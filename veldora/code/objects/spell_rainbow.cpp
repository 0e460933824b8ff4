// spell_rainbow's events: a beam from just above the caster towards the mouse for one second, up
// to 256 pixels or to the first wall, hitting and slightly pushing every enemy in it every 10
// frames. A beam whose caster is gone ends instead of firing from the room's corner.
#include "Veldora_Binding.h"
#include "Veldora_Colours.h"
#include "Veldora_SpellHit.h"

namespace spell_rainbow {
constexpr double kCost = 2;
constexpr double kCaneCost = 1;
constexpr double kMaxRange = 256;
constexpr double kBonus = 1;
constexpr double kHitsPerSecond = 6;
constexpr double kPush = 1;
constexpr double kLift = 8;
constexpr double kDepthLead = 10;
constexpr float kAlpha = 0.7f;

// Handed to Spell_HitEnemies as a callback. It uses the beam's emitter but places the particle at
// the enemy, 8 pixels above its origin.
void Spark(CGameInstance* enemy, CGameInstance* beam)
{
    Spell_EmitAt(beam, VGlobal::p_rainbow, BuiltinReal(enemy, VName::x), BuiltinReal(enemy, VName::y) - kLift, 1);
}
}  // namespace spell_rainbow

void cvl_Object_spell_rainbow_Create_0(CGameInstance* self, CGameInstance*)
{
    // Chosen at creation: 1 with the Candy Cane, otherwise 2.
    SetSlot(self, VSlot::cost, Spell_Wields(kCandyCane) ? spell_rainbow::kCaneCost : spell_rainbow::kCost);
    const double roomSpeed = Spell_RoomSpeed(self);
    SetSlot(self, VSlot::cooldown, roomSpeed);
    SetSlot(self, VSlot::maxrange, spell_rainbow::kMaxRange);
    SetSlot(self, VSlot::dmg, SlotGetOn(VObject::obj_player, VSlot::magicdmg).Real() + spell_rainbow::kBonus);
    SetSlot(self, VSlot::range, spell_rainbow::kMaxRange);
    SetSlot(self, VSlot::attackspeed, spell_rainbow::kHitsPerSecond);
    // Alarm 0 ends the beam and alarm 1 times the hits. At a room speed of 60 the beam lasts 60
    // steps and the first hit comes after 60 / 6 = 10, not at the cast.
    BuiltinSetReal(self, VName::alarm, roomSpeed, 0);
    BuiltinSetReal(self, VName::alarm, roomSpeed / spell_rainbow::kHitsPerSecond, 1);
    const double angle = Spell_AimAtMouse(self);
    BuiltinSetReal(self, VName::image_angle, angle);
    // A first length, to the nearest wall the aim meets (the first Step measures it again).
    const double x = BuiltinReal(self, VName::x);
    const double y = BuiltinReal(self, VName::y);
    // Tests only the stretch up to the mouse. With no wall there, range keeps the full 256 set
    // above until the Step event measures along the whole aim.
    if (Spell_WallOnLine(self, x, y, BuiltinReal(self, VName::mouse_x), BuiltinReal(self, VName::mouse_y)))
        SetSlot(self, VSlot::range, Spell_WallReach(self, x, y, angle, spell_rainbow::kMaxRange));
    Spell_MakeEmitter(self);
}

void cvl_Object_spell_rainbow_Destroy_0(CGameInstance* self, CGameInstance*)
{
    Spell_FreeEmitter(self);
}

void cvl_Object_spell_rainbow_Alarm_1(CGameInstance* self, CGameInstance*)
{
    Spell_HitEnemies(self, SlotReal(self, VSlot::dmg), spell_rainbow::kPush, spell_rainbow::Spark);
    // An alarm runs out once, so each hit arms the next. The divisor is the attackspeed slot,
    // which must not be 0.
    BuiltinSetReal(self, VName::alarm, Spell_RoomSpeed(self) / SlotReal(self, VSlot::attackspeed), 1);
}

void cvl_Object_spell_rainbow_Alarm_0(CGameInstance* self, CGameInstance*)
{
    Game_InstanceDestroy(self);
}

void cvl_Object_spell_rainbow_Step_2(CGameInstance* self, CGameInstance* other)
{
    const auto caster = static_cast<int32_t>(SlotReal(self, VSlot::papi));
    // The caster's position is read below, so its existence is checked first. The return is needed
    // because destroying the instance does not leave this function.
    if (!Game_InstanceExists(self, other, caster)) {
        Game_InstanceDestroy(self);
        return;
    }
    const double y = BuiltinGetOn(caster, VName::y).Real() - spell_rainbow::kLift;
    // This is the End Step, which runs after Step_0, so the beam is measured from the place set
    // here one step earlier and then moved to where the caster is now.
    BuiltinSet(self, VName::x, -1, BuiltinGetOn(caster, VName::x));
    BuiltinSetReal(self, VName::y, y);
    // Lower depths are drawn in front. With y at 200 and a range of 256 the depth is -466, so a
    // longer beam comes further forward.
    BuiltinSetReal(self, VName::depth, -(y + spell_rainbow::kDepthLead + SlotReal(self, VSlot::range)));
}

void cvl_Object_spell_rainbow_Step_0(CGameInstance* self, CGameInstance*)
{
    // Aimed afresh each step, so the beam swings with the mouse while it lasts.
    const double angle = Spell_AimAtMouse(self);
    BuiltinSetReal(self, VName::image_angle, angle);
    const double x = BuiltinReal(self, VName::x);
    const double y = BuiltinReal(self, VName::y);
    const double most = SlotReal(self, VSlot::maxrange);
    const double range = Spell_WallReach(self, x, y, angle, most);
    SetSlot(self, VSlot::range, range);
    BuiltinSetReal(self, VName::image_xscale, range * 0.5);
    // A range equal to the maximum means that no wall cut the beam, so there is no splash.
    if (range < most) {
        // The splash where the wall cuts the beam, pointing along it.
        Spell_TurnType(self, VGlobal::p_rainbow2, angle);
        // The beam's end point: at angle 0 and range 100 it lies at x + 100, at angle 90 at y -
        // 100, since y grows downwards.
        Spell_EmitAt(self, VGlobal::p_rainbow2,
                     x + Math_LengthdirX(static_cast<float>(range), static_cast<float>(angle)),
                     y + Math_LengthdirY(static_cast<float>(range), static_cast<float>(angle)), 1);
    }
}

void cvl_Object_spell_rainbow_Other_10(CGameInstance* self, CGameInstance*)
{
    Spell_PlaySound(self, VSound::snd_rainbow);
}

void cvl_Object_spell_rainbow_Draw_0(CGameInstance* self, CGameInstance*)
{
    Graphic_DrawSetBlendMode(kBlendAdd);
    Graphic_DrawSpriteExt(
        self, VSprite::spr_rainbow, 0, static_cast<float>(BuiltinReal(self, VName::x)),
        static_cast<float>(BuiltinReal(self, VName::y)), static_cast<float>(BuiltinReal(self, VName::image_xscale)), 1,
        static_cast<float>(BuiltinReal(self, VName::image_angle)), VColour::white, spell_rainbow::kAlpha);
    // The blend mode is global drawing state. Left additive, it would carry over to whatever is
    // drawn next.
    Graphic_DrawSetBlendMode(kBlendNormal);
}
