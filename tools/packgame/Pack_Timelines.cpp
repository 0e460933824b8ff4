// "TMLN": timelines and their moments, each moment an action list with its code.
#include <algorithm>

#include <json-c/json.h>

#include "Code/Code_UnitNames.h"
#include "packgame/Pack_Code.h"
#include "packgame/Pack_Writers.h"

namespace packgame {

namespace {

// One moment between reading and writing. The key is its place in game.json, taken before sorting,
// so it still names the right element afterwards.
struct SMoment {
    int32_t step;
    std::string source;
    std::string key;
};

// The runner searches the moments as sorted by step, so they are written in step order; two
// moments at one step would make one of them unreachable.
bool ReadMoments(CPackContext& ctx, CPackObject& timeline, std::vector<SMoment>& moments)
{
    json_object* list = nullptr;
    if (!timeline.Array("moments", list))
        return false;
    // "moments" may be left out: the list then stays null and the timeline is written with no
    // moments.
    const size_t count = list != nullptr ? json_object_array_length(list) : 0;
    for (size_t i = 0; i < count; ++i) {
        CPackObject moment(ctx, json_object_array_get_idx(list, i), Pack_ElementKey(timeline.Key("moments"), i));
        int64_t step = 0;
        SMoment read;
        if (!moment.CheckKeys({"step", "source", "file"}) || !moment.Int("step", step, 0, INT32_MAX, true) ||
            !Pack_ReadSourceKeys(ctx, moment, read.source))
            return false;
        read.step = static_cast<int32_t>(step);
        read.key = moment.Where();
        // Compares with the moments read so far, so the error names the later of two equal steps.
        for (const SMoment& other : moments) {
            if (other.step == read.step)
                return ctx.Fail(moment.Key("step"), "two moments at step " + std::to_string(step));
        }
        moments.push_back(std::move(read));
    }
    // Steps given as 30, 10, 20 are written as 10, 20, 30. No two are equal here, so the order is
    // fully determined.
    std::stable_sort(moments.begin(), moments.end(),
                     [](const SMoment& a, const SMoment& b) { return a.step < b.step; });
    return true;
}

}  // namespace

// Writes the chunk even without any timelines, as a list of length 0.
bool Pack_WriteTimelines(CPackContext& ctx, json_object* timelines)
{
    CPackChunk& chunk = ctx.Chunk("TMLN");
    const size_t count = timelines != nullptr ? json_object_array_length(timelines) : 0;
    const uint32_t first = chunk.BeginList(static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
        CPackObject timeline(ctx, json_object_array_get_idx(timelines, i), Pack_ElementKey("timelines", i));
        std::string name;
        std::vector<SMoment> moments;
        if (!timeline.CheckKeys({"name", "moments"}) || !timeline.String("name", name, true) ||
            !ReadMoments(ctx, timeline, moments))
            return false;
        chunk.SetListEntry(first, static_cast<uint32_t>(i));
        chunk.String(name);
        chunk.U32(static_cast<uint32_t>(moments.size()));
        // The pairs of step and offset come first as one table, then the action lists. For steps
        // 10 and 30 the chunk holds 10, slot, 30, slot, and then the two lists.
        std::vector<uint32_t> listSlots;
        for (const SMoment& moment : moments) {
            chunk.I32(moment.step);
            listSlots.push_back(chunk.Reserve32());
        }
        for (size_t m = 0; m < moments.size(); ++m) {
            // Slot m belongs to moment m, so the moments must not be reordered between the two
            // loops. The offset is set before the list is written, while the position is still its
            // start.
            chunk.SetOffset(listSlots[m], chunk.Here());
            // The unit name is built from the timeline's name and the step, not from the moment's
            // index, so reordering "moments" in game.json does not change it.
            Pack_WriteActionList(ctx, chunk,
                                 {moments[m].source, Code_TimelineUnitName(name, moments[m].step), moments[m].key});
        }
    }
    return true;
}

}  // namespace packgame
