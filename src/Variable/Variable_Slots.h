// The global slots of a game whose code is compiled into the program (the slots of instances named
// by a target are in Variable_World/Variable_SlotTarget.h). Main thread only.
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
