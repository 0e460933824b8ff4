// The "ROOM" chunk reader. Every entry is checked against the image before anything is kept.
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "Code/Code_DataFile.h"
#include "Code/Code_Main.h"
#include "Room/Room_Main.h"
#include "Room/Room_Table.h"
#include "Runner/Runner_ImageReader.h"
#include "Runner/Runner_Load.h"
#include "Graphics/Graphics_Interface.h"
#include "Services/Physics.h"
#include "Base/Base_Numeric.h"

namespace {

// Turns the ROOM chunk into the table of rooms in two passes. The first reads each entry with its
// backgrounds, views, instances and tiles into rooms held only by Room_LoadChunk, checking offsets
// and code references on the way. The second creates the codes and physics worlds, and then the
// finished rooms are handed to the table. A failure in the first pass therefore returns before any
// code, world or table entry has been made. ReadList checks the full size of each item, which lets
// the readers fetch fields at fixed offsets without further tests.
constexpr uint32_t kEntrySize = 88;
// Each size ends with the last field read: 36 + 4 for a background, 4 + 13 * 4 for a view, 32 + 4
// for an instance, 44 + 4 for a tile. Reading a further field means raising the size, or the read
// would leave the checked span.
constexpr uint32_t kBackgroundSize = 40;
constexpr uint32_t kViewSize = 56;
constexpr uint32_t kInstanceSize = 36;
constexpr uint32_t kTileSize = 48;

constexpr uint32_t kFlagViewsEnabled = 0x1;
constexpr uint32_t kFlagClearViewAreas = 0x2;
constexpr uint32_t kFlagKeepDisplay = 0x4;

// Shared by the readers of one chunk. It refers to the reader of Room_LoadChunk and must not
// outlive that call.
struct LoadContext {
    CImageReader& reader;
    uint8_t version;
    bool byCodeId;
};

// The creation codes of one room as the chunk gives them, turned into table entries only once
// the whole chunk has been checked.
struct PendingCodes {
    int32_t room = 0;
    // Runs parallel to the instances of the room's entry: the same index means the same instance.
    std::vector<int32_t> instances;
};

int32_t S32(CImageReader& r, uint64_t at)
{
    return static_cast<int32_t>(r.U32At(static_cast<size_t>(at)));
}

float F32(CImageReader& r, uint64_t at)
{
    const uint32_t bits = r.U32At(static_cast<size_t>(at));
    float value;
    // Copies the bit pattern instead of converting the number: 0x3F800000 becomes 1.0, not
    // 1065353216.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A code reference: a code id (-1 none) with bytecode or compiled code, else the offset of a text.
bool CheckCode(LoadContext& ctx, int32_t ref, const char* what)
{
    CImageReader& r = ctx.reader;
    if (ctx.byCodeId) {
        // With 10 entries, -1 and 0 to 9 pass. The range is tested only when no compiled table is
        // present.
        if (ref != -1 && !Code_HasCompiledTable() && (ref < 0 || ref >= Code_EntryCount()))
            return r.Fail("%s names code id %d; the code chunk holds %d", what, ref, Code_EntryCount());
        return true;
    }
    // The text itself is dropped; this only proves that it can be read, and BindCodes fetches it
    // again.
    const char* text = nullptr;
    return r.String(static_cast<uint32_t>(ref), &text, what);
}

// The items of a list at `at` (offset 0: none), each `itemSize` bytes, into `items`.
bool ReadList(CImageReader& r, uint32_t at, uint32_t itemSize, uint32_t maxCount, const char* what,
              std::vector<uint32_t>* items)
{
    items->clear();
    if (at == 0)
        return true;
    uint32_t count = 0;
    if (!r.List(at, r.Size(), 4, &count, what))
        return false;
    // Backgrounds and views are written to fixed arrays by item index, so this limit is what keeps
    // those writes inside the arrays.
    if (count > maxCount)
        return r.Fail("%s holds %u items (at most %u)", what, count, maxCount);
    for (uint32_t i = 0; i < count; ++i) {
        // The count comes first, then one offset of 4 bytes per item: for a list at 100, item 2
        // has its offset at 112.
        const uint32_t item = r.U32At(static_cast<size_t>(at) + 4 + 4 * static_cast<size_t>(i));
        if (!r.Check(item, itemSize, what))
            return false;
        items->push_back(item);
    }
    return true;
}

bool ReadBackgrounds(CImageReader& r, CGameRoom& room, uint32_t list)
{
    std::vector<uint32_t> items;
    if (!ReadList(r, list, kBackgroundSize, ROOM_SLOTS, "background list", &items))
        return false;
    // Slots past the end of the list keep the values a new room gives them.
    for (size_t i = 0; i < items.size(); ++i) {
        const uint64_t at = items[i];
        RoomBackground& b = room.backgrounds[i];
        b.visible = r.U32At(at) != 0 ? 1 : 0;
        b.foreground = r.U32At(at + 4) != 0 ? 1 : 0;
        b.index = S32(r, at + 8);
        b.x = static_cast<float>(S32(r, at + 12));
        b.y = static_cast<float>(S32(r, at + 16));
        b.tileHorizontally = r.U32At(at + 20) != 0 ? 1 : 0;
        b.tileVertically = r.U32At(at + 24) != 0 ? 1 : 0;
        b.hspeed = static_cast<float>(S32(r, at + 28));
        b.vspeed = static_cast<float>(S32(r, at + 32));
        b.blend = 0xFFFFFF;
        b.alpha = 1.0f;
        // The word at 36 asks for the image to be stretched over the room, so room size and
        // backgrounds must be loaded before this. A 320 wide image in a 640 wide room gets xscale
        // 2; with no image, or a side of 0, the scale stays as it was.
        CBackgroundImage* image =
            r.U32At(at + 36) != 0 && Background_Exists(b.index) ? Background_Get(b.index) : nullptr;
        if (image != nullptr) {
            if (image->GetWidth() > 0)
                b.xscale = static_cast<float>(room.width) / static_cast<float>(image->GetWidth());
            if (image->GetHeight() > 0)
                b.yscale = static_cast<float>(room.height) / static_cast<float>(image->GetHeight());
        }
    }
    return true;
}

bool ReadViews(CImageReader& r, CGameRoom& room, uint32_t list)
{
    std::vector<uint32_t> items;
    if (!ReadList(r, list, kViewSize, ROOM_SLOTS, "view list", &items))
        return false;
    for (size_t i = 0; i < items.size(); ++i) {
        const uint64_t at = items[i];
        RoomView& v = room.views[i];
        v.visible = r.U32At(at) != 0 ? 1 : 0;
        // The order of this array is the order in the chunk. Field f lies at 4 + 4 * f, after the
        // visible flag, so portX (f = 4) is read at 20; moving a name changes what is loaded.
        int32_t* fields[] = {&v.viewX,      &v.viewY,   &v.viewWidth, &v.viewHeight, &v.portX,  &v.portY, &v.portWidth,
                             &v.portHeight, &v.hborder, &v.vborder,   &v.hspeed,     &v.vspeed, &v.object};
        for (size_t f = 0; f < std::size(fields); ++f)
            *fields[f] = S32(r, at + 4 + 4 * f);
        v.angle = 0;
    }
    return true;
}

bool ReadInstances(LoadContext& ctx, RoomEntry& entry, PendingCodes& codes, uint32_t list)
{
    CImageReader& r = ctx.reader;
    std::vector<uint32_t> items;
    if (!ReadList(r, list, kInstanceSize, UINT32_MAX, "instance list", &items))
        return false;
    for (const uint32_t at : items) {
        RoomEntryInstance placed;
        placed.x = S32(r, at);
        placed.y = S32(r, at + 4);
        placed.object = S32(r, at + 8);
        placed.id = S32(r, at + 12);
        const int32_t code = S32(r, at + 16);
        if (!CheckCode(ctx, code, "instance creation code"))
            return false;
        placed.xscale = F32(r, at + 20);
        placed.yscale = F32(r, at + 24);
        placed.colour = r.U32At(at + 28);
        placed.rotation = F32(r, at + 32);
        // Both lists grow together and only after the code reference has passed, which keeps their
        // indexes matched for BindCodes.
        entry.instances.push_back(placed);
        codes.instances.push_back(code);
    }
    return true;
}

bool ReadTiles(CImageReader& r, RoomEntry& entry, uint32_t list)
{
    std::vector<uint32_t> items;
    if (!ReadList(r, list, kTileSize, UINT32_MAX, "tile list", &items))
        return false;
    for (const uint32_t at : items) {
        RoomEntryTile tile;
        // Also in chunk order, starting at 0: depth (f = 7) is read at 28 and id at 32, right
        // before the scales at 36.
        int32_t* fields[] = {&tile.x,     &tile.y,      &tile.background, &tile.left, &tile.top,
                             &tile.width, &tile.height, &tile.depth,      &tile.id};
        for (size_t f = 0; f < std::size(fields); ++f)
            *fields[f] = S32(r, at + 4 * f);
        tile.xscale = F32(r, at + 36);
        tile.yscale = F32(r, at + 40);
        tile.colour = r.U32At(at + 44);
        entry.tiles.push_back(tile);
    }
    return true;
}

bool ReadEntry(LoadContext& ctx, CGameRoom& room, PendingCodes& codes, uint32_t at)
{
    CImageReader& r = ctx.reader;
    // The full 88 bytes must be there for every version, even though the physics words are read
    // only from version 6 on.
    if (!r.Check(at, kEntrySize, "room entry"))
        return false;
    const auto word = [&](uint32_t offset) { return r.U32At(static_cast<size_t>(at) + offset); };
    const char* name = nullptr;
    const char* caption = nullptr;
    if (!r.String(word(0), &name, "room name") || !r.String(word(4), &caption, "room caption"))
        return false;
    room.name = name != nullptr ? name : "";
    room.SetCaption(caption);
    room.width = static_cast<int32_t>(word(8));
    room.height = static_cast<int32_t>(word(12));
    room.speed = static_cast<int32_t>(word(16));
    room.persistent = word(20) != 0 ? 1 : 0;
    room.colour = word(24);
    room.showColour = word(28) != 0 ? 1 : 0;
    codes.room = static_cast<int32_t>(word(32));
    if (!CheckCode(ctx, codes.room, "room creation code"))
        return false;
    const uint32_t flags = word(36);
    room.viewsEnabled = (flags & kFlagViewsEnabled) != 0 ? 1 : 0;
    room.clearViewAreas = (flags & kFlagClearViewAreas) != 0 ? 1 : 0;
    // The bit has the opposite sense of the field: set means keep the display, so clearDisplay
    // becomes 0.
    room.clearDisplay = (flags & kFlagKeepDisplay) == 0 ? 1 : 0;
    room.physicsEnabled = 0;
    // Older chunks leave physics off, and their words from 56 on are ignored. Gravity is cut to
    // whole numbers, so 9.8 is kept as 9.
    if (ctx.version >= 6) {
        room.physicsEnabled = word(56) != 0 ? 1 : 0;
        room.gravityX = Num_TruncateToInt32(F32(r, at + 76));
        room.gravityY = Num_TruncateToInt32(F32(r, at + 80));
        room.pixelsToMetres = F32(r, at + 84);
    }
    // Must come before the lists, since instances and tiles are stored in this entry. The room's
    // size is already set, as ReadBackgrounds needs it; the first list that fails ends the
    // reading.
    room.CreateEmptyEntry();
    return ReadBackgrounds(r, room, word(40)) && ReadViews(r, room, word(44)) &&
           ReadInstances(ctx, *room.Entry(), codes, word(48)) && ReadTiles(r, *room.Entry(), word(52));
}

// The room's creation-code text and the table entries of its codes.
void BindCodes(LoadContext& ctx, CGameRoom& room, const PendingCodes& codes)
{
    if (ctx.byCodeId) {
        // With code ids there is no source text, yet the room is marked as having one and the text
        // is left empty.
        room.hasCreationText = true;
        room.creationText.clear();
        room.creationCode = codes.room != -1 ? Code_CreateCode(codes.room, false) : -1;
    } else if (codes.room != 0) {
        const char* text = nullptr;
        // The result needs no test: CheckCode has already read the same text successfully in
        // ReadEntry.
        ctx.reader.String(static_cast<uint32_t>(codes.room), &text, "room creation code");
        room.hasCreationText = text != nullptr;
        room.creationText = text != nullptr ? text : "";
        room.creationCode = Code_CreateCode(codes.room, false);
    }
    std::vector<RoomEntryInstance>& placed = room.Entry()->instances;
    for (size_t i = 0; i < placed.size(); ++i) {
        const int32_t ref = codes.instances[i];
        // What counts as none depends on the kind of reference: id 0 is a real code, while offset
        // 0 means no text.
        const bool none = ctx.byCodeId ? ref == -1 : ref == 0;
        placed[i].creationCode = none ? -1 : Code_CreateCode(ref, false);
    }
}

// A room with the physics flag gets its world with the chunk's scale and gravity.
void MakePhysicsWorld(CGameRoom& room)
{
    if (!room.physicsEnabled)
        return;
    PhysicsWorldHandle* world = g_PhysicsDriver->worldCreate(room.pixelsToMetres, room.speed);
    // Gravity is set before the room receives the world, so the room gets it fully configured.
    g_PhysicsDriver->worldSetGravity(world, static_cast<float>(room.gravityX), static_cast<float>(room.gravityY));
    room.SetPhysicsWorld(world);
}

}  // namespace

bool Room_LoadChunk(uint8_t* payload, size_t size, uint8_t* image, size_t imageSize, uint8_t version)
{
    // A null image is given size 0, so the reader can still report the failure below without
    // having anything to read.
    CImageReader reader(image, image != nullptr ? imageSize : 0);
    reader.SetChunk(ChunkId("ROOM"));
    // Must hold before OffsetOf, as the offsets in the chunk count from the start of the image,
    // not of the payload.
    if (image == nullptr || payload == nullptr || !Code_SpanInside(image, imageSize, payload, size))
        return reader.Fail("the chunk lies outside the game data");
    LoadContext ctx{reader, version, Code_HasBytecode() || Code_HasCompiledTable()};
    const size_t start = reader.OffsetOf(payload);
    uint32_t count = 0;
    // The list of rooms has to lie inside the chunk itself; the entries it points to are checked
    // against the whole image.
    if (!reader.List(start, start + size, 4, &count, "room list"))
        return false;

    // Owned here until the end, so an early return frees the rooms read so far.
    std::vector<std::unique_ptr<CGameRoom>> rooms(count);
    std::vector<PendingCodes> codes(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = reader.U32At(start + 4 + 4 * static_cast<size_t>(i));
        // An offset of 0 leaves an empty slot. It is not closed up, so the later rooms keep their
        // indexes.
        if (at == 0)
            continue;
        reader.SetEntry(i);
        rooms[i] = std::make_unique<CGameRoom>();
        if (!ReadEntry(ctx, *rooms[i], codes[i], at))
            return false;
    }
    // Failures name the entry being read; from here on none is.
    reader.SetEntry(-1);
    // Starts only when every entry has passed, so a bad last room cannot leave codes and worlds
    // behind for the rooms before it.
    for (uint32_t i = 0; i < count; ++i) {
        if (!rooms[i])
            continue;
        BindCodes(ctx, *rooms[i], codes[i]);
        MakePhysicsWorld(*rooms[i]);
    }
    Room_SetTable(std::move(rooms));
    return true;
}

bool Room_Load(uint8_t* payload, size_t size, uint8_t* image)
{
    // Only the registered image has a known size, which Room_LoadChunk needs for its checks. For
    // any other pointer the reader gets size 0 and serves only to report the failure.
    if (image == nullptr || image != Code_GameImage()) {
        CImageReader reader(image, 0);
        reader.SetChunk(ChunkId("ROOM"));
        return reader.Fail("the chunk does not belong to the registered game data");
    }
    return Room_LoadChunk(payload, size, image, Code_GameImageSize(), g_RunnerImage.version);
}
