// What the spells share: hits dealt to every enemy a spell's mask overlaps, tested from the
// enemy's side with the spell as the other instance (so the enemy takes the spell's `papi` as
// its attacker), a sound played once, and a burst from a throw-away emitter.
#pragma once

#include "Veldora_Binding.h"
#include "Veldora_Actor.h"
#include "Veldora_Code.h"
#include "Veldora_Constants.h"

// Every enemy overlapping `spell` takes actorDamage(damage) and then, when `push` is above 0,
// actorKnockback(push).
// `after`, when given, then runs with the enemy and the spell.
inline void Spell_HitEnemies(CGameInstance* spell, double damage, double push,
                             void (*after)(CGameInstance* enemy, CGameInstance* spell) = nullptr)
{
    const CValue id = BuiltinGet(spell, VName::id);
    CGameInstance* self = spell;
    CGameInstance* other = spell;
    for (With each(self, other, VObject::enemy); each.Next();) {
        const CValue x = BuiltinGet(self, VName::x);
        const CValue y = BuiltinGet(self, VName::y);
        if (!V_True(Call(VFunc::place_meeting, self, other, {x, y, id}).Value()))
            continue;
        CallScript(cvl_Script_actorDamage, self, other, {CValue(damage)});
        if (push > 0)
            CallScript(cvl_Script_actorKnockback, self, other, {CValue(push)});
        if (after != nullptr)
            after(self, other);
    }
}

inline void Spell_PlaySound(CGameInstance* self, VSound::Id sound)
{
    Call(VFunc::audio_play_sound, self, self, {CValue(static_cast<double>(sound)), CValue(0.0), CValue(0.0)});
}

// `count` particles of `type` over the ellipse around (x, y) of half-size (rx, ry), from an
// emitter made and freed here; the particles live on by themselves.
inline void Spell_Burst(CGameInstance* self, VGlobal::Id type, double x, double y, double rx, double ry, double count)
{
    const CValue system(Global(VGlobal::ps_spell));
    const CValue emitter = Call(VFunc::part_emitter_create, self, self, {system});
    Call(VFunc::part_emitter_region, self, self,
         {system, emitter, CValue(x - rx), CValue(x + rx), CValue(y - ry), CValue(y + ry), CValue(kShapeEllipse),
          CValue(kDistrInvGaussian)});
    Call(VFunc::part_emitter_burst, self, self, {system, emitter, CValue(Global(type)), CValue(count)});
    Call(VFunc::part_emitter_destroy, self, self, {system, emitter});
}

// `count` particles of `type` at the point (x, y) from the instance's own emitter `myemitter`.
inline void Spell_EmitAt(CGameInstance* self, VGlobal::Id type, double x, double y, double count)
{
    const CValue system(Global(VGlobal::ps_spell));
    const CValue emitter(Slot(self, VSlot::myemitter));
    Call(VFunc::part_emitter_region, self, self,
         {system, emitter, CValue(x), CValue(x), CValue(y), CValue(y), CValue(kShapeEllipse), CValue(kDistrInvGaussian)});
    Call(VFunc::part_emitter_burst, self, self, {system, emitter, CValue(Global(type)), CValue(count)});
}

inline void Spell_MakeEmitter(CGameInstance* self)
{
    SetSlot(self, VSlot::myemitter, Call(VFunc::part_emitter_create, self, self, {CValue(Global(VGlobal::ps_spell))}));
}
inline void Spell_FreeEmitter(CGameInstance* self)
{
    Call(VFunc::part_emitter_destroy, self, self, {CValue(Global(VGlobal::ps_spell)), CValue(Slot(self, VSlot::myemitter))});
}

// part_type_orientation(type, angle, angle, 0, 0, false): the type's particles point along angle.
inline void Spell_TurnType(CGameInstance* self, VGlobal::Id type, double angle)
{
    Call(VFunc::part_type_orientation, self, self,
         {CValue(Global(type)), CValue(angle), CValue(angle), CValue(0.0), CValue(0.0), CValue(0.0)});
}

inline double Spell_RoomSpeed(CGameInstance* self)
{
    return BuiltinReal(self, VName::room_speed);
}

// The Candy Cane, the weapon that changes both the magic missile and the rainbow.
constexpr double kCandyCane = 37;

inline bool Spell_Wields(double item)
{
    return V_Equal(SlotGetOn(VObject::obj_player, VSlot::weapon).Real(), item);
}

// point_direction from the instance's position to the mouse.
inline double Spell_AimAtMouse(CGameInstance* self)
{
    return Math_PointDirection(static_cast<float>(BuiltinReal(self, VName::x)),
                               static_cast<float>(BuiltinReal(self, VName::y)),
                               static_cast<float>(BuiltinReal(self, VName::mouse_x)),
                               static_cast<float>(BuiltinReal(self, VName::mouse_y)));
}

// Whether the segment crosses a WALL's bounding box (not precise).
inline bool Spell_WallOnLine(CGameInstance* self, double x1, double y1, double x2, double y2)
{
    return V_True(Call(VFunc::collision_line, self, self,
                       {CValue(x1), CValue(y1), CValue(x2), CValue(y2), CValue(static_cast<double>(VObject::WALL)),
                        CValue(0.0), CValue(0.0)})
                      .Value());
}

// The reach from (x, y) along `angle` before a WALL: the first even length whose segment touches
// a wall, or `most` when none within it does (0 when a wall already covers the start). Measured
// along the segment, so the nearest wall counts whichever wall the line test would name.
inline double Spell_WallReach(CGameInstance* self, double x, double y, double angle, double most)
{
    double length = 0;
    while (Going() &&
           !Spell_WallOnLine(self, x, y, x + Math_LengthdirX(static_cast<float>(length), static_cast<float>(angle)),
                             y + Math_LengthdirY(static_cast<float>(length), static_cast<float>(angle))) &&
           length < most)
        length += 2;
    return length;
}

// A part of a spell made at (x, y): `object`'s instance (its Create runs), handed `parent`'s
// `slots`, and then its user event 0 run with `parent` as the other instance.
inline void Spell_RaisePart(CGameInstance* parent, double x, double y, int32_t object,
                            std::initializer_list<VSlot::Id> slots)
{
    CGameInstance* part = Instance_FindById(Game_InstanceCreate(static_cast<float>(x), static_cast<float>(y), object));
    if (part == nullptr)
        return;
    for (VSlot::Id slot : slots)
        SetSlot(part, slot, CValue(Slot(parent, slot)));
    Call(VFunc::event_perform, part, parent, {CValue(kOtherEvent), CValue(kUserEvent0)});
}
