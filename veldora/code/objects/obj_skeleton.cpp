// obj_skeleton's events: a quick melee monster of few hit points, at the actor's own speed.
#include "Veldora_Code.h"
#include "Veldora_Monster.h"

void cvl_Object_obj_skeleton_Create_0(CGameInstance* self, CGameInstance* other)
{
    static constexpr SMonsterKind kKind = {
        .idle = VSprite::spr_skeleton_idle,
        .move = VSprite::spr_skeleton_run,
        .attack = VSprite::spr_skeleton_attack,
        .prefdist = 16,
        .los = 200,
        .attackCooldown = 70,
        .dmg = 2,
        .hp = 6,
    };
    Monster_Create(self, other, kKind);
}
