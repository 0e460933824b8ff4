// The own variables of a game whose code is compiled into the program: the global slots, and the
// slots of instances named by a target. Main thread only.
#pragma once

#include <cstdint>

#include "Value/Code_Value.h"

// Creates the global slots (all real 0) when the installed program has any and none exist yet;
// they then live until Variable_FreeGlobalSlots.
void Variable_CreateGlobalSlots();
// Global slot k is element k; nullptr when there are none.
ScriptValue* Variable_GlobalSlots();
int32_t Variable_GlobalSlotCount();
// Frees the global slots (shutdown; a test that loaded a compiled game).
void Variable_FreeGlobalSlots();

// Slot access on a target as Variable_GetOnTarget and Variable_SetOnTarget do for variables by id:
// -3 all, an object index (its instances and its children's) or an instance id; index -1 is the
// whole value, else a packed element index. A read copies the slot (or element) of the first
// instance found into the released `out` and answers true once one is found; a write stores into
// every instance found. A slot outside the instance's slots is a run-time error and nothing is
// read or written (a read leaves real 0).
bool Variable_GetSlotOnTarget(int32_t target, int32_t slot, int32_t index, ScriptValue* out);
bool Variable_SetSlotOnTarget(int32_t target, int32_t slot, int32_t index, const ScriptValue* value);
