// Stand-in for the instances until they exist; the definition moves to the instance code when it
// is built. No instance has a variable list yet.
#include "Services/Instance.h"

CVariableList* Instance_GetVariables(CGameInstance*)
{
    return nullptr;
}
