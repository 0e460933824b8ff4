// What the event passes share: the step-serial snapshot, the test an instance passes to be visited
// and the common walk over the objects listed for an event. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class CGameInstance;
class CObjectType;

// Takes a snapshot of the step serial and advances it: instances created after it are left to the
// next pass.
uint64_t Run_TakeSnapshot();
// Alive, active and created before the snapshot.
bool Run_Qualifies(const CGameInstance* instance, uint64_t snapshot);
// The object's own instances as they stand now, into `out` (emptied first).
void Run_OwnInstances(const CObjectType* object, std::vector<CGameInstance*>* out);
// Performs (type, subtype) for every qualifying instance of every object listed for it, with the
// instance as self and other; one snapshot for the walk.
void Run_WalkEventList(int32_t type, int32_t subtype);
