#include "Code/Code_Arguments.h"

ScriptValue g_ArgumentSlots[CODE_ARGUMENT_SLOTS];
int32_t g_ArgumentCount = 0;

bool Code_EnterArguments(CodeArgumentSave* save, int32_t count, const ScriptValue* arguments)
{
    if (save == nullptr || count < 0 || count > CODE_ARGUMENT_SLOTS || (count > 0 && arguments == nullptr))
        return false;
    // Copy first: the arguments may be the caller's own slots.
    ScriptValue fresh[CODE_ARGUMENT_SLOTS];
    for (int32_t i = 0; i < CODE_ARGUMENT_SLOTS; ++i) {
        fresh[i] = ScriptValue::Real(0);
        if (i < count) {
            ScriptValue::Copy(&fresh[i], &arguments[i]);
            fresh[i].kind &= VALUE_KIND_MASK;  // a script never sees the ownership tags
        }
    }
    for (int32_t i = 0; i < CODE_ARGUMENT_SLOTS; ++i) {
        save->slots[i] = g_ArgumentSlots[i];
        g_ArgumentSlots[i] = fresh[i];
    }
    save->count = g_ArgumentCount;
    g_ArgumentCount = count;
    return true;
}

void Code_LeaveArguments(CodeArgumentSave* save)
{
    if (save == nullptr)
        return;
    for (int32_t i = 0; i < CODE_ARGUMENT_SLOTS; ++i) {
        ScriptValue& slot = g_ArgumentSlots[i];
        // Only texts and arrays own anything (a call returns through here: no call per slot).
        if (slot.Kind() == VALUE_STRING || slot.Kind() == VALUE_ARRAY)
            ScriptValue::Free(&slot);
        slot = save->slots[i];
        save->slots[i].bits = 0;
        save->slots[i].flags = 0;
        save->slots[i].kind = VALUE_REAL;
    }
    g_ArgumentCount = save->count;
}

void Code_ClearArguments()
{
    for (ScriptValue& slot : g_ArgumentSlots) {
        ScriptValue::Free(&slot);
        slot = ScriptValue::Real(0);
    }
    g_ArgumentCount = 0;
}
