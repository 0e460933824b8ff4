// o_spellhitbox_piercing_arrow's events: Powershot's strip, which hits every enemy on it once and
// is gone; a strip of length 0 (a shot from inside a wall) hits nothing.
#include "Veldora_Binding.h"
#include "Veldora_Actor.h"
#include "Veldora_Attack.h"
#include "Veldora_Code.h"

namespace {
constexpr double kPiercingArrowPush = 8;
}

void cvl_Object_o_spellhitbox_piercing_arrow_Other_10(CGameInstance* self, CGameInstance* other)
{
    if (BuiltinReal(self, VName::image_xscale) > 0)
        Attack_HitAll(self, other, VObject::enemy, SlotSet(self, VSlot::knock) ? kPiercingArrowPush : kNoPush);
    Game_InstanceDestroy(self);
}
