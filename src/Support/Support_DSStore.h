// Stores into single value slots shared by the priority queue and the grid: replacing a slot's value
// safely, and emptying a slot so that nothing stale (a text or an array reference) stays in it.
#pragma once

#include "Value/Code_Value.h"

// Replaces the slot's value by a copy of `value`. The copy is made before the old value is
// released, so `value` may be the slot itself or live inside what the slot holds. The slot keeps
// its flags word.
inline void DS_StoreCopy(ScriptValue* slot, const ScriptValue* value)
{
    if (slot == value)
        return;
    ScriptValue copy = ScriptValue::Undefined();
    ScriptValue::Copy(&copy, value);
    const uint32_t flags = slot->flags;
    ScriptValue::Free(slot);
    *slot = copy;
    slot->flags = flags;
}

// Releases the slot's value and leaves the real 0 in it (flags word kept).
inline void DS_StoreZero(ScriptValue* slot)
{
    ScriptValue::Free(slot);
    slot->bits = 0;
    slot->kind = VALUE_REAL;
}
