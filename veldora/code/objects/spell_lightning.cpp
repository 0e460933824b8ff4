// spell_lightning's events: the caster object of Chain Lightning. It moves to the mouse, strikes
// the enemy nearest to it that it can see and lets the chain jump on, up to `jumps` bolts.
#include "Veldora_Binding.h"
#include "Veldora_Lightning.h"
#include "Veldora_SpellHit.h"

namespace spell_lightning {
constexpr double kCooldown = 300;
constexpr double kJumps = 10;
constexpr double kBonus = 3;
constexpr double kDrop = 0.2;
constexpr double kLightningRod = 35;
constexpr double kCost = 7;
}  // namespace spell_lightning

void cvl_Object_spell_lightning_Create_0(CGameInstance* self, CGameInstance*)
{
    SetSlot(self, VSlot::cooldown, spell_lightning::kCooldown);
    // A default that a spawner may overwrite between creation and user event 0, as
    // spell_thunderstrike does with 3.
    SetSlot(self, VSlot::jumps, spell_lightning::kJumps);
    SetSlot(self, VSlot::dmg, SlotGetOn(VObject::obj_player, VSlot::magicdmg).Real() + spell_lightning::kBonus);
    // Decided once at creation: 0 with item 35 wielded, otherwise 0.2.
    SetSlot(self, VSlot::dmgdrop, Spell_Wields(spell_lightning::kLightningRod) ? 0.0 : spell_lightning::kDrop);
    SetSlot(self, VSlot::cost, spell_lightning::kCost);
}

void cvl_Object_spell_lightning_Alarm_0(CGameInstance* self, CGameInstance*)
{
    Game_InstanceDestroy(self);
}

void cvl_Object_spell_lightning_Other_10(CGameInstance* self, CGameInstance*)
{
    const double x = BuiltinReal(self, VName::mouse_x);
    const double y = BuiltinReal(self, VName::mouse_y);
    // The caster object is moved before the search, so it stands at the mouse when
    // Lightning_Search and Lightning_Take get it.
    BuiltinSetReal(self, VName::x, x);
    BuiltinSetReal(self, VName::y, y);
    Spell_PlaySound(self, VSound::snd_chain_lightning);
    const double found = Lightning_Search(self, x, y);
    if (V_True(found)) {
        double tarx = 0;
        double tary = 0;
        // Fills tarx and tary with the point where the first bolt ends, so it has to run before
        // Lightning_NewBolt.
        Lightning_Take(self, found, &tarx, &tary);
        if (V_Less(0.0, SlotReal(self, VSlot::jumps))) {
            const double player = static_cast<double>(VObject::obj_player);
            // The first bolt runs between the struck point and the player, not this object, which
            // now sits at the mouse.
            CGameInstance* bolt = Lightning_NewBolt(self, tarx, tary, player,
                                                    BuiltinGetOn(VObject::obj_player, VName::x).Real(),
                                                    BuiltinGetOn(VObject::obj_player, VName::y).Real());
            if (bolt != nullptr)
                Lightning_Chain(bolt);
        }
    }
    // Set on every path, even when no enemy was found, because Alarm_0 is what removes this object
    // one step later.
    BuiltinSetReal(self, VName::alarm, 1, 0);
}
