// What the variable access needs of the instances until they exist: the instance is opaque and
// yields its own variable list.
#pragma once

class CGameInstance;
class CVariableList;

// The instance's variable list; nullptr for a missing instance or one without variables.
CVariableList* Instance_GetVariables(CGameInstance* instance);
