// The Create event the six monster kinds share.
#include "Veldora_Monster.h"

void Monster_Create(CGameInstance* self, CGameInstance* other, const SMonsterKind& kind)
{
    Call(VFunc::event_inherited, self, other);
    SetSlot(self, VSlot::sprite_idle, static_cast<double>(kind.idle));
    SetSlot(self, VSlot::sprite_move, static_cast<double>(kind.move));
    SetSlot(self, VSlot::sprite_attack, static_cast<double>(kind.attack));
    SetSlot(self, VSlot::prefdist, kind.prefdist);
    SetSlot(self, VSlot::LOS, kind.los);
    SetSlot(self, VSlot::attackCooldown, kind.attackCooldown);
    SetSlot(self, VSlot::dmg, kind.dmg);
    if (kind.setsMotion) {
        SetSlot(self, VSlot::moveSpeed, kind.moveSpeed);
        SetSlot(self, VSlot::moveAcc, kind.moveAcc);
    }
    SetSlot(self, VSlot::hp, kind.hp);
    if (kind.knockstr != 0) {
        SetSlot(self, VSlot::knocks, kind.knocks);
        SetSlot(self, VSlot::knockstr, kind.knockstr);
    }
    if (kind.myspell != VObject::none) {
        SetSlot(self, VSlot::myspell, static_cast<double>(kind.myspell));
        SetSlot(self, VSlot::ranged, 1.0);
    }
}
