// enemy's events: the rewards of a kill (none while a level is torn down): a health or a mana
// pick-up, each one time in three while the player runs low on it and fewer than three lie about,
// and item drops by the monster's class.
#include "Veldora_Binding.h"
#include "Veldora_Actor.h"
#include "Veldora_Code.h"

namespace {

constexpr double kLowShare = 0.6;
constexpr int32_t kMostPickups = 2;
constexpr int32_t kBossDrops = 4;

// A pick-up at the dying monster when the player's `value` is below 60 % of `most`.
void MaybePickup(CGameInstance* self, CGameInstance* other, VSlot::Id value, VSlot::Id most, VObject::Id pickup)
{
    const double top = SlotGetOn(VObject::obj_player, most).Real();
    // No player (or one without a maximum) gets nothing.
    if (top == 0)
        return;
    if (!V_Less(SlotGetOn(VObject::obj_player, value).Real() / top, kLowShare) ||
        Game_InstanceNumber(self, other, pickup) > kMostPickups || Math_Irandom(2) != 0)
        return;
    const double x = BuiltinReal(self, VName::x) + static_cast<double>(Math_Irandom(3));
    const double y = BuiltinReal(self, VName::y) + static_cast<double>(Math_Irandom(3));
    Game_InstanceCreate(static_cast<float>(x), static_cast<float>(y), pickup);
}

bool DescendsFrom(CGameInstance* self, CGameInstance* other, VObject::Id ancestor)
{
    return V_True(Call(VFunc::object_is_ancestor, self, other,
                       {BuiltinGet(self, VName::object_index), CValue(static_cast<double>(ancestor))})
                      .Value());
}

void Drop(CGameInstance* self, CGameInstance* other, double bonus)
{
    CallScript(cvl_Script_itemDrop, self, other, {CValue(bonus)});
}

}  // namespace

void cvl_Object_enemy_Destroy_0(CGameInstance* self, CGameInstance* other)
{
    if (V_True(Global(VGlobal::clear)))
        return;
    MaybePickup(self, other, VSlot::hp, VSlot::maxhp, VObject::o_healthdrop);
    MaybePickup(self, other, VSlot::mana, VSlot::maxmana, VObject::o_manadrop);
    if (DescendsFrom(self, other, VObject::monster)) {
        if (SlotSet(self, VSlot::ischampion)) {
            if (Math_Irandom(5) == 0)
                Drop(self, other, 30);
        } else if (Math_Irandom(10) == 0) {
            Drop(self, other, 0);
        }
    }
    if (DescendsFrom(self, other, VObject::champion))
        Drop(self, other, 20);
    if (DescendsFrom(self, other, VObject::boss))
        for (int32_t i = 0; i < kBossDrops; ++i)
            Drop(self, other, 30);
}
