// o_shield_toss's events: the thrown shield. It strikes the enemy it touches, then a fresh shield
// bounces on towards the enemy nearest to the one struck, 0.2 weaker, up to 10 bounces; a wall
// or 120 frames without a strike end it. The Wrecking Ball makes a strike hit all it overlaps.
#include "Veldora_Binding.h"

#include "Veldora_Colours.h"
#include "Veldora_SpellHit.h"

namespace o_shield_toss {
// Makes every bounce a new instance: Collision_12 deals the damage, notes the enemy in hit, lets
// BounceTarget choose the next one and Bounce create the successor, then destroys the old shield.
// The throw's state survives only because Bounce copies it slot by slot, so a new slot that must
// last the whole throw has to be copied there too. Each successor runs Create, which gives it a
// full alarm and an emitter of its own.
constexpr double kLife = 120;
constexpr double kSpin = 20;
constexpr double kSpeed = 10;
constexpr double kReach = 999;
// Raises only the drawn sprite; position and collisions stay at y.
constexpr double kLift = 8;
static_assert(VObject::enemy == 12 && VObject::WALL == 14, "collision events 12 and 14 are enemy and WALL");

// The enemy nearest to `struck` other than it, within the reach; noone when none.
double BounceTarget(CGameInstance* shield, CGameInstance* struck)
{
    // Distances are measured from the struck enemy, not from the shield.
    const CValue sx = BuiltinGet(struck, VName::x);
    const CValue sy = BuiltinGet(struck, VName::y);
    double nearest = kReach;
    double target = kNoone;
    // Local copies, because the With loop points self at one enemy after another.
    CGameInstance* self = shield;
    CGameInstance* other = shield;
    for (With each(self, other, VObject::enemy); each.Next();) {
        if (self == struck)
            continue;
        const double d =
            Call(VFunc::point_distance, self, other, {sx, sy, BuiltinGet(self, VName::x), BuiltinGet(self, VName::y)})
                .Real();
        // The strict comparison keeps the first of two equally near enemies and leaves out one at
        // exactly 999 pixels.
        if (V_Less(d, nearest)) {
            nearest = d;
            target = BuiltinReal(self, VName::id);
        }
    }
    return target;
}

void Bounce(CGameInstance* self, double target)
{
    CGameInstance* shield = Instance_FindById(Game_InstanceCreate(
        static_cast<float>(BuiltinReal(self, VName::x)), static_cast<float>(BuiltinReal(self, VName::y)),
        VObject::o_shield_toss));
    // Without a successor the throw simply ends, as the caller destroys the old shield in either
    // case.
    if (shield == nullptr)
        return;
    // The new shield starts where the old one was, probably still touching the struck enemy; the
    // copied hit makes it pass through.
    SetSlot(shield, VSlot::hit, CValue(Slot(self, VSlot::hit)));
    double direction = 0;
    if (V_Equal(target, kNoone)) {
        // With no enemy to aim at, the shield flies off in a random whole-degree direction.
        direction = static_cast<double>(Math_Irandom(kFullTurn));
    } else {
        const auto id = static_cast<int32_t>(target);
        // The aim is taken once, at creation, so the shield does not follow a target that moves.
        direction = Math_PointDirection(static_cast<float>(BuiltinReal(shield, VName::x)),
                                        static_cast<float>(BuiltinReal(shield, VName::y)),
                                        static_cast<float>(BuiltinGetOn(id, VName::x).Real()),
                                        static_cast<float>(BuiltinGetOn(id, VName::y).Real()));
    }
    BuiltinSetReal(shield, VName::direction, direction);
    BuiltinSetReal(shield, VName::speed, kSpeed);
    SetSlot(shield, VSlot::bounces, SlotReal(self, VSlot::bounces) - 1);
    SetSlot(shield, VSlot::dmg, SlotReal(self, VSlot::dmg) - SlotReal(self, VSlot::dmgdrop));
    SetSlot(shield, VSlot::dmgdrop, CValue(Slot(self, VSlot::dmgdrop)));
    SetSlot(shield, VSlot::papi, CValue(Slot(self, VSlot::papi)));
    SetSlot(shield, VSlot::AE, CValue(Slot(self, VSlot::AE)));
}
}  // namespace o_shield_toss

void cvl_Object_o_shield_toss_Create_0(CGameInstance* self, CGameInstance*)
{
    BuiltinSetReal(self, VName::alarm, o_shield_toss::kLife, 0);
    Spell_MakeEmitter(self);
}

void cvl_Object_o_shield_toss_Destroy_0(CGameInstance* self, CGameInstance*)
{
    Spell_FreeEmitter(self);
}

void cvl_Object_o_shield_toss_Alarm_0(CGameInstance* self, CGameInstance*)
{
    Game_InstanceDestroy(self);
}

void cvl_Object_o_shield_toss_Step_0(CGameInstance* self, CGameInstance*)
{
    // 20 degrees a step make a full turn in 18 steps.
    BuiltinSetReal(self, VName::image_angle, BuiltinReal(self, VName::image_angle) + o_shield_toss::kSpin);
    Spell_EmitAt(self, VGlobal::p_shieldtoss, BuiltinReal(self, VName::x), BuiltinReal(self, VName::y), 1);
}

void cvl_Object_o_shield_toss_Collision_14(CGameInstance* self, CGameInstance*)
{
    Game_InstanceDestroy(self);
}

void cvl_Object_o_shield_toss_Collision_12(CGameInstance* self, CGameInstance* other)
{
    // A shield already ended in this collision pass strikes no second enemy.
    if (!Game_InstanceExists(self, other, static_cast<int32_t>(BuiltinReal(self, VName::id))))
        return;
    const double touched = BuiltinReal(other, VName::id);
    // The collision event repeats while the two overlap, so the enemy struck last is skipped.
    if (V_Equal(touched, SlotReal(self, VSlot::hit)))
        return;
    Spell_PlaySound(self, VSound::snd_shildtoss);
    // Only the strike is rounded up; the slot keeps its fraction so that small drops add up. A dmg
    // of 2.8 strikes for 3, and with a drop of 0.2 the next shield carries 2.6.
    const double damage = std::ceil(SlotReal(self, VSlot::dmg));
    if (SlotSet(self, VSlot::AE)) {
        Spell_HitEnemies(self, damage, 0);
    } else {
        CGameInstance* enemy = other;
        CGameInstance* shield = self;
        // The script runs with the enemy as self and the shield as other, the reverse of this
        // event.
        CallScript(cvl_Script_actorDamage, enemy, shield, {CValue(damage)});
    }
    // Must come before Bounce, which copies hit to the successor.
    SetSlot(self, VSlot::hit, touched);
    // A shield with 1 bounce left creates one with 0, which still strikes but has no successor.
    if (V_Less(0.0, SlotReal(self, VSlot::bounces)))
        o_shield_toss::Bounce(self, o_shield_toss::BounceTarget(self, other));
    Game_InstanceDestroy(self);
}

void cvl_Object_o_shield_toss_Draw_0(CGameInstance* self, CGameInstance*)
{
    Graphic_DrawSpriteExt(self, static_cast<int32_t>(BuiltinReal(self, VName::sprite_index)),
                          static_cast<int32_t>(BuiltinReal(self, VName::image_index)),
                          static_cast<float>(BuiltinReal(self, VName::x)),
                          static_cast<float>(BuiltinReal(self, VName::y) - o_shield_toss::kLift), 1, 1,
                          static_cast<float>(BuiltinReal(self, VName::image_angle)), VColour::white, 1);
}
