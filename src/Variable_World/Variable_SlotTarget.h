// The own-variable slots of instances named by a target, in a game whose code is compiled into the
// program. Main thread only.
#pragma once

#include <cstdint>

#include "Value/Code_Value.h"

// Slot access on a target as Variable_GetOnTarget and Variable_SetOnTarget do for variables by id:
// -3 all, an object index (its instances and its children's) or an instance id; index -1 is the
// whole value, else a packed element index. A read copies the slot (or element) of the first
// instance found into the released `out` and answers true once one is found; a write stores into
// every instance found. A slot outside the instance's slots is a run-time error and nothing is
// read or written (a read leaves real 0).
bool Variable_GetSlotOnTarget(int32_t target, int32_t slot, int32_t index, ScriptValue* out);
bool Variable_SetSlotOnTarget(int32_t target, int32_t slot, int32_t index, const ScriptValue* value);
