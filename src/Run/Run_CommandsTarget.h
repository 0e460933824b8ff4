// The walk over the instances an object target names (see Run_Commands.h), shared by the
// commands. The walk follows the lists as they stand: the visitor must not run events.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Object/Instance_Targets.h"
#include "Object/Object_Main.h"

// True for an instance a query may match (neither marked nor deactivated).
inline bool Run_TargetLive(const CGameInstance* instance)
{
    return Instance_IsLive(instance);
}

// Visits the live instances of the target in search order until the visitor answers true; answers
// the instance it stopped at (nullptr when none). An object's own list alone: the instances that
// changed into the object or were activated during the pass are not met before the pass ends.
template <typename Visit> CGameInstance* Run_FindInTarget(int32_t target, Visit&& visit)
{
    return Instance_FindInTarget(target, WORLD_LISTS_OBJECT_ONLY, std::forward<Visit>(visit));
}

// Visits every instance of the current room's active list that is not marked for deletion, in depth
// order, until the visitor answers true. Unlike the target walk it keeps an instance deactivated
// during the current pass: that instance stays on the list, and still counts, until the pass ends.
CGameInstance* Run_FindOnActiveList(const std::function<bool(CGameInstance*)>& visit);
// The live instances of the current room's active list, in depth order, taken before any event.
std::vector<CGameInstance*> Run_ActiveSnapshot();
