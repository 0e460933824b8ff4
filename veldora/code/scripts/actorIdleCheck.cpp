// actorIdleCheck(): a monster that neither chases nor is knocked back starts an idle period:
// standing or walking (even chances) toward a point 64 pixels off in a random whole direction,
// for 30 to 60 steps standing or 30 to 120 walking (then the actor's Alarm 0 follows up).
#include "Veldora_Binding.h"
#include "Veldora_Actor.h"
#include "Veldora_Code.h"

namespace {
constexpr float kWalkLength = 64;
}

ScriptValue* cvl_Script_actorIdleCheck(CGameInstance* self, CGameInstance* other, ScriptValue* result, int32_t /*argc*/,
                                       ScriptValue** /*args*/)
{
    if (SlotNonZero(self, VSlot::knockback) || SlotNonZero(self, VSlot::chase) || IsPlayer(self) ||
        SlotSet(self, VSlot::idling))
        return result;
    SetSlot(self, VSlot::idling, 1.0);
    SetSlot(self, VSlot::walk, ChooseReal({1, 0}));
    if (SlotSet(self, VSlot::walk)) {
        const double direction = static_cast<double>(Math_Irandom(359));
        BuiltinSetReal(self, VName::direction, direction);
        const float heading = static_cast<float>(BuiltinReal(self, VName::direction));
        const double x = BuiltinReal(self, VName::x) + Math_LengthdirX(kWalkLength, heading);
        const double y = BuiltinReal(self, VName::y) + Math_LengthdirY(kWalkLength, heading);
        SetSlot(self, VSlot::walkx, RoundBuiltin(self, other, x));
        SetSlot(self, VSlot::walky, RoundBuiltin(self, other, y));
    }
    const double longest = SlotReal(self, VSlot::walk) * 60 + 60;
    BuiltinSet(self, VName::alarm, 0, Call(VFunc::irandom_range, self, other, {CValue(30.0), CValue(longest)}));
    return result;
}
