// obj_ghost's events: a fast melee monster.
#include "Veldora_Code.h"
#include "Veldora_Monster.h"

void cvl_Object_obj_ghost_Create_0(CGameInstance* self, CGameInstance* other)
{
    static constexpr SMonsterKind kKind = {
        .idle = VSprite::spr_ghost_idle,
        .move = VSprite::spr_ghost_run,
        .attack = VSprite::spr_ghost_attack,
        .prefdist = 16,
        .los = 180,
        .attackCooldown = 60,
        .dmg = 2,
        .setsMotion = true,
        .moveSpeed = 3,
        .moveAcc = 0.1,
        .hp = 6,
    };
    Monster_Create(self, other, kKind);
}
