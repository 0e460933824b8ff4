// isPlayerNearItem(), run by the living player every step: marks the loot nearest to the player
// (the first visited of equal ones) when it lies within 32 pixels, and on the frame E goes down
// equips it and removes it.
#include "Veldora_Binding.h"
#include "Veldora_Code.h"
#include "Veldora_Constants.h"

namespace {

constexpr double kReach = 32;
constexpr double kFar = 99999;

CValue DistanceToPlayer(CGameInstance* loot, CGameInstance* player)
{
    return Call(VFunc::point_distance, loot, player,
                {BuiltinGet(loot, VName::x), BuiltinGet(loot, VName::y), BuiltinGet(player, VName::x),
                 BuiltinGet(player, VName::y)});
}

}  // namespace

ScriptValue* cvl_Script_isPlayerNearItem(CGameInstance* self, CGameInstance* other, ScriptValue* result,
                                         int32_t /*argc*/, ScriptValue** /*args*/)
{
    CGameInstance* withSelf = self;
    CGameInstance* withOther = other;
    for (With loot(withSelf, withOther, VObject::LOOT); loot.Next();)
        SetSlot(withSelf, VSlot::draw, 0.0);

    int32_t nearest = TARGET_NOONE;
    double closest = kFar;
    for (With loot(withSelf, withOther, VObject::LOOT); loot.Next();) {
        const double distance = DistanceToPlayer(withSelf, withOther).Real();
        if (V_Less(distance, closest)) {
            closest = distance;
            nearest = Game_Trunc(BuiltinGet(withSelf, VName::id).Real());
        }
    }
    CGameInstance* found = Instance_FindById(nearest);
    if (found == nullptr || !Game_InstanceExists(self, other, nearest) ||
        !V_Compare(VM_OP_SLE, DistanceToPlayer(found, self).Value(), CValue(kReach).Value()))
        return result;
    SetSlot(found, VSlot::draw, 1.0);
    if (!Interaction_KeyboardCheckPressed(kKeyE))
        return result;
    const CValue isSpell(Slot(found, VSlot::spell));
    const CValue what(V_True(isSpell.Value()) ? Slot(found, VSlot::spellID) : Slot(found, VSlot::ID));
    CallScript(cvl_Script_itemEquip, self, other, {what, isSpell});
    Game_InstanceDestroy(found);
    return result;
}
