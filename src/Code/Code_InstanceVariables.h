// What the variable access needs of an instance: its own variable list (the instances themselves
// are in Object/Instance_Main.h).
#pragma once

#include <cstdint>
#include <cstring>

class CGameInstance;
class CVariableList;

// The instance's variable list; nullptr for a missing instance or one without variables.
CVariableList* Instance_GetVariables(CGameInstance* instance);

// Where an instance record holds the pointer to its variable list, as a byte offset, while the
// engine's own instances answer Instance_GetVariables; -1 while a world installed in their place
// answers.
extern int32_t g_InstanceVariablesAt;

// Instance_GetVariables, read in place when the record's layout is known. Inline: every access to
// an instance's own variable by the machine's fast paths starts here.
inline CVariableList* Instance_VariablesOf(CGameInstance* instance)
{
    if (g_InstanceVariablesAt < 0 || instance == nullptr)
        return Instance_GetVariables(instance);
    CVariableList* list;
    memcpy(&list, reinterpret_cast<const unsigned char*>(instance) + g_InstanceVariablesAt, sizeof list);
    return list;
}
