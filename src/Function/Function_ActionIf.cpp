// The question actions: each answers 1 or 0, and the event runs the actions that follow only on
// 1. Places (relative: from self's position), numbers of instances, dice, mouse buttons, the
// grid, a value and the comparison of two values.
#include <cstring>

#include "Code/Code_Error.h"
#include "Function/Function_Action.h"
#include "Function/Function_ActionGame.h"
#include "Function/Function_Game.h"
#include "IO/IO_Main.h"
#include "Object/Event_Main.h"
#include "Object/Instance_Main.h"
#include "Run/Run_Commands.h"
#include "Support/Support_Random.h"

namespace {

constexpr int32_t kMouseDevice = 0;

int32_t SignOf(double difference)
{
    return (difference > 0) - (difference < 0);
}

// The position of arguments 0 and 1, counted from self's with the relative flag.
void PlaceOf(const CGameInstance* self, const ScriptValue* args, float* x, float* y)
{
    *x = static_cast<float>(Function_Real(args, 0));
    *y = static_cast<float>(Function_Real(args, 1));
    if (g_ActionRelative != 0) {
        *x += self->i_x;
        *y += self->i_y;
    }
}

// Objects 0: free of solid instances; any other value: free of every instance.
bool PlaceIsEmpty(CGameInstance* self, const ScriptValue* args)
{
    float x = 0, y = 0;
    PlaceOf(self, args, &x, &y);
    return ActionGame_RoundArg(args, 2) == 0 ? Run_PlaceFree(self, x, y) : Run_PlaceEmpty(self, x, y);
}

// Strings byte by byte as unsigned characters, reals by their difference; -2 for values of
// different kinds, after the report.
int32_t CompareValues(const ScriptValue* a, const ScriptValue* b)
{
    const bool aText = a->Kind() == VALUE_STRING, bText = b->Kind() == VALUE_STRING;
    if (aText != bText || (!aText && !(Function_IsNumber(a) && Function_IsNumber(b)))) {
        Error_ShowAction("Cannot compare arguments.", false);
        return -2;
    }
    if (aText)
        return SignOf(std::strcmp(Function_TextOf(a), Function_TextOf(b)));
    return SignOf(Arg_GetReal(a, 1) - Arg_GetReal(b, 2));
}

bool MouseButtonHeld(int32_t button)
{
    return IO_MouseButtonDown(button, kMouseDevice);
}

}  // namespace

bool ActionGame_NumbersAt(const ScriptValue* args, std::initializer_list<int32_t> positions)
{
    for (int32_t i : positions) {
        if (!Function_IsNumber(&args[i])) {
            Function_Real(args, i);  // the getters' report
            return false;
        }
    }
    return true;
}

bool ActionGame_CompareSign(int32_t sign, int32_t operation)
{
    switch (operation) {
    case 1:
        return sign < 0;
    case 2:
        return sign > 0;
    case 3:
        return sign <= 0;
    case 4:
        return sign >= 0;
    default:
        return sign == 0;
    }
}

bool Fast_ActionIfNumber(int32_t object, double number, int32_t operation)
{
    // Only the first two orders: 3 and 4 mean "as many" here.
    const int32_t order = operation == 1 || operation == 2 ? operation : 0;
    return ActionGame_CompareSign(SignOf(Run_InstanceNumber(object) - number), order);
}

void F_ActionIfEmpty(ScriptValue* result, CGameInstance* self, CGameInstance*, int32_t, ScriptValue* args)
{
    if (self != nullptr && ActionGame_NumbersAt(args, {0, 1, 2}))
        Function_SetFlag(result, PlaceIsEmpty(self, args));
}

void F_ActionIfCollision(ScriptValue* result, CGameInstance* self, CGameInstance*, int32_t, ScriptValue* args)
{
    if (self != nullptr && ActionGame_NumbersAt(args, {0, 1, 2}))
        Function_SetFlag(result, !PlaceIsEmpty(self, args));
}

void F_ActionIf(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    ScriptValue::Copy(result, &args[0]);
}

void F_ActionIfNumber(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    if (!ActionGame_NumbersAt(args, {0, 1, 2}))
        return;
    Function_SetFlag(result, Fast_ActionIfNumber(ActionGame_RoundArg(args, 0), Function_Real(args, 1),
                                                 ActionGame_RoundArg(args, 2)));
}

// Self and other (-1, -2) name no object here: the answer is 0.
void F_ActionIfObject(ScriptValue* result, CGameInstance* self, CGameInstance*, int32_t, ScriptValue* args)
{
    if (self == nullptr || !ActionGame_NumbersAt(args, {0, 1, 2}))
        return;
    const int32_t object = ActionGame_RoundArg(args, 0);
    float x = 0, y = 0;
    PlaceOf(self, args + 1, &x, &y);
    const bool searchable = object == TARGET_ALL || object >= 0;
    Function_SetFlag(result, searchable && Run_PlaceMeeting(self, object, x, y));
}

// One chance in `sides`: a draw below 1001 out of sides * 1000; 1 or fewer sides always answer 1.
void F_ActionIfDice(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    if (!ActionGame_NumbersAt(args, {0}))
        return;
    const double sides = Function_Real(args, 0);
    Function_SetFlag(result, sides <= 1 || Random_Int(Function_RoundInt32(sides * 1000)) < 1001);
}

// Buttons 1 to 3 (left, right, middle): held or released this step; any other value: no button
// held.
void F_ActionIfMouse(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    if (!ActionGame_NumbersAt(args, {0}))
        return;
    const int32_t button = ActionGame_RoundArg(args, 0);
    if (button >= 1 && button <= 3)
        Function_SetFlag(result, MouseButtonHeld(button) || IO_MouseButtonReleased(button, kMouseDevice));
    else
        Function_SetFlag(result, !MouseButtonHeld(1) && !MouseButtonHeld(2) && !MouseButtonHeld(3));
}

void F_ActionIfAligned(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args)
{
    F_PlaceSnapped(result, self, other, argc, args);
}

void F_ActionIfVariable(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    if (!ActionGame_NumbersAt(args, {2}))
        return;
    const int32_t sign = CompareValues(&args[0], &args[1]);
    Function_SetFlag(result, sign != -2 && ActionGame_CompareSign(sign, ActionGame_RoundArg(args, 2)));
}
