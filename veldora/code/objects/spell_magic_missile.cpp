// spell_magic_missile's events: a missile towards the mouse that explodes at the first wall or
// enemy, or after 120 frames, hurting every enemy within 48 pixels that no wall shields. Cast
// with the Candy Cane, its explosion throws 3 smaller missiles that explode within 5 frames.
#include "Veldora_Binding.h"

#include "Veldora_SpellHit.h"

namespace spell_magic_missile {
constexpr double kBonus = 7;
constexpr double kFlight = 120;
constexpr double kSpeed = 10;
constexpr double kCooldownSeconds = 3;
constexpr double kCost = 5;
constexpr double kBlast = 48;
constexpr double kBurstSize = 16;
constexpr double kBurstCount = 8;
constexpr int32_t kSmaller = 3;
constexpr double kSmallerFlight = 5;

// Every enemy within the blast and not behind a wall takes the missile's damage.
void Blast(CGameInstance* missile)
{
    const double mx = BuiltinReal(missile, VName::x);
    const double my = BuiltinReal(missile, VName::y);
    const double damage = SlotReal(missile, VSlot::dmg);
    // With rebinds these two on each round: self becomes the enemy and other the missile. The
    // copies leave the missile parameter untouched.
    CGameInstance* self = missile;
    CGameInstance* other = missile;
    for (With each(self, other, VObject::enemy); each.Next();) {
        const CValue x = BuiltinGet(self, VName::x);
        const CValue y = BuiltinGet(self, VName::y);
        // Measured to the enemy's origin. Exactly 48 still counts as a hit, 48.5 does not. The
        // cheaper distance test comes first, so far enemies need no line check.
        if (V_Less(kBlast, Call(VFunc::point_distance, self, other, {x, y, CValue(mx), CValue(my)}).Real()))
            continue;
        // Gives the wall's instance, or the negative noone value when the line is free, which
        // V_True takes as false.
        const CValue wall = Call(VFunc::collision_line, self, other,
                                 {x, y, CValue(mx), CValue(my), CValue(static_cast<double>(VObject::WALL)), CValue(1.0),
                                  CValue(1.0)});
        if (!V_True(wall.Value()))
            CallScript(cvl_Script_actorDamage, self, other, {CValue(damage)});
    }
}

// The single way out for a missile, shared by the flight alarm and both collision events. The
// blast and the smaller missiles read this instance's position and slots, so its destruction comes
// last.
void Explode(CGameInstance* self)
{
    // Once: a missile touching two things in one pass is already on its way out after the first.
    if (!Game_InstanceExists(self, self, static_cast<int32_t>(BuiltinReal(self, VName::id))))
        return;
    Spell_PlaySound(self, VSound::snd_explosion);
    Blast(self);
    const double x = BuiltinReal(self, VName::x);
    const double y = BuiltinReal(self, VName::y);
    Spell_Burst(self, VGlobal::p_magicmissile1, x, y, kBurstSize, kBurstSize, kBurstCount);
    // A set child slot means this missile does not split. The cast clears it only for a Candy Cane
    // wielder.
    if (!SlotSet(self, VSlot::child)) {
        for (int32_t i = 0; i < kSmaller; ++i) {
            CGameInstance* small = Instance_FindById(
                Game_InstanceCreate(static_cast<float>(x), static_cast<float>(y), VObject::spell_magic_missile));
            // A missile that could not be made is skipped and the loop goes on with the next.
            if (small == nullptr)
                continue;
            // Creation has already run the Create event, so the lines from here on replace its
            // aim, damage and alarm. The speed of 10 stays, which gives a flight of about 50
            // pixels in 5 frames.
            BuiltinSetReal(small, VName::direction, static_cast<double>(Math_Irandom(kFullTurn)));
            // A third, rounded up. With magicdmg 5 the big missile has 5 + 7 = 12 and each small
            // one 4; 13 would give 5.
            SetSlot(small, VSlot::dmg, std::ceil(SlotReal(self, VSlot::dmg) / 3));
            // The cast event is not performed for the small ones, so the slot is set here. It
            // stops them from splitting again in their own Explode.
            SetSlot(small, VSlot::child, 1.0);
            SetSlot(small, VSlot::papi, CValue(Slot(self, VSlot::papi)));
            BuiltinSetReal(small, VName::alarm, kSmallerFlight, 0);
        }
    }
    Game_InstanceDestroy(self);
}
}  // namespace spell_magic_missile

void cvl_Object_spell_magic_missile_Create_0(CGameInstance* self, CGameInstance*)
{
    SetSlot(self, VSlot::dmg, SlotGetOn(VObject::obj_player, VSlot::magicdmg).Real() + spell_magic_missile::kBonus);
    BuiltinSetReal(self, VName::alarm, spell_magic_missile::kFlight, 0);
    // Taken once, so the missile flies straight and does not follow later mouse movement.
    const double aim = Spell_AimAtMouse(self);
    BuiltinSetReal(self, VName::direction, aim);
    BuiltinSetReal(self, VName::speed, spell_magic_missile::kSpeed);
    BuiltinSetReal(self, VName::image_angle, aim);
    Spell_MakeEmitter(self);
    SetSlot(self, VSlot::cooldown, Spell_RoomSpeed(self) * spell_magic_missile::kCooldownSeconds);
    SetSlot(self, VSlot::cost, spell_magic_missile::kCost);
}

void cvl_Object_spell_magic_missile_Destroy_0(CGameInstance* self, CGameInstance*)
{
    // The emitter made in Create is given back here, so destroying the missile is enough to
    // release it, whatever ended the flight.
    Spell_FreeEmitter(self);
}

void cvl_Object_spell_magic_missile_Alarm_1(CGameInstance*, CGameInstance*) {}

void cvl_Object_spell_magic_missile_Alarm_0(CGameInstance* self, CGameInstance*)
{
    spell_magic_missile::Explode(self);
}

void cvl_Object_spell_magic_missile_Step_0(CGameInstance* self, CGameInstance*)
{
    const double direction = BuiltinReal(self, VName::direction);
    // The particle type is global and shared by all missiles, so it is turned to this one's
    // direction right before each emission.
    Spell_TurnType(self, VGlobal::p_magicmissile2, direction);
    Spell_EmitAt(self, VGlobal::p_magicmissile2, BuiltinReal(self, VName::x), BuiltinReal(self, VName::y), 1);
}

void cvl_Object_spell_magic_missile_Collision_14(CGameInstance* self, CGameInstance*)
{
    spell_magic_missile::Explode(self);
}

void cvl_Object_spell_magic_missile_Collision_12(CGameInstance* self, CGameInstance*)
{
    spell_magic_missile::Explode(self);
}

void cvl_Object_spell_magic_missile_Other_10(CGameInstance* self, CGameInstance*)
{
    SetSlot(self, VSlot::child, Spell_Wields(kCandyCane) ? 0.0 : 1.0);
    Spell_PlaySound(self, VSound::snd_magic_missile);
}
