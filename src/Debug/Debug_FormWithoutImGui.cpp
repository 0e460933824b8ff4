// Built only without Dear ImGui: there is no local debug form.
#include "Debug/Debug_FormEntries.h"

const DebugFormEntries* DebugForm_Entries()
{
    return nullptr;
}
