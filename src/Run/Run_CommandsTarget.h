// The walk over the instances an object target names (see Run_Commands.h), shared by the
// commands. The walk follows the lists as they stand: the visitor must not run events.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Object/Object_Main.h"

// True for an instance a query may match (neither marked nor deactivated).
inline bool Run_TargetLive(const CGameInstance* instance)
{
    return instance != nullptr && !instance->i_marked && !instance->i_deactivated;
}

// Visits the live instances of the target in search order until the visitor answers true; answers
// the instance it stopped at (nullptr when none). Inline, so that the collision queries' tests over
// long object lists cost no call per instance.
template <typename Visit> CGameInstance* Run_FindInTarget(int32_t target, Visit&& visit)
{
    if (target == -3) {
        CRoomInstances* room = Instance_CurrentRoom();
        if (room == nullptr)
            return nullptr;
        for (CGameInstance* at = room->active.first; at != nullptr; at = at->next) {
            if (Run_TargetLive(at) && visit(at))
                return at;
        }
        return nullptr;
    }
    if (target >= INSTANCE_ID_FIRST) {
        CGameInstance* instance = Instance_FindById(target);
        return Run_TargetLive(instance) && visit(instance) ? instance : nullptr;
    }
    const CObjectType* object = Object_FindByIndex(target);
    if (object == nullptr)
        return nullptr;
    for (auto* node = object->AllInstances().Head(); node != nullptr; node = node->next) {
        if (Run_TargetLive(node->data) && visit(node->data))
            return node->data;
    }
    return nullptr;
}
// Visits every instance of the current room's active list that is not marked for deletion, in depth
// order, until the visitor answers true. Unlike the target walk it keeps an instance deactivated
// during the current pass: that instance stays on the list, and still counts, until the pass ends.
CGameInstance* Run_FindOnActiveList(const std::function<bool(CGameInstance*)>& visit);
// The live instances of the current room's active list, in depth order, taken before any event.
std::vector<CGameInstance*> Run_ActiveSnapshot();
