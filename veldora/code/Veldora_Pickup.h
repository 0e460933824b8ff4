// The events the health and mana pick-ups share: each trickles particles of its own type from a
// small ellipse around itself and, when the player touches it, restores 4 of one player variable
// up to its cap, bursts, sounds and is gone.
#pragma once

#include "Veldora_Binding.h"

struct PickupKind {
    VGlobal::Id particle;  // trickle and burst
    VSlot::Id value;       // the player's variable restored
    VSlot::Id cap;
};

void Pickup_Create(CGameInstance* self, CGameInstance* other, const PickupKind& kind);
void Pickup_Destroy(CGameInstance* self, CGameInstance* other);
void Pickup_Step(CGameInstance* self, CGameInstance* other);
void Pickup_Touch(CGameInstance* self, CGameInstance* other, const PickupKind& kind);
