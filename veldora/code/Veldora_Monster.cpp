// The six monster kinds: what each one's Create event gives over the actor defaults.
#include "Veldora_Monster.h"

namespace {

constexpr double kDefault = -1;  // moveSpeed and moveAcc: the actor's own (the skeleton)

struct SMonsterKind {
    VObject::Id object;
    VSprite::Id idle, move, attack;
    double prefdist, los, attackCooldown, dmg, moveSpeed, moveAcc, hp;
    double knockstr;      // with knocks 1, when not 0 (the orc)
    VObject::Id myspell;  // with ranged 1, when not none (the elf and the wraith)
};

// clang-format off
constexpr SMonsterKind kKinds[] = {
    // object               idle                        move                        attack                         pref  LOS  cool dmg  speed     acc       hp  knock myspell
    {VObject::obj_skeleton, VSprite::spr_skeleton_idle, VSprite::spr_skeleton_run, VSprite::spr_skeleton_attack, 16,  200, 70,  2, kDefault, kDefault, 6,  0, VObject::none},
    {VObject::obj_zombie,   VSprite::spr_zombie_idle,   VSprite::spr_zombie_run,   VSprite::spr_zombie_attack,   16,  200, 90,  3, 1,        0.1,      8,  0, VObject::none},
    {VObject::obj_orc,      VSprite::spr_orc_idle,      VSprite::spr_orc_run,      VSprite::spr_orc_attack,      16,  200, 180, 5, 1,        0.1,      14, 6, VObject::none},
    {VObject::obj_ghost,    VSprite::spr_ghost_idle,    VSprite::spr_ghost_run,    VSprite::spr_ghost_attack,    16,  180, 60,  2, 3,        0.1,      6,  0, VObject::none},
    {VObject::obj_elf,      VSprite::spr_elf_idle,      VSprite::spr_elf_run,      VSprite::spr_elf_attack,      128, 256, 120, 1, 2,        0.3,      7,  0, VObject::spell_arrow},
    {VObject::obj_wraith,   VSprite::spr_wraith_idle,   VSprite::spr_wraith_run,   VSprite::spr_wraith_attack,   128, 256, 140, 2, 2.5,      0.3,      3,  0, VObject::spell_magic},
};
// clang-format on

}  // namespace

void Monster_Create(CGameInstance* self, CGameInstance* other, VObject::Id object)
{
    Call(VFunc::event_inherited, self, other);
    for (const SMonsterKind& kind : kKinds) {
        if (kind.object != object)
            continue;
        SetSlot(self, VSlot::sprite_idle, static_cast<double>(kind.idle));
        SetSlot(self, VSlot::sprite_move, static_cast<double>(kind.move));
        SetSlot(self, VSlot::sprite_attack, static_cast<double>(kind.attack));
        SetSlot(self, VSlot::prefdist, kind.prefdist);
        SetSlot(self, VSlot::LOS, kind.los);
        SetSlot(self, VSlot::attackCooldown, kind.attackCooldown);
        SetSlot(self, VSlot::dmg, kind.dmg);
        if (kind.moveSpeed != kDefault) {
            SetSlot(self, VSlot::moveSpeed, kind.moveSpeed);
            SetSlot(self, VSlot::moveAcc, kind.moveAcc);
        }
        SetSlot(self, VSlot::hp, kind.hp);
        if (kind.knockstr != 0) {
            SetSlot(self, VSlot::knocks, 1.0);
            SetSlot(self, VSlot::knockstr, kind.knockstr);
        }
        if (kind.myspell != VObject::none) {
            SetSlot(self, VSlot::myspell, static_cast<double>(kind.myspell));
            SetSlot(self, VSlot::ranged, 1.0);
        }
        return;
    }
}
