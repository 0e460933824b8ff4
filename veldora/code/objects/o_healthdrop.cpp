// o_healthdrop's events: a health pick-up: restores 4 hit points, up to the maximum.
#include "Veldora_Code.h"
#include "Veldora_Pickup.h"

namespace {
// Ties the shared pick-up handlers to health through one record, which names the global
// p_healthdrop, the slot to raise and the slot that caps it.
constexpr PickupKind kHealthDrop = {VGlobal::p_healthdrop, VSlot::hp, VSlot::maxhp};
}

void cvl_Object_o_healthdrop_Create_0(CGameInstance* self, CGameInstance* other)
{
    Pickup_Create(self, other, kHealthDrop);
}

void cvl_Object_o_healthdrop_Destroy_0(CGameInstance* self, CGameInstance* other)
{
    // Needs no record, since clearing up does not depend on what is restored.
    Pickup_Destroy(self, other);
}

void cvl_Object_o_healthdrop_Step_0(CGameInstance* self, CGameInstance* other)
{
    Pickup_Step(self, other);
}

void cvl_Object_o_healthdrop_Collision_0(CGameInstance* self, CGameInstance* other)
{
    Pickup_Touch(self, other, kHealthDrop);
}
