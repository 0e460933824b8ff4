// o_manadrop's events: a mana pick-up: restores 4 mana, up to the maximum.
#include "Veldora_Code.h"
#include "Veldora_Pickup.h"

namespace {
// Ties the shared pick-up handlers to mana through one record, which names the global p_manadrop,
// the slot to raise and the slot that caps it.
constexpr PickupKind kManaDrop = {VGlobal::p_manadrop, VSlot::mana, VSlot::maxmana};
}

void cvl_Object_o_manadrop_Create_0(CGameInstance* self, CGameInstance* other)
{
    Pickup_Create(self, other, kManaDrop);
}

void cvl_Object_o_manadrop_Destroy_0(CGameInstance* self, CGameInstance* other)
{
    Pickup_Destroy(self, other);
}

void cvl_Object_o_manadrop_Step_0(CGameInstance* self, CGameInstance* other)
{
    // Takes no record, so a step is the same for health and mana.
    Pickup_Step(self, other);
}

void cvl_Object_o_manadrop_Collision_0(CGameInstance* self, CGameInstance* other)
{
    Pickup_Touch(self, other, kManaDrop);
}
