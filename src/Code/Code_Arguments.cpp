/*
 * Holds the shared argument slots and the out-of-line way to start and end a call. Enter and leave
 * must pair up, innermost call first, since each save holds the slots of the call around it.
 */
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
    // The slots take over the copies' texts and references, so fresh is not released. All 16 slots
    // are saved, matching the 16 restored on leaving.
    Code_MoveInArguments(save, count, fresh, CODE_ARGUMENT_SLOTS);
    return true;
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
