// veldora's compiled-code table: one row per code id, the scripts (0-36) with their script
// function, then the object events (37-204) with their event function.
#pragma once

#include <cstdint>

#include "Code/Code_Main.h"
#include "Veldora_Assets.h"

extern const CompiledCodeEntry g_VeldoraCodeTable[VELDORA_CODE_COUNT];
