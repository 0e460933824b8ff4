// The indexes the step passes walk: for every (event type, subtype) the objects that answer it,
// inheritance included, and the object pairs that have a collision event.
#include <algorithm>

#include "Object/Event_Main.h"
#include "Object/Object_Main.h"

namespace {

constexpr int32_t kListTypes = 11;  // types 0..10
constexpr int32_t kListSubtypes = 256;

// Indexed by type, then subtype. Object indexes within a list ascend, because BuildRange walks the
// objects in that order.
std::vector<int32_t> s_lists[kListTypes][kListSubtypes];
std::vector<ObjectCollisionPair> s_pairs;

// Lists every object that finds (type, subtype) for each subtype of [first, last].
void BuildRange(int32_t type, int32_t first, int32_t last)
{
    // Only lists inside the range are emptied and refilled; the others of the type keep what they
    // held.
    for (int32_t subtype = first; subtype <= last; ++subtype) {
        std::vector<int32_t>& list = s_lists[type][subtype];
        list.clear();
        for (int32_t index = 0; index < Object_Count(); ++index) {
            const CObjectType* object = Object_FindByIndex(index);
            if (object != nullptr && object->FindEventInherited(type, subtype) != nullptr)
                list.push_back(index);
        }
    }
}

// Records an unordered pair once, with the object that answers the collision first. If 2 has an
// event for 5 and 5 has one for 2, only {2, 5} is kept, found at i = 2.
void BuildPairs()
{
    s_pairs.clear();
    for (int32_t i = 0; i < Object_Count(); ++i) {
        CObjectType* object = Object_FindByIndex(i);
        if (object == nullptr)
            continue;
        for (int32_t j = 0; j < Object_Count(); ++j) {
            if (object->FindEventInherited(EVENT_COLLISION, j) == nullptr)
                continue;
            const int32_t low = std::min(i, j);
            const int32_t high = std::max(i, j);
            const bool listed = std::any_of(s_pairs.begin(), s_pairs.end(), [&](const ObjectCollisionPair& pair) {
                return std::min(pair.a, pair.b) == low && std::max(pair.a, pair.b) == high;
            });
            // The second pointer is nullptr when no object exists under index j.
            if (!listed)
                s_pairs.push_back({i, j, object, Object_FindByIndex(j)});
        }
    }
}

}  // namespace

// The lists are a copy of the state at this moment, so they must be built again after objects,
// parents or events change.
void Object_BuildEventLists()
{
    Event_HandlersChanged();
    BuildRange(EVENT_CREATE, 0, 0);
    BuildRange(EVENT_DESTROY, 0, 0);
    BuildRange(EVENT_ALARM, 0, 12);
    BuildRange(EVENT_STEP, 0, 16);
    // Collision events are served by s_pairs, so their lists stay empty.
    for (std::vector<int32_t>& list : s_lists[EVENT_COLLISION])
        list.clear();
    // Key events for every key code the key map can produce.
    BuildRange(EVENT_KEYBOARD, 0, kListSubtypes - 1);
    for (int32_t type : {EVENT_MOUSE, EVENT_OTHER})
        BuildRange(type, 0, 128);
    // The whole row is emptied, then only subtype 0 is filled: a lookup of another draw subtype
    // finds no objects.
    for (std::vector<int32_t>& list : s_lists[EVENT_DRAW])
        list.clear();
    BuildRange(EVENT_DRAW, 0, 0);
    for (int32_t type : {EVENT_KEYPRESS, EVENT_KEYRELEASE})
        BuildRange(type, 0, kListSubtypes - 1);
    BuildPairs();
}

// The pointer leads into the stored list and holds only until the next build or free. Go by the
// count, as an empty list may also give nullptr.
const int32_t* Object_EventList(int32_t type, int32_t subtype, int32_t* count)
{
    if (type < 0 || type >= kListTypes || subtype < 0 || subtype >= kListSubtypes) {
        *count = 0;
        return nullptr;
    }
    const std::vector<int32_t>& list = s_lists[type][subtype];
    *count = static_cast<int32_t>(list.size());
    return list.data();
}

// Looks the list up anew on each call, so a walk by position survives a rebuild between steps; -1
// marks the end.
int32_t Object_EventListAt(int32_t type, int32_t subtype, int32_t position)
{
    int32_t count = 0;
    const int32_t* list = Object_EventList(type, subtype, &count);
    return position >= 0 && position < count ? list[position] : -1;
}

const std::vector<ObjectCollisionPair>& Object_CollisionPairs()
{
    return s_pairs;
}

void Object_FreeEventLists()
{
    // Swapping with a temporary releases the memory, which clear() would keep as capacity.
    for (auto& row : s_lists) {
        for (std::vector<int32_t>& list : row)
            std::vector<int32_t>().swap(list);
    }
    std::vector<ObjectCollisionPair>().swap(s_pairs);
}
