// The instance id counter and the choice of the next free id.
#include <algorithm>
#include <climits>
#include <vector>

#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Run/Run_State.h"
#include "Support/Support_WrappingIds.h"

namespace {

int32_t s_lastId = INSTANCE_ID_FIRST - 1;

// The ids held outside the id table, sorted, as last gathered; gathered again when stale. Holding
// one too many (an instance since freed) only passes over an id that was free.
std::vector<int32_t> s_held;
bool s_heldStale = true;

constexpr WrappingIdRange kInstanceIds{INSTANCE_ID_FIRST, INT32_MAX};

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
    const int32_t id = kInstanceIds.FirstFree(kInstanceIds.After(s_lastId), [](int32_t held) {
        return Instance_FindById(held) != nullptr || HeldOutsideTable(held);
    });
    s_lastId = id;
    return id;
}
