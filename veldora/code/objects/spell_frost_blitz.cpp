// spell_frost_blitz's events: six rings of ice shards around where the caster stood, one every 5
// frames, radius 16 to 96; the last ring has no diagonal shards.
#include "Veldora_SpellHit.h"

namespace spell_frost_blitz {
constexpr double kBonus = 3;
constexpr double kCooldownSeconds = 7;
constexpr double kCost = 8;
constexpr double kStep = 16;
constexpr double kLast = 96;
constexpr double kInterval = 5;
constexpr double kIcicleRod = 38;

// A shard at (x, y), given this cast's damage and push, and its hit dealt at once.
void RaiseShard(CGameInstance* self, double x, double y)
{
    Spell_RaisePart(self, x, y, VObject::o_frost_blitz, {VSlot::papi, VSlot::dmg, VSlot::knock});
}
}  // namespace spell_frost_blitz

void cvl_Object_spell_frost_blitz_Create_0(CGameInstance* self, CGameInstance*)
{
    // The rings centre on the caster's own position, not 8 pixels above it.
    BuiltinSetReal(self, VName::y, BuiltinReal(self, VName::y) + 8);
    SetSlot(self, VSlot::dmg, SlotGetOn(VObject::obj_player, VSlot::magicdmg).Real() + spell_frost_blitz::kBonus);
    SetSlot(self, VSlot::cooldown, Spell_RoomSpeed(self) * spell_frost_blitz::kCooldownSeconds);
    SetSlot(self, VSlot::cost, spell_frost_blitz::kCost);
}

void cvl_Object_spell_frost_blitz_Alarm_0(CGameInstance* self, CGameInstance*)
{
    const double r = SlotReal(self, VSlot::r);
    if (r > spell_frost_blitz::kLast) {
        Game_InstanceDestroy(self);
        return;
    }
    Spell_PlaySound(self, VSound::snd_frostblitz);
    const double x = BuiltinReal(self, VName::x);
    const double y = BuiltinReal(self, VName::y);
    spell_frost_blitz::RaiseShard(self, x + r, y);
    spell_frost_blitz::RaiseShard(self, x - r, y);
    spell_frost_blitz::RaiseShard(self, x, y + r);
    spell_frost_blitz::RaiseShard(self, x, y - r);
    if (r < spell_frost_blitz::kLast) {
        spell_frost_blitz::RaiseShard(self, x + r, y + r);
        spell_frost_blitz::RaiseShard(self, x - r, y + r);
        spell_frost_blitz::RaiseShard(self, x + r, y - r);
        spell_frost_blitz::RaiseShard(self, x - r, y - r);
    }
    SetSlot(self, VSlot::r, r + spell_frost_blitz::kStep);
    BuiltinSetReal(self, VName::alarm, spell_frost_blitz::kInterval, 0);
}

void cvl_Object_spell_frost_blitz_Other_10(CGameInstance* self, CGameInstance*)
{
    SetSlot(self, VSlot::r, spell_frost_blitz::kStep);
    BuiltinSetReal(self, VName::alarm, 1, 0);
    SetSlot(self, VSlot::knock, Spell_Wields(spell_frost_blitz::kIcicleRod) ? 1.0 : 0.0);
}
