// What the variable access needs of an instance: its own variable list (the instances themselves
// are in Object/Instance_Main.h).
#pragma once

class CGameInstance;
class CVariableList;

// The instance's variable list; nullptr for a missing instance or one without variables.
CVariableList* Instance_GetVariables(CGameInstance* instance);
