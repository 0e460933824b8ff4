// obj_orc's events: a slow, tough melee monster whose strike knocks the player back.
#include "Veldora_Code.h"
#include "Veldora_Monster.h"

void cvl_Object_obj_orc_Create_0(CGameInstance* self, CGameInstance* other)
{
    static constexpr SMonsterKind kKind = {
        .idle = VSprite::spr_orc_idle,
        .move = VSprite::spr_orc_run,
        .attack = VSprite::spr_orc_attack,
        .prefdist = 16,
        .los = 200,
        .attackCooldown = 180,
        .dmg = 5,
        .setsMotion = true,
        .moveSpeed = 1,
        .moveAcc = 0.1,
        .hp = 14,
        .knocks = 1,
        .knockstr = 6,
    };
    Monster_Create(self, other, kKind);
}
