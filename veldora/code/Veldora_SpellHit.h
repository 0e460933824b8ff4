// What the spells share: hits dealt to every enemy a spell's mask overlaps, tested from the
// enemy's side with the spell as the other instance (so the enemy takes the spell's `papi` as
// its attacker), a sound played once, and a burst from a throw-away emitter.
#pragma once

#include "Veldora_Actor.h"
#include "Veldora_Code.h"

constexpr double kShapeEllipse = 1;
constexpr double kDistrInvGaussian = 2;

// Every enemy overlapping `spell` takes actorDamage(damage) and then, when `push` is above 0,
// actorKnockback(push).
inline void Spell_HitEnemies(CGameInstance* spell, double damage, double push)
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

inline double Spell_RoomSpeed(CGameInstance* self)
{
    return BuiltinReal(self, VName::room_speed);
}

inline bool Spell_Wields(double item)
{
    return V_Equal(SlotGetOn(VObject::obj_player, VSlot::weapon).Real(), item);
}
