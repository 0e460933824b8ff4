// The instance id counter and the choice of the next free id.
#include <algorithm>
#include <climits>
#include <vector>

#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Run/Run_State.h"

namespace {

int32_t s_lastId = INSTANCE_ID_FIRST - 1;

// The ids held outside the id table, sorted, as last gathered; gathered again when stale. Holding
// one too many (an instance since freed) only passes over an id that was free.
std::vector<int32_t> s_held;
bool s_heldStale = true;

int32_t After(int32_t id)
{
    return id < INSTANCE_ID_FIRST || id == INT32_MAX ? INSTANCE_ID_FIRST : id + 1;
}

bool HeldOutsideTable(int32_t id)
{
    if (s_heldStale) {
        s_held.clear();
        Run_CollectHeldInstanceIds(&s_held);
        std::sort(s_held.begin(), s_held.end());
        s_held.erase(std::unique(s_held.begin(), s_held.end()), s_held.end());
        s_heldStale = false;
    }
    // Until the ids start again at the first, the id asked for lies above all of them.
    if (s_held.empty() || id > s_held.back())
        return false;
    return std::binary_search(s_held.begin(), s_held.end(), id);
}

}  // namespace

int32_t Instance_GetLastId()
{
    return s_lastId;
}

void Instance_SetLastId(int32_t id)
{
    s_lastId = id;
    s_heldStale = true;
}

void Instance_NoteHeldIdsChanged()
{
    s_heldStale = true;
}

int32_t Instance_TakeNextId()
{
    // Every instance lives in memory, far fewer than the ids: a free one is always found.
    int32_t id = After(s_lastId);
    while (Instance_FindById(id) != nullptr || HeldOutsideTable(id))
        id = After(id);
    s_lastId = id;
    return id;
}
