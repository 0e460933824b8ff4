// obj_elf's events: an archer that keeps 128 pixels from its target.
#include "Veldora_Code.h"
#include "Veldora_Monster.h"

void cvl_Object_obj_elf_Create_0(CGameInstance* self, CGameInstance* other)
{
    static constexpr SMonsterKind kKind = {
        .idle = VSprite::spr_elf_idle,
        .move = VSprite::spr_elf_run,
        .attack = VSprite::spr_elf_attack,
        .prefdist = 128,
        .los = 256,
        .attackCooldown = 120,
        .dmg = 1,
        .setsMotion = true,
        .moveSpeed = 2,
        .moveAcc = 0.3,
        .hp = 7,
        .myspell = VObject::spell_arrow,
    };
    Monster_Create(self, other, kKind);
}
