#include "Code/Code_Arguments.h"

ScriptValue g_ArgumentSlots[CODE_ARGUMENT_SLOTS];
int32_t g_ArgumentCount = 0;
int32_t g_ArgumentsInUse = 0;

bool Code_EnterArguments(CodeArgumentSave* save, int32_t count, const ScriptValue* arguments)
{
    if (save == nullptr || count < 0 || count > CODE_ARGUMENT_SLOTS || (count > 0 && arguments == nullptr))
        return false;
    // Copy first: the arguments may be the caller's own slots.
    ScriptValue fresh[CODE_ARGUMENT_SLOTS];
    for (int32_t i = 0; i < count; ++i) {
        fresh[i] = ScriptValue::Real(0);
        ScriptValue::Copy(&fresh[i], &arguments[i]);
    }
    Code_MoveInArguments(save, count, fresh, CODE_ARGUMENT_SLOTS);
    return true;
}

void Code_MoveOutArguments(CodeArgumentSave* save, int32_t restored)
{
    const int32_t inUse = g_ArgumentsInUse;
    const int32_t end = inUse > restored ? inUse : restored;
    for (int32_t i = 0; i < end; ++i) {
        ScriptValue& slot = g_ArgumentSlots[i];
        // Only texts and arrays own anything (a call returns through here: no call per slot).
        if (slot.Kind() == VALUE_STRING || slot.Kind() == VALUE_ARRAY)
            ScriptValue::Free(&slot);
        if (i < restored) {
            slot = save->slots[i];
            Code_ResetArgument(&save->slots[i]);
        } else {
            Code_ResetArgument(&slot);
        }
    }
    g_ArgumentCount = save->count;
    g_ArgumentsInUse = save->inUse;
}

void Code_LeaveArguments(CodeArgumentSave* save)
{
    if (save != nullptr)
        Code_MoveOutArguments(save, CODE_ARGUMENT_SLOTS);
}

void Code_ClearArguments()
{
    for (ScriptValue& slot : g_ArgumentSlots) {
        ScriptValue::Free(&slot);
        slot = ScriptValue::Real(0);
    }
    g_ArgumentCount = 0;
    g_ArgumentsInUse = 0;
}
