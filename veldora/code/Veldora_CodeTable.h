// veldora's compiled-code table: one row per code id, the scripts (0-36) with their script
// function, then the object events (37-204) with their event function.
#pragma once

#include "Veldora_Binding.h"

#include "Veldora_Assets.h"

extern const CompiledCodeEntry g_VeldoraCodeTable[VELDORA_CODE_COUNT];

// The name a row of the table has for what a data file binds a code id to:
// "cvl_Script_<script>", "cvl_Object_<object>_<kind>_<number>" (kind as VELDORA_EVENT_<kind>
// names the event type), and names no row has for creation codes and time-line moments.
void Veldora_NameCodeUse(const CompiledCodeUse& use, char* name, size_t size);
