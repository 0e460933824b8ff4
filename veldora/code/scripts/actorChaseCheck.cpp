// actorChaseCheck(): a monster that is neither knocked back nor already chasing starts chasing the
// first living friendly actor it sees: nearer than its sight range, with no wall on the line
// between them.
#include "Veldora_Actor.h"
#include "Veldora_Code.h"

namespace {

// Whether the friendly instance (self) is seen by the actor (other).
bool Sees(CGameInstance* self, CGameInstance* other)
{
    const CValue x = BuiltinGet(self, VName::x);
    const CValue y = BuiltinGet(self, VName::y);
    const CValue otherX = BuiltinGet(other, VName::x);
    const CValue otherY = BuiltinGet(other, VName::y);
    const CValue distance = Call(VFunc::point_distance, self, other, {x, y, otherX, otherY});
    if (!V_Less(distance.Value(), Slot(other, VSlot::LOS)))
        return false;
    const CValue wall =
        Call(VFunc::collision_line, self, other,
             {x, y, otherX, otherY, CValue(static_cast<double>(VObject::WALL)), CValue(1.0), CValue(1.0)});
    return !V_True(wall.Value()) && !SlotSet(self, VSlot::death);
}

}  // namespace

ScriptValue* cvl_Script_actorChaseCheck(CGameInstance* self, CGameInstance* other, ScriptValue* result,
                                        int32_t /*argc*/, ScriptValue** /*args*/)
{
    if (SlotNonZero(self, VSlot::knockback) || IsPlayer(self) || SlotSet(self, VSlot::chase))
        return result;
    for (With w(self, other, VObject::friendly); w.Next();) {
        if (!Sees(self, other))
            continue;
        SetSlot(other, VSlot::chase, 1.0);
        SetSlot(other, VSlot::target, BuiltinGet(self, VName::id));
        // The enemies that see the actor would only set the same chase and target on it again.
        break;
    }
    return result;
}
