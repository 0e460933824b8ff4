// The Create event the six monster kinds share: the actor defaults, then the kind's own values.
#pragma once

#include "Veldora_Binding.h"

// The inherited actor Create (the defaults), then the values of `kind` (one of the six monster
// objects) in the kinds' own order; another object gets the defaults only.
void Monster_Create(CGameInstance* self, CGameInstance* other, VObject::Id kind);
