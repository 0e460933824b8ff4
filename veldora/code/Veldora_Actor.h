// Small readers the actor scripts and events share: own variables as numbers, the two truth tests
// the game's code uses (a value set above 0.5, a value whose whole part is not zero), the
// builtin round and whether an instance is the player.
#pragma once

#include "Veldora_Binding.h"
#include "Veldora_Constants.h"

// The animation speed of a standing actor.
constexpr double kIdleAnimation = 0.1;

inline double SlotReal(CGameInstance* self, VSlot::Id slot)
{
    return V_Real(Slot(self, slot));
}
// Set: above 0.5.
inline bool SlotSet(CGameInstance* self, VSlot::Id slot)
{
    return V_True(Slot(self, slot));
}
// Non-zero by its whole part (0.7 is zero here, though set).
inline bool SlotNonZero(CGameInstance* self, VSlot::Id slot)
{
    return std::trunc(SlotReal(self, slot)) != 0;
}
inline double BuiltinReal(CGameInstance* self, const NameRef& ref, int32_t index = -1)
{
    return BuiltinGet(self, ref, index).Real();
}
inline void BuiltinSetReal(CGameInstance* self, const NameRef& ref, double value, int32_t index = -1)
{
    BuiltinSet(self, ref, index, CValue(value));
}
// The builtin round: to the nearest whole number, ties to even.
inline double RoundBuiltin(CGameInstance* self, CGameInstance* other, double value)
{
    return Call(VFunc::round, self, other, {CValue(value)}).Real();
}
// choose(...) over reals: one of them, each with the same chance.
inline CValue ChooseReal(std::initializer_list<double> values)
{
    std::vector<ScriptValue> choices;
    for (double value : values)
        choices.push_back(ScriptValue::Real(value));
    CValue chosen;
    Math_Choose(chosen.Ptr(), static_cast<int32_t>(choices.size()), choices.data());
    return chosen;
}
inline bool IsPlayer(CGameInstance* self)
{
    return V_Equal(BuiltinReal(self, VName::object_index), static_cast<double>(VObject::obj_player));
}
