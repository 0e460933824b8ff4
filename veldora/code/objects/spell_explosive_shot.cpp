// spell_explosive_shot's events: an arrow towards the mouse that explodes at the first wall or
// enemy, or after 120 frames, hurting every enemy within 32 pixels that no wall shields; with the
// Explobow the blast throws three fragments that explode in their turn.
#include "Veldora_Binding.h"

#include "Veldora_Actor.h"
#include "Veldora_Attack.h"
#include "Veldora_Code.h"
#include "Veldora_Colours.h"
#include "Veldora_Constants.h"

namespace spell_explosive_shot {
// Alarm 0 and both collisions lead to Explode, which plays the sound, throws fragments if allowed,
// hurts enemies, draws the fire and destroys the shot. The child slot decides on fragments: 0
// throws them, 1 does not. Create leaves it unset, so either user event 0 or Fragments must set it
// before the shot explodes.
constexpr double kBonus = 10;
constexpr double kLifetime = 120;
constexpr double kSpeed = 10;
constexpr double kCooldownSeconds = 6;
constexpr double kCost = 6;
constexpr double kExplobow = 28;
constexpr int32_t kFragments = 3;
// At speed 10 a fragment flies about 50 pixels in these 5 frames unless it meets something first.
constexpr double kFragmentLife = 5;
constexpr double kRadius = 32;
constexpr double kFireHalf = 16;
constexpr double kFireBurst = 8;

void Fragments(CGameInstance* self, CGameInstance* other)
{
    for (int32_t i = 0; i < kFragments; ++i) {
        const int32_t made = Game_InstanceCreate(static_cast<float>(BuiltinReal(self, VName::x)),
                                                 static_cast<float>(BuiltinReal(self, VName::y)),
                                                 VObject::spell_explosive_shot);
        // Inside the loop self is the fragment and other the bursting shot. The fragment's Create
        // has already given it full damage, the mouse's direction and a life of 120, so these
        // lines must come after creation to replace them.
        for (With w(self, other, made); w.Next();) {
            BuiltinSetReal(self, VName::direction, static_cast<double>(Math_Irandom(kFullTurn)));
            // Rounded up, so damage of 25 gives each fragment 9.
            SetSlot(self, VSlot::dmg, std::ceil(SlotReal(other, VSlot::dmg) / kFragments));
            // Stops fragments from throwing fragments of their own, which would go on without end.
            SetSlot(self, VSlot::child, 1.0);
            SetSlot(self, VSlot::papi, Slot(other, VSlot::papi));
            BuiltinSetReal(self, VName::alarm, kFragmentLife, 0);
        }
    }
}

// Every enemy within the radius, with no wall on the line to the blast point.
void Blast(CGameInstance* self, CGameInstance* other)
{
    const CValue bx = BuiltinGet(self, VName::x);
    const CValue by = BuiltinGet(self, VName::y);
    // Here self is the enemy and other the shot, hence the damage read from other below.
    for (With w(self, other, VObject::enemy); w.Next();) {
        const CValue ex = BuiltinGet(self, VName::x);
        const CValue ey = BuiltinGet(self, VName::y);
        const double distance = Call(VFunc::point_distance, self, other, {ex, ey, bx, by}).Real();
        // The distance is between the two positions, not the sprites' edges, and exactly 32 still
        // counts.
        if (!V_Compare(VM_OP_SLE, ScriptValue::Real(distance), ScriptValue::Real(kRadius)))
            continue;
        const CValue wall = Call(VFunc::collision_line, self, other,
                                 {ex, ey, bx, by, CValue(static_cast<double>(VObject::WALL)), CValue(1.0),
                                  CValue(1.0)});
        // collision_line gives an instance id or the negative noone, which reads as false, so only
        // a wall in between skips the enemy.
        if (V_True(wall.Value()))
            continue;
        CallScript(cvl_Script_actorDamage, self, other, {CValue(Slot(other, VSlot::dmg))});
    }
}

void Fire(CGameInstance* self, CGameInstance* other)
{
    const double x = BuiltinReal(self, VName::x);
    const double y = BuiltinReal(self, VName::y);
    // A separate emitter for the blast leaves the trail's own to the Destroy event. It can go at
    // once, since particles already emitted stay in their system.
    const CValue emitter = Attack_EmitterCreate(self, other);
    Attack_EmitterAround(self, other, emitter, x, y, kFireHalf);
    Attack_Burst(self, other, emitter, VGlobal::p_explosion1, kFireBurst);
    Attack_BurstAt(self, other, emitter, x, y, VGlobal::p_explosion2, kFireBurst);
    Attack_EmitterDestroy(self, other, emitter);
}

// Destruction comes last because the steps before it read the shot's position, damage and child
// slot.
void Explode(CGameInstance* self, CGameInstance* other)
{
    Attack_Sound(self, other, VSound::snd_explosion);
    if (!SlotSet(self, VSlot::child))
        Fragments(self, other);
    Blast(self, other);
    Fire(self, other);
    Game_InstanceDestroy(self);
}

}  // namespace spell_explosive_shot

void cvl_Object_spell_explosive_shot_Create_0(CGameInstance* self, CGameInstance* other)
{
    SetSlot(self, VSlot::dmg, Attack_PlayerReal(self, other, VSlot::rangedmg) + spell_explosive_shot::kBonus);
    // Running out of time leads to the same explosion as a hit.
    BuiltinSetReal(self, VName::alarm, spell_explosive_shot::kLifetime, 0);
    Attack_Aim(self, BuiltinReal(self, VName::mouse_x), BuiltinReal(self, VName::mouse_y));
    BuiltinSetReal(self, VName::speed, spell_explosive_shot::kSpeed);
    // Converted to steps: at a room speed of 60, 6 seconds become 360.
    SetSlot(self, VSlot::cooldown, spell_explosive_shot::kCooldownSeconds * BuiltinReal(self, VName::room_speed));
    SetSlot(self, VSlot::myemitter, Attack_EmitterCreate(self, other));
    SetSlot(self, VSlot::cost, spell_explosive_shot::kCost);
}

void cvl_Object_spell_explosive_shot_Destroy_0(CGameInstance* self, CGameInstance* other)
{
    Attack_EmitterDestroy(self, other, CValue(Slot(self, VSlot::myemitter)));
}

void cvl_Object_spell_explosive_shot_Alarm_1(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_spell_explosive_shot_Alarm_0(CGameInstance* self, CGameInstance* other)
{
    spell_explosive_shot::Explode(self, other);
}

void cvl_Object_spell_explosive_shot_Step_0(CGameInstance* self, CGameInstance* other)
{
    Attack_ArrowTrail(self, other, CValue(Slot(self, VSlot::myemitter)), VColour::red);
}

void cvl_Object_spell_explosive_shot_Collision_14(CGameInstance* self, CGameInstance* other)
{
    spell_explosive_shot::Explode(self, other);
}

void cvl_Object_spell_explosive_shot_Collision_12(CGameInstance* self, CGameInstance* other)
{
    spell_explosive_shot::Explode(self, other);
}

void cvl_Object_spell_explosive_shot_Other_10(CGameInstance* self, CGameInstance* other)
{
    // Without the Explobow the shot is marked as a child from the start, so it explodes once and
    // throws nothing.
    SetSlot(self, VSlot::child, Attack_PlayerWields(self, other, spell_explosive_shot::kExplobow) ? 0.0 : 1.0);
    Attack_Sound(self, other, VSound::snd_exploshot);
}
