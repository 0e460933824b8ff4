// The relative flag, motion, path, instance and sprite actions: the entry points with native
// arguments that compiled scripts call (each does what its action does for the given instance,
// nothing for none), and the relative-form helpers the handlers share.
#pragma once

#include <cstdint>

class CGameInstance;

// The relative flag: set from a value of at least 0.5 (single precision), else cleared.
void Fast_ActionSetRelative(double flag);
bool Action_IsRelative();
// The value counted from `current` when the relative flag is set (the sum in single precision).
float Action_FromCurrent(float current, float value);
// A position given to an action: (x, y) itself, or counted from self when the relative flag is set
// and there is a self.
struct ActionPoint {
    float x;
    float y;
};
ActionPoint Action_Point(const CGameInstance* self, float x, float y);

void Fast_ActionSetGravity(CGameInstance* instance, float direction, float amount);
void Fast_ActionMovePoint(CGameInstance* instance, float x, float y, float speed);
void Fast_ActionReverseXdir(CGameInstance* instance);
void Fast_ActionReverseYdir(CGameInstance* instance);
void Fast_ActionPath(CGameInstance* instance, int32_t path, float speed, int32_t endAction, bool absolute);
void Fast_ActionLinearStep(CGameInstance* instance, float x, float y, float stepSize, bool checkAll);
void Fast_ActionChangeObject(CGameInstance* instance, int32_t object, bool performEvents);
void Fast_ActionKillObject(CGameInstance* instance);

#include "Function/Function_Game.h"

// Reads exactly `count` numbers (the count and type reports otherwise) and, for a present self,
// hands them to the action.
template <int32_t count, typename Act>
void Action_WithNumbers(CGameInstance* self, int32_t argc, const ScriptValue* args, Act act)
{
    double a[count > 0 ? count : 1];
    if (Function_NumberArgs(argc, args, count, a) && self != nullptr)
        act(self, a);
}
