// What sets one monster kind apart from the others: the values its Create event gives over the
// actor defaults.
#pragma once

#include "Veldora_Binding.h"

struct SMonsterKind {
    VSprite::Id idle = VSprite::none;
    VSprite::Id move = VSprite::none;
    VSprite::Id attack = VSprite::none;
    double prefdist = 0;
    double los = 0;
    double attackCooldown = 0;
    double dmg = 0;
    bool setsMotion = false;  // moveSpeed and moveAcc below (all kinds but the skeleton)
    double moveSpeed = 0;
    double moveAcc = 0;
    double hp = 0;
    double knocks = 0;  // with knockstr, set when knockstr is not 0 (the orc)
    double knockstr = 0;
    VObject::Id myspell = VObject::none;  // with ranged 1, set when not none (the elf and the wraith)
};

// The inherited actor Create (the defaults), then the kind's values in the kinds' own order.
void Monster_Create(CGameInstance* self, CGameInstance* other, const SMonsterKind& kind);
