// The "TMLN" chunk reader. Every entry is checked against the image before anything is kept.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Code/Code_DataFile.h"
#include "Code/Code_Main.h"
#include "Object/Event_LoadAction.h"
#include "Object/Event_Main.h"
#include "Runner/Runner_ImageReader.h"
#include "Timeline/Timeline_Class.h"
#include "Timeline/Timeline_Main.h"
#include "Timeline/Timeline_Table.h"

namespace {

// The event of one moment's action list, or nullptr when the list holds no action (offset 0 or
// an action count of 0). Only the first action is used.
bool ReadAction(CImageReader& r, bool byCodeId, uint32_t list, int32_t step, std::unique_ptr<CEvent>* event)
{
    // Success with `event` still null: the moment keeps its place in the timeline but has nothing
    // to run.
    if (list == 0)
        return true;
    uint32_t actions = 0;
    if (!r.List(list, r.Size(), 4, &actions, "moment action list"))
        return false;
    if (actions == 0)
        return true;
    // The longest text, with step 2147483647, takes 29 characters and the terminator. The step is
    // never negative here because ReadEntry has checked it.
    char owner[48];
    std::snprintf(owner, sizeof owner, "the moment at step %d", step);
    int32_t codeId = 0;
    const char* text = nullptr;
    // The word after the count, at list + 4, is the offset of the first action's record. The event
    // is made once that record has been read, so a failure leaves `event` null.
    if (!Event_ReadActionRecord(r, byCodeId, r.U32At(static_cast<size_t>(list) + 4),
                                {"moment action record", "moment code", owner}, &codeId, &text))
        return false;
    *event = std::make_unique<CEvent>();
    (*event)->Load(byCodeId, codeId, text);
    return true;
}

bool ReadEntry(CImageReader& r, bool byCodeId, uint32_t at, TimeLineSlot* slot)
{
    // Covers the two fixed words of an entry, the name offset and the moment count, before U32At
    // reads the first.
    if (!r.Check(at, 8, "timeline entry"))
        return false;
    const char* name = nullptr;
    if (!r.String(r.U32At(at), &name, "timeline name"))
        return false;
    uint32_t count = 0;
    if (!r.List(static_cast<uint64_t>(at) + 4, r.Size(), 8, &count, "moment list"))
        return false;
    std::vector<CTimeLine::LoadedMoment> moments(count);
    for (uint32_t i = 0; i < count; ++i) {
        // The pairs follow the 8 bytes of name offset and count, 8 bytes each: for an entry at
        // 100, pair 2 lies at 100 + 8 + 16 = 124, with its step there and its action list offset
        // at 128.
        const size_t pair = static_cast<size_t>(at) + 8 + 8 * static_cast<size_t>(i);
        const uint32_t step = r.U32At(pair);
        // Compared while still unsigned; after the cast a larger step would be negative and sort
        // before step 0.
        if (step > static_cast<uint32_t>(INT32_MAX))
            return r.Fail("moment %u has step %u (at most %d)", i, step, INT32_MAX);
        moments[i].step = static_cast<int32_t>(step);
        if (!ReadAction(r, byCodeId, r.U32At(pair + 4), moments[i].step, &moments[i].event))
            return false;
    }
    slot->record = std::make_unique<CTimeLine>();
    int32_t repeated = 0;
    // Load does the sorting and is the one place where repeated steps are noticed, so the file may
    // list the moments in any order.
    if (!slot->record->Load(std::move(moments), &repeated))
        return r.Fail("two moments at step %d", repeated);
    slot->name = name != nullptr ? name : "";
    return true;
}

}  // namespace

bool TimeLine_LoadChunk(uint8_t* payload, size_t size, uint8_t* image, size_t imageSize)
{
    // A null image gets length 0. The reader is made before the checks so that their failures can
    // be reported through it with the chunk set.
    CImageReader reader(image, image != nullptr ? imageSize : 0);
    reader.SetChunk(ChunkId("TMLN"));
    if (image == nullptr || payload == nullptr || !Code_SpanInside(image, imageSize, payload, size))
        return reader.Fail("the chunk lies outside the game data");
    // Decided once for the whole chunk: whether the actions are read by code id or by source text.
    const bool byCodeId = Code_HasBytecode() || Code_HasCompiledTable();
    const size_t start = reader.OffsetOf(payload);
    uint32_t count = 0;
    if (!reader.List(start, start + size, 4, &count, "timeline list"))
        return false;
    // Timeline indexes are int32_t, so a larger count could not be addressed.
    if (count > static_cast<uint32_t>(INT32_MAX))
        return reader.Fail("%u timelines (at most %d)", count, INT32_MAX);

    // Entries are built here, apart from the live table. A failure at any entry drops this vector
    // and leaves the old timelines in place.
    std::vector<TimeLineSlot> slots(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = reader.U32At(start + 4 + 4 * static_cast<size_t>(i));
        // The slot keeps its null record, so the entries after it keep their indexes.
        if (at == 0)
            continue;
        reader.SetEntry(i);
        if (!ReadEntry(reader, byCodeId, at, &slots[i]))
            return false;
    }
    TimeLine_ReplaceTable(std::move(slots));
    return true;
}

bool ReadTimelineChunk(uint8_t* payload, size_t size, uint8_t* image)
{
    // The size passed below belongs to the registered image, so another image must not be read
    // with it. The reader in this branch has length 0 as it serves just to report the failure.
    if (image == nullptr || image != Code_GameImage()) {
        CImageReader reader(image, 0);
        reader.SetChunk(ChunkId("TMLN"));
        return reader.Fail("the chunk does not belong to the registered game data");
    }
    return TimeLine_LoadChunk(payload, size, image, Code_GameImageSize());
}
