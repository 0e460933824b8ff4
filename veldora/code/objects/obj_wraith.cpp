// obj_wraith's events: a caster of magic missiles that keeps 128 pixels from its target.
#include "Veldora_Code.h"
#include "Veldora_Monster.h"

void cvl_Object_obj_wraith_Create_0(CGameInstance* self, CGameInstance* other)
{
    static constexpr SMonsterKind kKind = {
        .idle = VSprite::spr_wraith_idle,
        .move = VSprite::spr_wraith_run,
        .attack = VSprite::spr_wraith_attack,
        .prefdist = 128,
        .los = 256,
        .attackCooldown = 140,
        .dmg = 2,
        .setsMotion = true,
        .moveSpeed = 2.5,
        .moveAcc = 0.3,
        .hp = 3,
        .myspell = VObject::spell_magic,
    };
    Monster_Create(self, other, kKind);
}
