// obj_zombie's events: a slow melee monster.
#include "Veldora_Code.h"
#include "Veldora_Monster.h"

void cvl_Object_obj_zombie_Create_0(CGameInstance* self, CGameInstance* other)
{
    static constexpr SMonsterKind kKind = {
        .idle = VSprite::spr_zombie_idle,
        .move = VSprite::spr_zombie_run,
        .attack = VSprite::spr_zombie_attack,
        .prefdist = 16,
        .los = 200,
        .attackCooldown = 90,
        .dmg = 3,
        .setsMotion = true,
        .moveSpeed = 1,
        .moveAcc = 0.1,
        .hp = 8,
    };
    Monster_Create(self, other, kKind);
}
