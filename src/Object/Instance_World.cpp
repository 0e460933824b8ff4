// The instances that targets name (with blocks, variable access on an object, an id or all), and
// the instance's variables, answered from the current room and the object lists. A test may still
// install a world of its own (World_SetInstanceProvider), which then answers instead.
#include <vector>

#include "Object/Instance_Main.h"
#include "Object/Instance_Targets.h"
#include "Object/Instance_World.h"

namespace {

const WorldInstanceProvider* s_instanceProvider = nullptr;

}  // namespace

int32_t World_ForEachTarget(int32_t target, uint32_t lists, WorldInstanceVisitor visit, void* user)
{
    if (s_instanceProvider != nullptr && s_instanceProvider->forEachTarget != nullptr)
        return s_instanceProvider->forEachTarget(target, lists, visit, user);
    // Taken before the first visit, so that a visitor may change the lists they came from.
    std::vector<CGameInstance*> found;
    Instance_FindInTarget(target, lists, [&](CGameInstance* instance) {
        found.push_back(instance);
        return false;
    });
    int32_t visited = 0;
    for (CGameInstance* instance : found) {
        ++visited;
        if (!visit(instance, user))
            break;
    }
    return visited;
}

CGameInstance* World_FindInstance(int32_t id)
{
    if (s_instanceProvider != nullptr && s_instanceProvider->findInstance != nullptr)
        return s_instanceProvider->findInstance(id);
    CGameInstance* instance = Instance_FindById(id);
    return instance != nullptr && !instance->i_marked ? instance : nullptr;
}

namespace {

// The engine's own instances: the machine reads their variable lists in place.
constexpr ScriptInstanceHost kOwnInstances = {World_ForEachTarget, World_FindInstance, Instance_GetVariables, false};
// A world installed in their place: the machine asks it for every instance's variables.
constexpr ScriptInstanceHost kProvidedInstances = {World_ForEachTarget, World_FindInstance, Instance_GetVariables, true};
// What the instance host was before a world was installed in place of the engine's instances.
const ScriptInstanceHost* s_hostBeforeProvider = nullptr;

}  // namespace

void World_SetInstanceProvider(const WorldInstanceProvider* provider)
{
    if (provider != nullptr && s_instanceProvider == nullptr)
        s_hostBeforeProvider = g_ScriptInstances.Install(&kProvidedInstances);
    else if (provider == nullptr && s_instanceProvider != nullptr)
        g_ScriptInstances.Install(s_hostBeforeProvider);
    s_instanceProvider = provider;
}

const ScriptInstanceHost* World_ScriptInstances()
{
    return &kOwnInstances;
}

const WorldInstanceProvider* World_GetInstanceProvider()
{
    return s_instanceProvider;
}

CVariableList* Instance_GetVariables(CGameInstance* instance)
{
    if (instance == nullptr)
        return nullptr;
    if (s_instanceProvider != nullptr)
        return s_instanceProvider->variables != nullptr ? s_instanceProvider->variables(instance) : nullptr;
    return instance->GetVariables();
}
