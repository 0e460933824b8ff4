// The walk over the instances an object target names (see Run_Commands.h), shared by the
// commands. The walk follows the lists as they stand: the visitor must not run events.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class CGameInstance;

// True for an instance a query may match (neither marked nor deactivated).
bool Run_TargetLive(const CGameInstance* instance);
// Visits the live instances of the target in search order until the visitor answers true; answers
// the instance it stopped at (nullptr when none).
CGameInstance* Run_FindInTarget(int32_t target, const std::function<bool(CGameInstance*)>& visit);
// Visits every instance of the current room's active list that is not marked for deletion, in depth
// order, until the visitor answers true. Unlike the target walk it keeps an instance deactivated
// during the current pass: that instance stays on the list, and still counts, until the pass ends.
CGameInstance* Run_FindOnActiveList(const std::function<bool(CGameInstance*)>& visit);
// The live instances of the current room's active list, in depth order, taken before any event.
std::vector<CGameInstance*> Run_ActiveSnapshot();
