// Stand-in for the instances until they exist; the definition moves to the instance code when it
// is built. No instance has a variable list, unless a test installed a world of its own.
#include "Services/GameWorld.h"
#include "Services/Instance.h"

CVariableList* Instance_GetVariables(CGameInstance* instance)
{
    const WorldInstanceProvider* provider = World_GetInstanceProvider();
    if (provider == nullptr || provider->variables == nullptr || instance == nullptr)
        return nullptr;
    return provider->variables(instance);
}
