// The relative flag of the actions and the handler of the actions that do nothing.
#include "Function/Function_Action.h"
#include "Function/Function_ActionMotion.h"
#include "Function/Function_Game.h"
#include "Object/Event_Main.h"
#include "Object/Instance_Main.h"

void F_ActionEmpty(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*) {}

void Fast_ActionSetRelative(double flag)
{
    // Any flag is stored as exactly 0 or 1.
    g_ActionRelative = Game_Flag(flag) ? 1 : 0;
}

bool Action_IsRelative()
{
    return g_ActionRelative != 0;
}

float Action_FromCurrent(float current, float value)
{
    // With current 100 and value 20, the result is 120 while the flag is set and 20 otherwise.
    return Action_IsRelative() ? current + value : value;
}

ActionPoint Action_Point(const CGameInstance* self, float x, float y)
{
    // Without an instance there is no origin to count from, so the flag has no effect here.
    if (self == nullptr)
        return {x, y};
    return {Action_FromCurrent(self->i_x, x), Action_FromCurrent(self->i_y, y)};
}

void F_ActionSetRelative(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    double a[1];
    // When the arguments are rejected, the flag keeps its earlier setting.
    if (Function_NumberArgs(argc, args, 1, a))
        Fast_ActionSetRelative(a[0]);
}
