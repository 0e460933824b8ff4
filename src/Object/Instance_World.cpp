// The instances that targets name (with blocks, variable access on an object, an id or all), and
// the instance's variables, answered from the current room and the object lists. A test may still
// install a world of its own (World_SetInstanceProvider), which then answers instead.
#include <vector>

#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Object/Object_Main.h"
#include "Object/Instance_World.h"

namespace {

constexpr int32_t kTargetAll = -3;

const WorldInstanceProvider* s_instanceProvider = nullptr;

bool Live(const CGameInstance* instance)
{
    return !instance->i_marked && !instance->i_deactivated;
}

// Visits a fixed list of instances taken before the first visit, so that a visitor may change the
// lists it came from.
int32_t VisitAll(const std::vector<CGameInstance*>& found, WorldInstanceVisitor visit, void* user)
{
    int32_t visited = 0;
    for (CGameInstance* instance : found) {
        ++visited;
        if (!visit(instance, user))
            break;
    }
    return visited;
}

// Whether an instance of the object-change list still sits in the lists of `target` (under its
// previous object), so that a visit of the object's list met it already.
bool StillListedUnder(const CGameInstance* instance, int32_t target)
{
    for (const CObjectType* object : instance->JoinedObjects()) {
        if (object->index == target)
            return true;
    }
    return false;
}

void CollectObject(int32_t target, uint32_t lists, std::vector<CGameInstance*>* found)
{
    const CObjectType* object = Object_FindByIndex(target);
    if (object == nullptr)
        return;
    for (auto* node = object->AllInstances().Head(); node != nullptr; node = node->next) {
        if (Live(node->data))
            found->push_back(node->data);
    }
    if ((lists & WORLD_LISTS_CHANGED) != 0) {
        for (CGameInstance* instance : Instance_ObjectChanges()) {
            if (instance->i_objindex == target && Live(instance) && !StillListedUnder(instance, target))
                found->push_back(instance);
        }
    }
    CRoomInstances* room = Instance_CurrentRoom();
    if ((lists & WORLD_LISTS_ACTIVATED) != 0 && room != nullptr) {
        // Activated during the pass: the flag is clear, the move to the active list still to come.
        for (CGameInstance* at = room->deactivated.first; at != nullptr; at = at->next) {
            if (at->i_objindex == target && Live(at))
                found->push_back(at);
        }
    }
}

}  // namespace

int32_t World_ForEachTarget(int32_t target, uint32_t lists, WorldInstanceVisitor visit, void* user)
{
    if (s_instanceProvider != nullptr && s_instanceProvider->forEachTarget != nullptr)
        return s_instanceProvider->forEachTarget(target, lists, visit, user);
    std::vector<CGameInstance*> found;
    if (target == kTargetAll) {
        if (CRoomInstances* room = Instance_CurrentRoom()) {
            for (CGameInstance* at = room->active.first; at != nullptr; at = at->next) {
                if (Live(at))
                    found.push_back(at);
            }
        }
    } else if (target >= INSTANCE_ID_FIRST) {
        CGameInstance* instance = Instance_FindById(target);
        if (instance != nullptr && Live(instance))
            found.push_back(instance);
    } else if (target >= 0) {
        CollectObject(target, lists, &found);
    }
    return VisitAll(found, visit, user);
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
