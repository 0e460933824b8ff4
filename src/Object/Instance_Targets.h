// The instances that a target names at this moment, in the order a with block visits them. with
// blocks and instance_find walk them here, and instance_number and instance_exists answer from the
// counts that follow the same instances, so that they cannot disagree in the step of an object
// change or an activation; the shape and distance queries walk the object's own list alone. Inline, so that a count or a collision test over a long list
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
    return instance != nullptr && instance->IsLive();
}

// Visits the live instances of the target until the visitor answers true; answers the instance it
// stopped at (nullptr when none). -3 (all): the room's active list, then, as `lists` selects, the
// instances activated during the pass (still on the room's deactivated list). An instance id: that
// instance. An object index: the object's list with its descendants' instances; then, as `lists`
// selects, the instances that changed object during the pass and those activated during it that
// count for the object before its lists hold them (CGameInstance::PendingObjects: a changed
// instance for its new object and that object's ancestors, its old ones still listing it; an
// activated one for its object and ancestors, and for those it changed from), each once.
template <typename Visit> CGameInstance* Instance_FindInTarget(int32_t target, uint32_t lists, Visit&& visit)
{
    const bool changes = (lists & WORLD_LISTS_CHANGED) != 0;
    const bool activations = (lists & WORLD_LISTS_ACTIVATED) != 0;
    if (target == -3) {
        CRoomInstances* room = Instance_CurrentRoom();
        if (room == nullptr)
            return nullptr;
        for (CGameInstance* at = room->active.first; at != nullptr; at = at->next) {
            if (Instance_IsLive(at) && visit(at))
                return at;
        }
        if (activations && room->deactivated.liveCount > 0) {
            for (CGameInstance* instance : Instance_ActivationChanges()) {
                if (instance->roomList == &room->deactivated && Instance_IsLive(instance) && visit(instance))
                    return instance;
            }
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
    if (changes) {
        for (CGameInstance* instance : Instance_ObjectChanges()) {
            if (Instance_IsLive(instance) && instance->CountsPendingFor(object) && visit(instance))
                return instance;
        }
    }
    if (activations) {
        for (CGameInstance* instance : Instance_ActivationChanges()) {
            // One that changed object too was met above.
            if (Instance_IsLive(instance) && instance->CountsPendingFor(object) &&
                !(changes && Instance_IsObjectChange(instance)) && visit(instance))
                return instance;
        }
    }
    return nullptr;
}

// How many instances Instance_FindInTarget(target, WORLD_LISTS_WITH, ...) visits, from the counts
// kept as instances change: the same cost whatever the number of instances.
inline int32_t Instance_TargetCount(int32_t target)
{
    if (target == -3) {
        const CRoomInstances* room = Instance_CurrentRoom();
        return room != nullptr ? room->active.liveCount + room->deactivated.liveCount : 0;
    }
    if (target >= INSTANCE_ID_FIRST)
        return Instance_IsLive(Instance_FindById(target)) ? 1 : 0;
    const CObjectType* object = target >= 0 ? Object_FindByIndex(target) : nullptr;
    return object != nullptr ? object->LiveCount() : 0;
}
