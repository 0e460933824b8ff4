// The texts that code pushes by index: those of code compiled while the game runs are the script
// engine's own (Code/VM_GenStrings.h); the rest are the game data's, asked of the world.
#pragma once

#include <cstdint>

#include "Code/VM_GenStrings.h"
#include "Script/Script_Host.h"

// Text `index`; nullptr outside both tables or for an absent entry.
inline const char* Script_GameString(int32_t index)
{
    if (index >= VMGEN_RUNTIME_STRING_BASE)
        return VMGen_RuntimeString(index);
    return g_ScriptWorld->gameString(index);
}
