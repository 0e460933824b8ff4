// The saved-game record of a room state: its settings, backgrounds, views, tiles and instances.
#include <memory>

#include "Buffer/Buffer_Record.h"
#include "Code/Code_Error.h"
#include "Object/Instance_Main.h"
#include "Object/Object_Main.h"
#include "Room/Room_Main.h"

namespace {

// Fewest bytes a saved tile and a saved instance take (every tile value and every fixed instance
// value is 4 bytes; an instance ends with at least its variable count).
constexpr int64_t kTileBytes = 14 * 4;
constexpr int64_t kInstanceBytes = 62 * 4 + 4;

// The record carries no field names, so RestoreBackground must read these thirteen values in this
// same order. The uint8_t flags go out as full integers.
void SaveBackground(BufferRecordWriter& w, const RoomBackground& b)
{
    w.Int(b.visible);
    w.Int(b.foreground);
    w.Int(b.index);
    w.Float(b.x);
    w.Float(b.y);
    w.Int(b.tileHorizontally);
    w.Int(b.tileVertically);
    w.Float(b.hspeed);
    w.Float(b.vspeed);
    w.Float(b.xscale);
    w.Float(b.yscale);
    w.Int(b.blend);
    w.Float(b.alpha);
}

void RestoreBackground(BufferRecordReader& r, RoomBackground& b)
{
    b.visible = r.Flag();
    b.foreground = r.Flag();
    b.index = r.Int();
    b.x = r.Float();
    b.y = r.Float();
    b.tileHorizontally = r.Flag();
    b.tileVertically = r.Flag();
    b.hspeed = r.Float();
    b.vspeed = r.Float();
    b.xscale = r.Float();
    b.yscale = r.Float();
    b.blend = r.Int();
    b.alpha = r.Float();
}

void SaveView(BufferRecordWriter& w, const RoomView& v)
{
    // int32_t{v.visible} gives the braced list one element type; a bare uint8_t among the int32_t
    // fields would not compile.
    for (int32_t value :
         {int32_t{v.visible}, v.viewX, v.viewY, v.viewWidth, v.viewHeight, v.portX, v.portY, v.portWidth, v.portHeight})
        w.Int(value);
    w.Float(v.angle);
    for (int32_t value : {v.hborder, v.vborder, v.hspeed, v.vspeed, v.object, v.surface})
        w.Int(value);
}

void RestoreView(BufferRecordReader& r, RoomView& v)
{
    v.visible = r.Flag();
    for (int32_t* field :
         {&v.viewX, &v.viewY, &v.viewWidth, &v.viewHeight, &v.portX, &v.portY, &v.portWidth, &v.portHeight})
        *field = r.Int();
    v.angle = r.Float();
    for (int32_t* field : {&v.hborder, &v.vborder, &v.hspeed, &v.vspeed, &v.object, &v.surface})
        *field = r.Int();
}

// Writes fourteen values of 4 bytes, 56 in all, which is kTileBytes. A value added here must also
// go into RestoreTile and that constant.
void SaveTile(BufferRecordWriter& w, const RoomTile& t)
{
    w.Float(t.x);
    w.Float(t.y);
    for (int32_t value : {t.background, t.left, t.top, t.width, t.height})
        w.Int(value);
    w.Float(t.depth);
    w.Int(t.id);
    w.Float(t.xscale);
    w.Float(t.yscale);
    w.Int(t.blend);
    w.Float(t.alpha);
    w.Int(t.visible);
}

RoomTile RestoreTile(BufferRecordReader& r)
{
    RoomTile t;
    t.x = r.Float();
    t.y = r.Float();
    for (int32_t* field : {&t.background, &t.left, &t.top, &t.width, &t.height})
        *field = r.Int();
    t.depth = r.Float();
    t.id = r.Int();
    t.xscale = r.Float();
    t.yscale = r.Float();
    t.blend = r.Int();
    t.alpha = r.Float();
    t.visible = r.Flag();
    return t;
}

void SaveInstances(BufferRecordWriter& w, const InstanceList& list)
{
    // The reader learns from this number alone where the list ends, so it must equal the number of
    // instances linked from `first`.
    w.Int(list.count);
    for (const CGameInstance* at = list.first; at != nullptr; at = at->next)
        at->Save(w.buffer);
}

// Reads `count` instance records; each is handed to `place` as soon as it is read, so the room
// owns (and on failure frees) every instance made.
template <typename Place> bool RestoreInstances(BufferRecordReader& r, Place place)
{
    const int32_t count = r.Count(kInstanceBytes);
    if (!r.ok)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        auto* instance = new CGameInstance(0, 0, 0, -1, false);
        // The instance reads straight from the reader's buffer and reports failure by its answer,
        // not through r.ok. It is filled before `place` runs, because `place` files it by the
        // values just read, such as its id.
        const bool read = instance->Restore(r.buffer, false);
        place(instance);
        if (!read)
            return false;
    }
    return true;
}

}  // namespace

void CGameRoom::Save(IBuffer* buffer) const
{
    if (buffer == nullptr)
        return;
    // Tested before the first value is written: the record has no field for a physics world or for
    // the room's physics settings.
    if (m_physicsWorld)
        Error_Show("ERROR: game_save unavailable for rooms using physics", true);
    BufferRecordWriter w{buffer};
    // A null text stands for no caption, so that an empty caption is still a caption after
    // Restore. The creation text is written the same way.
    w.Text(hasCaption ? caption.c_str() : nullptr);
    w.Int(width);
    w.Int(height);
    w.Int(speed);
    w.Int(persistent);
    w.U32(colour);
    w.Int(showColour);
    w.Text(hasCreationText ? creationText.c_str() : nullptr);
    // No count precedes the backgrounds or the views. Both sides loop over ROOM_SLOTS entries, so
    // changing that constant changes the layout of the record.
    for (const RoomBackground& background : backgrounds)
        SaveBackground(w, background);
    w.Int(viewsEnabled);
    for (const RoomView& view : views)
        SaveView(w, view);
    w.Int(TileCount());
    for (const RoomTile& tile : tiles)
        SaveTile(w, tile);
    SaveInstances(w, instances.active);
    SaveInstances(w, instances.deactivated);
}

// Reads in exactly the order Save writes. The name, creationCode, pending ids and physics settings
// are not in the record and keep the values they had before the call.
bool CGameRoom::Restore(IBuffer* buffer, bool addToHash)
{
    if (buffer == nullptr)
        return false;
    BufferRecordReader r{buffer};
    bool present = false;
    caption = r.Text(&present);
    hasCaption = present;
    width = r.Int();
    height = r.Int();
    speed = r.Int();
    persistent = r.Flag();
    colour = r.U32();
    showColour = r.Flag();
    creationText = r.Text(&present);
    hasCreationText = present;
    for (RoomBackground& background : backgrounds)
        RestoreBackground(r, background);
    viewsEnabled = r.Flag();
    for (RoomView& view : views)
        RestoreView(r, view);
    const int32_t tileCount = r.Count(kTileBytes);
    tiles.Clear();
    // A record that ends early stops the loop at the next test of r.ok; the tile being read at
    // that moment has already been appended.
    for (int32_t i = 0; i < tileCount && r.ok; ++i)
        tiles.Append(RestoreTile(r));
    if (!r.ok)
        return false;

    const bool activeRead = RestoreInstances(r, [this, addToHash](CGameInstance* instance) {
        InstanceList_InsertByDepth(&instances.active, instance);
        if (!addToHash)
            return;
        InstanceHash_Insert(instance->i_id, instance);
        // An instance in the active list can still carry i_deactivated, and its object may be
        // missing. Either way it stays in the room and the id table but joins no object list.
        if (instance->GetObject() != nullptr && !instance->i_deactivated)
            instance->GetObject()->AddInstance(instance);
    });
    if (!activeRead)
        return false;
    // Goes on from where the active list ended, hence the return above when that list failed.
    // These instances are appended in saved order and join no object list even with addToHash.
    return RestoreInstances(r, [this, addToHash](CGameInstance* instance) {
        InstanceList_Append(&instances.deactivated, instance);
        if (addToHash)
            InstanceHash_Insert(instance->i_id, instance);
    });
}
