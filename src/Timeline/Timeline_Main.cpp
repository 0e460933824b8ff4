// The timeline table and its operations.
#include "Timeline/Timeline_Main.h"

#include <cstring>
#include <vector>

#include "Object/Instance_World.h"
#include "Object/Object_ResourceFind.h"
#include "Timeline/Timeline_Class.h"
#include "Timeline/Timeline_Table.h"

namespace {

// A null record marks an empty slot. Its name is null as well, so the functions here look at the
// record before they use the name.
struct Slot {
    std::unique_ptr<CTimeLine> record;
    // On the heap of its own so that a name handed out stays put while the table grows.
    std::unique_ptr<char[]> name;
};

std::vector<Slot> s_table;

std::unique_ptr<char[]> CopyName(const std::string& name)
{
    // One byte more than the length, for the terminator that c_str() supplies and the copy takes
    // along.
    auto copy = std::make_unique<char[]>(name.size() + 1);
    std::memcpy(copy.get(), name.c_str(), name.size() + 1);
    return copy;
}

bool InRange(int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < s_table.size();
}

}  // namespace

void TimeLine_InitTable()
{
    s_table.clear();
    s_table.shrink_to_fit();
}

void TimeLine_FreeAll()
{
    TimeLine_InitTable();
}

void TimeLine_ReplaceTable(std::vector<TimeLineSlot> slots)
{
    TimeLine_InitTable();
    s_table.reserve(slots.size());
    for (TimeLineSlot& slot : slots) {
        // Empty slots are pushed too, so that a position in `slots` stays the timeline's index.
        // Names are copied into blocks of their own, since the strings in `slots` go with the
        // vector.
        if (slot.record == nullptr)
            s_table.push_back(Slot{});
        else
            s_table.push_back(Slot{std::move(slot.record), CopyName(slot.name)});
    }
}

bool TimeLine_Prepare()
{
    // CompileMoments overwrites the type and number, and the loop the object. The whole state is
    // put back after a failure as well, because the loop ends through its condition and not by a
    // return.
    const CurrentEventState saved = g_CurrentEvent;
    bool compiled = true;
    for (size_t i = 0; i < s_table.size() && compiled; ++i) {
        if (s_table[i].record == nullptr)
            continue;
        g_CurrentEvent.object = static_cast<int32_t>(i);
        compiled = s_table[i].record->CompileMoments(s_table[i].name.get());
    }
    g_CurrentEvent = saved;
    return compiled;
}

int32_t TimeLine_Append(std::unique_ptr<CTimeLine> timeline, const std::string& name)
{
    // Keeps the new index, the size before the push, within int32_t.
    if (s_table.size() >= static_cast<size_t>(INT32_MAX))
        return -1;
    s_table.push_back(Slot{std::move(timeline), CopyName(name)});
    return static_cast<int32_t>(s_table.size() - 1);
}

int32_t TimeLine_Add()
{
    // The size before appending is the index the timeline will get: in a table of 3 slots, deleted
    // ones included, it is "__newtimeline3" at index 3.
    const std::string name = "__newtimeline" + std::to_string(s_table.size());
    return TimeLine_Append(std::make_unique<CTimeLine>(), name);
}

bool TimeLine_Delete(int32_t index)
{
    if (!TimeLine_Exists(index))
        return false;
    // Overwritten rather than erased, so that later indexes stay. This frees the name, which ends
    // pointers from TimeLine_GetName, and destroys the timeline, whose destructor retires its
    // events if a moment is running.
    s_table[static_cast<size_t>(index)] = Slot{};
    return true;
}

bool TimeLine_Exists(int32_t index)
{
    return InRange(index) && s_table[static_cast<size_t>(index)].record != nullptr;
}

CTimeLine* TimeLine_Get(int32_t index)
{
    return InRange(index) ? s_table[static_cast<size_t>(index)].record.get() : nullptr;
}

int32_t TimeLine_Count()
{
    // Counts empty slots too, so it is the bound for walking the indexes, not the number of live
    // timelines.
    return static_cast<int32_t>(s_table.size());
}

const char* TimeLine_GetName(int32_t index)
{
    return TimeLine_Exists(index) ? s_table[static_cast<size_t>(index)].name.get() : "<undefined>";
}

int32_t TimeLine_Find(const char* name)
{
    if (name == nullptr)
        return -1;
    // Case matters, and of several timelines with one name the lowest index is found.
    for (size_t i = 0; i < s_table.size(); ++i) {
        if (s_table[i].record != nullptr && std::strcmp(s_table[i].name.get(), name) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

TimeLineMomentRange TimeLine_MomentsToRun(int32_t index, double from, double to, int32_t direction)
{
    const CTimeLine* timeline = TimeLine_Get(index);
    TimeLineMomentRange range;
    if (timeline == nullptr || direction == 0)
        return range;
    // Both ways include `from` and leave out `to`, so consecutive moves run a moment once. With
    // steps 0, 10, 20, going from 0 to 10 gives first 0, count 1; the next move, from 10, starts
    // with step 10.
    if (direction > 0) {
        range.first = timeline->FirstMomentAtOrAfter(from);
        range.count = timeline->FirstMomentAtOrAfter(to) - range.first;
    } else {
        // With steps 0, 10, 20, going from 20 back to 10 gives first 2 and count 2 - 1 = 1: step
        // 20 runs and step 10 waits for the next move.
        range.first = timeline->LastMomentAtOrBefore(from);
        range.count = range.first - timeline->LastMomentAtOrBefore(to);
        range.direction = -1;
    }
    // A move against `direction` puts the end before the start and would give a negative count.
    if (range.count < 0)
        range.count = 0;
    return range;
}

double TimeLine_LoopPosition(int32_t index, double position, int32_t direction)
{
    const CTimeLine* timeline = TimeLine_Get(index);
    if (timeline == nullptr || timeline->GetMomentCount() == 0)
        return position;
    const double last = timeline->GetMomentTime(timeline->GetMomentCount() - 1);
    // Strictly past: at exactly the last step that moment has not run yet, since a forward move
    // leaves out its end. What lies beyond is dropped: with last step 30, 32.5 becomes 0, not 2.5.
    if (direction > 0 && position > last)
        return 0;
    if (direction < 0 && position < 0)
        return last;
    return position;
}
