// The instances that a target names at this moment, in the order a with block visits them. with
// blocks, instance_number, instance_find and instance_exists all walk them here, so that they
// cannot disagree in the step of an object change or an activation; the shape and distance queries
// walk the object's own list alone. Inline, so that a count or a collision test over a long list
// costs no call per instance. The walk follows the lists as they stand: the visitor must not run
// events or change the lists (a with block takes the instances first, World_ForEachTarget).
#pragma once

#include <cstdint>
#include <vector>

#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Object/Object_Main.h"
#include "Script/Script_Host.h"

// A live instance: neither marked for destruction nor deactivated.
inline bool Instance_IsLive(const CGameInstance* instance)
{
    return instance != nullptr && !instance->i_marked && !instance->i_deactivated;
}

// Whether the instance sits in the lists of the object with that index (its own or an ancestor's).
inline bool Instance_ListedUnder(const CGameInstance* instance, int32_t objectIndex)
{
    for (const CObjectType* object : instance->JoinedObjects()) {
        if (object->index == objectIndex)
            return true;
    }
    return false;
}

// Visits the live instances of the target until the visitor answers true; answers the instance it
// stopped at (nullptr when none). -3 (all): the room's active list. An instance id: that instance.
// An object index: the object's list with its descendants' instances; then, as `lists` selects,
// the instances of exactly that object that changed into it during the pass (still listed under
// their old object until the relink, so counted there too) and those activated during the pass
// (still on the room's deactivated list, outside every object list), each once.
template <typename Visit> CGameInstance* Instance_FindInTarget(int32_t target, uint32_t lists, Visit&& visit)
{
    if (target == -3) {
        CRoomInstances* room = Instance_CurrentRoom();
        if (room == nullptr)
            return nullptr;
        for (CGameInstance* at = room->active.first; at != nullptr; at = at->next) {
            if (Instance_IsLive(at) && visit(at))
                return at;
        }
        return nullptr;
    }
    if (target >= INSTANCE_ID_FIRST) {
        CGameInstance* instance = Instance_FindById(target);
        return Instance_IsLive(instance) && visit(instance) ? instance : nullptr;
    }
    const CObjectType* object = target >= 0 ? Object_FindByIndex(target) : nullptr;
    if (object == nullptr)
        return nullptr;
    for (auto* node = object->AllInstances().Head(); node != nullptr; node = node->next) {
        if (Instance_IsLive(node->data) && visit(node->data))
            return node->data;
    }
    const bool changes = (lists & WORLD_LISTS_CHANGED) != 0;
    if (changes) {
        for (CGameInstance* instance : Instance_ObjectChanges()) {
            if (instance->i_objindex == target && Instance_IsLive(instance) &&
                !Instance_ListedUnder(instance, target) && visit(instance))
                return instance;
        }
    }
    if ((lists & WORLD_LISTS_ACTIVATED) != 0) {
        for (CGameInstance* instance : Instance_ActivationChanges()) {
            // Deactivated during an earlier pass and active again now: it has left the object
            // lists. One that changed object too was met above.
            if (instance->i_objindex == target && Instance_IsLive(instance) && instance->JoinedObjects().empty() &&
                !(changes && Instance_IsObjectChange(instance)) && visit(instance))
                return instance;
        }
    }
    return nullptr;
}
