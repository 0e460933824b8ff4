// What the script engine reads of an instance in place: its own variable list. The game world's
// instance record derives from CScriptObject as its first and only base, so the base starts the
// record and the machine reads the list as a typed field of a CGameInstance it knows only by name.
#pragma once

#include "Script/Script_Host.h"

class CScriptObject {
public:
    // The variable list; nullptr in a game whose code is compiled into the program, where the
    // instance keeps its own variables in slots instead.
    CVariableList* GetVariables() const { return m_variables; }

protected:
    CScriptObject() = default;
    ~CScriptObject() = default;

    CVariableList* m_variables = nullptr;
};

// The script object that starts the instance record (the world checks that its record has no
// other base and no virtual functions that could come first).
inline const CScriptObject* Script_ObjectOf(const CGameInstance* instance)
{
    return reinterpret_cast<const CScriptObject*>(instance);
}

// The instance's variable list: read in place unless a world installed in place of the engine's
// own instances answers for them. Inline: every access to an instance's own variable by the
// machine's fast paths starts here.
inline CVariableList* Instance_VariablesOf(CGameInstance* instance)
{
    if (instance == nullptr || g_ScriptInstances->variablesAsked)
        return g_ScriptInstances->variables(instance);
    return Script_ObjectOf(instance)->GetVariables();
}
