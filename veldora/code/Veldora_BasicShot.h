// The two basic projectiles, the arrow and the magic bolt, which differ only in the damage value of
// the player they add to and their sound.
#pragma once

#include "Veldora_Binding.h"

struct BasicShotKind {
    VSlot::Id playerDamage;  // the player's damage value the player's shot adds 1 to
    VSound::Id sound;
};

void BasicShot_Create(CGameInstance* self);
// The cast: aimed at the mouse (the player's) or near the caster's target point (a monster's).
void BasicShot_Cast(CGameInstance* self, CGameInstance* other, const BasicShotKind& kind);
// Touching an actor of the opposing side: every one of that side it overlaps is hit, and the shot
// ends.
void BasicShot_Touch(CGameInstance* self, CGameInstance* other);
