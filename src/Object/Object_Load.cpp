// The "OBJT" chunk reader. Every entry is checked against the image before anything is kept.
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "Code/Code_DataFile.h"
#include "Code/Code_Main.h"
#include "Object/Event_LoadAction.h"
#include "Object/Event_Main.h"
#include "Object/Object_Main.h"
#include "Runner/Runner_ImageReader.h"
#include "Runner/Runner_Load.h"

namespace {

constexpr uint32_t kEntryHead = 32;     // name, sprite, visible, solid, depth, persistent, parent, mask
constexpr uint32_t kPhysicsHead = 36;   // uses physics .. shape point count
constexpr uint32_t kPhysicsExtra = 12;  // friction, awake, kinematic (version 9 on)
constexpr uint32_t kSubtypeMax = 255;   // every event type but collisions

// What the readers of one chunk share. The marker gathers bits from the entries and reaches
// g_ObjectMarkerFlag only when the whole chunk loads.
struct LoadContext {
    CImageReader& reader;
    uint8_t version;
    bool byCodeId;
    uint32_t marker = 0;
};

// Reads the fixed head and the shape points, then reports where the events start. With version 9,
// at = 1000 and 3 points, the head is 48 bytes, the points start at 1048 and the events at 1072.
bool ReadPhysics(LoadContext& ctx, CObjectType& object, uint64_t at, uint64_t* eventBlock)
{
    CImageReader& r = ctx.reader;
    const uint64_t head = kPhysicsHead + (ctx.version >= 9 ? kPhysicsExtra : 0);
    // U32At has no way to report failure, so the whole head is checked before word() and real()
    // read from it.
    if (!r.Check(at, head, "physics block"))
        return false;
    const auto word = [&](uint32_t offset) { return r.U32At(static_cast<size_t>(at + offset)); };
    const auto real = [&](uint32_t offset) {
        const uint32_t bits = word(offset);
        float value;
        // Copying the bits turns the word into a float without breaking the aliasing rules.
        std::memcpy(&value, &bits, sizeof value);
        return value;
    };
    object.usesPhysics = word(0) != 0 ? 1 : 0;
    object.sensor = word(4) != 0 ? 1 : 0;
    object.shapeKind = static_cast<int32_t>(word(8));
    object.density = real(12);
    object.restitution = real(16);
    object.collisionGroup = static_cast<int32_t>(word(20));
    object.linearDamping = real(24);
    object.angularDamping = real(28);
    const uint32_t points = word(32);
    if (ctx.version >= 9) {
        object.friction = real(36);
        object.awake = word(40) != 0 ? 1 : 0;
        object.kinematic = word(44) != 0 ? 1 : 0;
    } else {
        // Before version 9 the block ends after the point count, so these three fields get fixed
        // values.
        object.friction = 0.2f;
        object.awake = 1;
        object.kinematic = 0;
    }
    const uint64_t first = at + head;
    // The count is widened before the multiplication: 0x20000000 points times 8 would wrap to 0 in
    // 32 bits and pass. Checking before resize also keeps a damaged count from causing a huge
    // allocation.
    if (!r.Check(first, static_cast<uint64_t>(points) * 8, "shape points"))
        return false;
    object.shapePoints.resize(points);
    if (points > 0)
        std::memcpy(object.shapePoints.data(), r.Base() + first, static_cast<size_t>(points) * 8);
    *eventBlock = first + static_cast<uint64_t>(points) * 8;
    return true;
}

// An entry holds the subtype, the action count and then the action offsets. The event's code is
// taken from the first action.
bool ReadEvent(LoadContext& ctx, CObjectType& object, int32_t type, uint32_t entry)
{
    CImageReader& r = ctx.reader;
    uint32_t subtype = 0;
    uint32_t actions = 0;
    if (!r.U32(entry, &subtype, "event entry"))
        return false;
    // For type 4, collisions, the subtype is the index of the other object, so its limit is that
    // of object indexes.
    const uint32_t limit = type == 4 ? OBJECT_INDEX_LIMIT - 1 : kSubtypeMax;
    if (subtype > limit)
        return r.Fail("event type %d has subtype %u (at most %u)", type, subtype, limit);
    if (!r.List(static_cast<uint64_t>(entry) + 4, r.Size(), 4, &actions, "action list"))
        return false;
    // With at least one action in the list, the offset at entry + 8 is known to exist.
    if (actions == 0)
        return r.Fail("event (%d, %u) has no action", type, subtype);
    char owner[48];
    std::snprintf(owner, sizeof owner, "event (%d, %u)", type, subtype);
    int32_t codeId = 0;
    const char* text = nullptr;
    if (!Event_ReadActionRecord(r, ctx.byCodeId, r.U32At(static_cast<size_t>(entry) + 8),
                                {"action record", "event code", owner}, &codeId, &text))
        return false;
    // A repeated (type, subtype) reuses the event already in the slot and loads over it, so no
    // second CEvent is allocated.
    CEvent** slot = object.EventSlot(type, static_cast<int32_t>(subtype));
    if (*slot == nullptr)
        *slot = new CEvent();
    (*slot)->Load(ctx.byCodeId, codeId, text);
    return true;
}

// Follows two levels of offset lists: the position in the outer one is the event type, and each
// inner one leads to the entries of that type.
bool ReadEvents(LoadContext& ctx, CObjectType& object, uint64_t at)
{
    CImageReader& r = ctx.reader;
    uint32_t types = 0;
    if (!r.List(at, r.Size(), 4, &types, "event-type lists"))
        return false;
    // Checked before the loop because the position is used as the event type in EventSlot.
    if (types > static_cast<uint32_t>(OBJECT_EVENT_TYPES))
        return r.Fail("%u event-type lists (at most %d)", types, OBJECT_EVENT_TYPES);
    for (uint32_t type = 0; type < types; ++type) {
        const uint32_t list = r.U32At(static_cast<size_t>(at + 4 + 4 * type));
        uint32_t count = 0;
        if (!r.List(list, r.Size(), 4, &count, "event list"))
            return false;
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t entry = r.U32At(static_cast<size_t>(list) + 4 + 4 * static_cast<size_t>(i));
            if (!ReadEvent(ctx, object, static_cast<int32_t>(type), entry))
                return false;
        }
    }
    return true;
}

bool ReadEntry(LoadContext& ctx, CObjectType& object, uint32_t at)
{
    CImageReader& r = ctx.reader;
    if (!r.Check(at, kEntryHead, "object entry"))
        return false;
    const auto word = [&](uint32_t offset) { return r.U32At(static_cast<size_t>(at) + offset); };
    const char* name = nullptr;
    if (!r.String(word(0), &name, "object name"))
        return false;
    object.SetName(name);
    const uint32_t sprite = word(4);
    // When bits 28 to 30 are clear, the top bit is a marker and not part of the index: 0x80000005
    // sets the marker and gives sprite 5. Otherwise the word is kept whole, so 0xFFFFFFFF stays
    // -1.
    if ((sprite & 0x70000000u) == 0) {
        ctx.marker |= sprite & 0x80000000u;
        object.spriteIndex = static_cast<int32_t>(sprite & 0x7FFFFFFFu);
    } else {
        object.spriteIndex = static_cast<int32_t>(sprite);
    }
    object.SetVisible(word(8) != 0);
    object.SetSolid(word(12) != 0);
    object.depth = static_cast<int32_t>(word(16));
    object.SetPersistent(word(20) != 0);
    object.parentIndex = static_cast<int32_t>(word(24));
    object.maskIndex = static_cast<int32_t>(word(28));
    object.usesPhysics = 0;
    object.shapePoints.clear();
    uint64_t events = static_cast<uint64_t>(at) + kEntryHead;
    // Before version 6 the events follow the entry head directly; from then on ReadPhysics moves
    // the offset past its block.
    if (ctx.version >= 6 && !ReadPhysics(ctx, object, events, &events))
        return false;
    return ReadEvents(ctx, object, events);
}

// A parent chain that comes back to where it started would make every inherited search loop.
bool CheckParents(CImageReader& r, const std::vector<std::unique_ptr<CObjectType>>& objects)
{
    const auto count = static_cast<int64_t>(objects.size());
    for (int64_t start = 0; start < count; ++start) {
        if (!objects[static_cast<size_t>(start)])
            continue;
        int32_t at = objects[static_cast<size_t>(start)]->parentIndex;
        // The walk ends at a negative parent, an index beyond the table or an empty entry, so a
        // missing parent is no error here.
        for (int64_t steps = 0; at >= 0 && at < count && objects[static_cast<size_t>(at)]; ++steps) {
            // The step limit catches loops that do not include the start: with 1 -> 2 -> 3 -> 2, a
            // walk from 1 never meets 1 again.
            if (at == start || steps > count) {
                r.SetEntry(start);
                return r.Fail("the parent chain of object %lld loops back to it", static_cast<long long>(start));
            }
            at = objects[static_cast<size_t>(at)]->parentIndex;
        }
    }
    return true;
}

}  // namespace

// Works in two stages: the entries are read into objects owned here, and the global table is
// touched only after the parent check. A failure before that frees the new objects and leaves the
// table as it was.
bool Object_LoadChunk(uint8_t* payload, size_t size, uint8_t* image, size_t imageSize, uint8_t version)
{
    CImageReader reader(image, image != nullptr ? imageSize : 0);
    reader.SetChunk(ChunkId("OBJT"));
    if (image == nullptr || payload == nullptr || !Code_SpanInside(image, imageSize, payload, size))
        return reader.Fail("the chunk lies outside the game data");
    LoadContext ctx{reader, version, Code_HasBytecode() || Code_HasCompiledTable()};
    const size_t start = reader.OffsetOf(payload);
    uint32_t count = 0;
    // The offset list itself must lie inside the chunk, while the offsets in it count from the
    // start of the image.
    if (!reader.List(start, start + size, 4, &count, "object list"))
        return false;
    if (count > static_cast<uint32_t>(OBJECT_INDEX_LIMIT))
        return reader.Fail("%u objects (at most %d)", count, OBJECT_INDEX_LIMIT);

    std::vector<std::unique_ptr<CObjectType>> objects(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = reader.U32At(start + 4 + 4 * static_cast<size_t>(i));
        // A zero offset is an index without an object. Its place stays empty so that later objects
        // keep their indexes.
        if (at == 0)
            continue;
        reader.SetEntry(i);
        objects[i] = std::make_unique<CObjectType>(static_cast<int32_t>(i));
        if (!ReadEntry(ctx, *objects[i], at))
            return false;
    }
    reader.SetEntry(-1);
    if (!CheckParents(reader, objects))
        return false;

    Object_InitTable();
    for (std::unique_ptr<CObjectType>& object : objects) {
        if (!object)
            continue;
        // Read before release() empties the pointer; inside the call the order of evaluating the
        // arguments would not be certain.
        const int32_t index = object->index;
        ObjectHash_Insert(index, object.release());
    }
    // The count includes empty indexes, so it is the upper bound for walking the table and not the
    // number of objects.
    Object_SetCount(static_cast<int32_t>(count));
    g_ObjectMarkerFlag |= ctx.marker;
    // Runs after the last insertion, since a parent may have a higher index than its child.
    Object_ResolveParents();
    return true;
}

bool Object_Load(uint8_t* payload, size_t size, uint8_t* image)
{
    // The size passed on below is that of the registered image, so it would be wrong for another
    // pointer.
    if (image == nullptr || image != Code_GameImage()) {
        CImageReader reader(image, 0);
        reader.SetChunk(ChunkId("OBJT"));
        return reader.Fail("the chunk does not belong to the registered game data");
    }
    return Object_LoadChunk(payload, size, image, Code_GameImageSize(), g_RunnerImage.version);
}
