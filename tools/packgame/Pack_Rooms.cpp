// "ROOM": rooms with their views, backgrounds, tiles and placed instances.
#include <cmath>
#include <functional>

#include <json-c/json.h>

#include "Code/Code_UnitNames.h"
#include "packgame/Pack_Code.h"
#include "packgame/Pack_Writers.h"

namespace packgame {

namespace {

// A room holds eight background and eight view slots.
constexpr size_t kRoomSlots = 8;

constexpr uint32_t kFlagViewsEnabled = 0x1;
constexpr uint32_t kFlagClearViewAreas = 0x2;
// The reverse of the "clear_display" key: the bit is set when that key is false.
constexpr uint32_t kFlagKeepDisplay = 0x4;

// Writes the item at an index of a room's list.
using ItemWriter = std::function<bool(CPackObject& item, size_t index)>;

// A named reference that must be present.
bool ReadRequiredReference(CPackContext& ctx, CPackObject& obj, const char* key, EPackKind kind, const char* kindName,
                           int32_t& out)
{
    std::string name;
    if (!obj.String(key, name, true))
        return false;
    // A negative index means that nothing of this kind has the name. The error is reported on the
    // key that holds the name, so the message leads to the place to correct.
    out = ctx.Find(kind, name);
    if (out < 0)
        return ctx.Fail(obj.Key(key), std::string("unknown ") + kindName + " " + Pack_Quoted(name));
    return true;
}

// A missing key succeeds and leaves `out` alone, so the caller's starting value, -1 for "none", is
// what gets written. A key that is present must name something that exists.
bool ReadOptionalReference(CPackContext& ctx, CPackObject& obj, const char* key, EPackKind kind, const char* kindName,
                           int32_t& out)
{
    return !obj.Has(key) || ReadRequiredReference(ctx, obj, key, kind, kindName, out);
}

// Blend colour in the low 24 bits, alpha 0..255 in the top byte.
bool ReadColourAlpha(CPackContext& ctx, CPackObject& obj, uint32_t& out)
{
    // Without either key the result is 0xFFFFFFFF, opaque white.
    int64_t colour = 0xFFFFFF;
    double alpha = 1.0;
    if (!obj.Int("colour", colour, 0, 0xFFFFFF) || !obj.Number("alpha", alpha))
        return false;
    // The range is checked before scaling, as a larger value would not fit the top byte. An alpha
    // of 0.5 becomes 127.5, is rounded to 128 and gives 0x80FFFFFF with the default colour.
    if (alpha < 0.0 || alpha > 1.0)
        return ctx.Fail(obj.Key("alpha"), "expected a number from 0 to 1");
    out = static_cast<uint32_t>(colour) | (static_cast<uint32_t>(std::lround(alpha * 255.0)) << 24);
    return true;
}

// Reads every key before writing, then puts out ten 32-bit values in a fixed order. The unnamed
// last parameter is there so that the function fits the `Writer` type used in WriteRoom.
bool WriteRoomBackground(CPackContext& ctx, CPackChunk& chunk, CPackObject& item, SPackGeneral&)
{
    bool visible = true, foreground = false, tileX = true, tileY = true, stretch = false;
    int32_t background = -1, x = 0, y = 0, hspeed = 0, vspeed = 0;
    if (!item.CheckKeys(
            {"visible", "foreground", "background", "x", "y", "tile_x", "tile_y", "hspeed", "vspeed", "stretch"}) ||
        !item.Bool("visible", visible) || !item.Bool("foreground", foreground) ||
        !ReadOptionalReference(ctx, item, "background", EPackKind::Background, "background", background) ||
        !item.Int32("x", x) || !item.Int32("y", y) || !item.Bool("tile_x", tileX) || !item.Bool("tile_y", tileY) ||
        !item.Int32("hspeed", hspeed) || !item.Int32("vspeed", vspeed) || !item.Bool("stretch", stretch))
        return false;
    chunk.U32(visible);
    chunk.U32(foreground);
    chunk.I32(background);
    chunk.I32(x);
    chunk.I32(y);
    chunk.U32(tileX);
    chunk.U32(tileY);
    chunk.I32(hspeed);
    chunk.I32(vspeed);
    chunk.U32(stretch);
    return true;
}

// Reads the keys in two steps because the port's defaults depend on the view's own size.
bool WriteView(CPackContext& ctx, CPackChunk& chunk, CPackObject& item, SPackGeneral&)
{
    bool visible = true;
    int32_t x = 0, y = 0, width = 640, height = 480, hborder = 32, vborder = 32, hspeed = -1, vspeed = -1;
    int32_t object = -1;
    if (!item.CheckKeys({"visible", "x", "y", "width", "height", "port_x", "port_y", "port_width", "port_height",
                         "hborder", "vborder", "hspeed", "vspeed", "object"}) ||
        !item.Bool("visible", visible) || !item.Int32("x", x) || !item.Int32("y", y) || !item.Int32("width", width) ||
        !item.Int32("height", height))
        return false;
    // The port shows the view unscaled unless told otherwise.
    int32_t portX = 0, portY = 0, portWidth = width, portHeight = height;
    // The port sizes start from the width and height just read: a view of 320x240 without port
    // keys gets a 320x240 port at 0, 0. Reading them together with the view's size would leave
    // them at 640x480.
    if (!item.Int32("port_x", portX) || !item.Int32("port_y", portY) || !item.Int32("port_width", portWidth) ||
        !item.Int32("port_height", portHeight) || !item.Int32("hborder", hborder) || !item.Int32("vborder", vborder) ||
        !item.Int32("hspeed", hspeed) || !item.Int32("vspeed", vspeed) ||
        !ReadOptionalReference(ctx, item, "object", EPackKind::Object, "object", object))
        return false;
    // Checked once all four sizes are final, so a port that took over a bad view size is caught as
    // well.
    if (width <= 0 || height <= 0 || portWidth <= 0 || portHeight <= 0)
        return ctx.Fail(item.Where(), "view and port sizes must be above 0");
    // The order of this list is the order in the file, so a value must not be moved or inserted
    // without changing the reader too.
    for (int32_t value : {visible ? 1 : 0, x, y, width, height, portX, portY, portWidth, portHeight, hborder, vborder,
                          hspeed, vspeed, object})
        chunk.I32(value);
    return true;
}

// Width and height have no usable default and must be given, unlike the position in the
// background, which starts at 0, 0. The tile also takes the next id from `general`, which makes
// the order of tiles in game.json decide their ids.
bool WriteTile(CPackContext& ctx, CPackChunk& chunk, CPackObject& item, SPackGeneral& general)
{
    int32_t background = -1, x = 0, y = 0, left = 0, top = 0, width = 0, height = 0, depth = 1000000;
    double scaleX = 1.0, scaleY = 1.0;
    uint32_t colour = 0;
    if (!item.CheckKeys({"background", "x", "y", "left", "top", "width", "height", "depth", "scale_x", "scale_y",
                         "colour", "alpha"}) ||
        !ReadRequiredReference(ctx, item, "background", EPackKind::Background, "background", background) ||
        !item.Int32("x", x) || !item.Int32("y", y) || !item.Int32("left", left) || !item.Int32("top", top) ||
        !item.Int32("width", width, true) || !item.Int32("height", height, true) || !item.Int32("depth", depth) ||
        !item.Number("scale_x", scaleX) || !item.Number("scale_y", scaleY) || !ReadColourAlpha(ctx, item, colour))
        return false;
    if (width <= 0 || height <= 0)
        return ctx.Fail(item.Where(), "tile width and height must be above 0");
    // Tested before the increment below, which would overflow a signed integer at this value.
    if (general.lastTileId == INT32_MAX)
        return ctx.Fail(item.Where(), "too many tiles");
    // The counter is raised first and then written, so the first tile gets kFirstTileId + 1. It is
    // not reset between rooms, which keeps the ids unique over the whole game.
    for (int32_t value : {x, y, background, left, top, width, height, depth, ++general.lastTileId})
        chunk.I32(value);
    chunk.F32(static_cast<float>(scaleX));
    chunk.F32(static_cast<float>(scaleY));
    chunk.U32(colour);
    return true;
}

// `unitName` names the instance's creation code.
bool WriteInstance(CPackContext& ctx, CPackChunk& chunk, CPackObject& item, SPackGeneral& general,
                   const std::string& unitName)
{
    // The object is required, so its -1 never reaches the file; `codeId` does stay -1 when the
    // instance has no creation code.
    int32_t object = -1, x = 0, y = 0;
    double scaleX = 1.0, scaleY = 1.0, rotation = 0.0;
    uint32_t colour = 0;
    std::string code;
    int32_t codeId = -1;
    if (!item.CheckKeys({"object", "x", "y", "creation_code", "scale_x", "scale_y", "colour", "alpha", "rotation"}) ||
        !ReadRequiredReference(ctx, item, "object", EPackKind::Object, "object", object) || !item.Int32("x", x) ||
        !item.Int32("y", y) || !item.Number("scale_x", scaleX) || !item.Number("scale_y", scaleY) ||
        !item.Number("rotation", rotation) || !ReadColourAlpha(ctx, item, colour))
        return false;
    // The code is read before the first value is written, so a failure here leaves no half-written
    // instance in the chunk.
    if (item.Has("creation_code") &&
        !Pack_ReadCode(ctx, item.Get("creation_code"), item.Key("creation_code"), code, &codeId))
        return false;
    // Guards the increment below against signed overflow, as for tiles.
    if (general.lastInstanceId == INT32_MAX)
        return ctx.Fail(item.Where(), "too many instances");
    chunk.I32(x);
    chunk.I32(y);
    chunk.I32(object);
    // Instances count on their own, apart from tiles: the first one written gets kFirstInstanceId
    // + 1, and the numbers run on through later rooms.
    chunk.I32(++general.lastInstanceId);
    // Called with or without creation code, so the reference has its place in each instance and
    // the fields after it do not shift.
    Pack_WriteCodeRef(ctx, chunk, {code, unitName, item.Key("creation_code"), codeId});
    chunk.F32(static_cast<float>(scaleX));
    chunk.F32(static_cast<float>(scaleY));
    chunk.U32(colour);
    chunk.F32(static_cast<float>(rotation));
    return true;
}

// A list {count, offsets of items}, its offset stored in `slot` of the room entry.
bool WriteList(CPackContext& ctx, CPackChunk& chunk, CPackObject& room, const char* key, size_t maxItems, uint32_t slot,
               const ItemWriter& writeItem)
{
    json_object* items = nullptr;
    if (!room.Array(key, items))
        return false;
    // A missing key leaves the pointer null and gives an empty list, not an error.
    const size_t count = items != nullptr ? json_object_array_length(items) : 0;
    // Callers pass SIZE_MAX where the number of items has no limit of its own.
    if (count > maxItems)
        return ctx.Fail(room.Key(key), "at most " + std::to_string(maxItems) + " entries");
    // Must come before BeginList, as the slot has to point at the list's count. An empty list gets
    // its offset too, so the slot leads to a count of 0.
    chunk.SetOffset(slot, chunk.Here());
    const uint32_t first = chunk.BeginList(static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
        CPackObject item(ctx, json_object_array_get_idx(items, i), Pack_ElementKey(room.Key(key), i));
        // Marks where this item starts, so it has to come before the item's writer adds anything.
        chunk.SetListEntry(first, static_cast<uint32_t>(i));
        if (!item.Valid() || !writeItem(item, i))
            return false;
    }
    return true;
}

// Checks the room's own keys first, then writes the fixed part of its entry with four reserved
// slots, and last the lists those slots point to. Items in the lists are checked only as they are
// written, so a failure there leaves a partly written chunk and must end the packing.
bool WriteRoom(CPackContext& ctx, CPackChunk& chunk, CPackObject& room, SPackGeneral& general, bool firstRoom)
{
    std::string name, caption, code;
    int32_t codeId = -1;
    int64_t width = 640, height = 480, speed = 30, colour = 0xC0C0C0;
    bool persistent = false, showColour = true, clearViewAreas = false, clearDisplay = true;
    if (!room.CheckKeys({"name", "caption", "width", "height", "speed", "persistent", "colour", "show_colour",
                         "creation_code", "views_enabled", "clear_view_areas", "clear_display", "physics", "views",
                         "backgrounds", "tiles", "instances"}) ||
        !room.String("name", name, true) || !room.String("caption", caption) || !room.Int("width", width, 1, 1000000) ||
        !room.Int("height", height, 1, 1000000) || !room.Int("speed", speed, 1, 10000) ||
        !room.Bool("persistent", persistent) || !room.Int("colour", colour, 0, 0xFFFFFF) ||
        !room.Bool("show_colour", showColour) || !room.Bool("clear_view_areas", clearViewAreas) ||
        !room.Bool("clear_display", clearDisplay))
        return false;
    if (room.Has("creation_code") &&
        !Pack_ReadCode(ctx, room.Get("creation_code"), room.Key("creation_code"), code, &codeId))
        return false;
    json_object* views = nullptr;
    if (!room.Array("views", views))
        return false;
    // The default follows from the views, so it has to be worked out before the key is read: a
    // room with two views and no "views_enabled" has them on, while an explicit false still turns
    // them off.
    bool viewsEnabled = views != nullptr && json_object_array_length(views) > 0;
    if (!room.Bool("views_enabled", viewsEnabled))
        return false;

    bool physics = false;
    // These values are written even when physics is off, so they need defaults for a room without
    // a "physics" object.
    double gravityX = 0.0, gravityY = 10.0, pixelsToMetres = kPackDefaultPixelsToMetres;
    if (room.Has("physics")) {
        CPackObject world(ctx, room.Get("physics"), room.Key("physics"));
        if (!world.CheckKeys({"enabled", "gravity_x", "gravity_y", "pixels_to_metres"}) ||
            !world.Bool("enabled", physics) || !world.Number("gravity_x", gravityX) ||
            !world.Number("gravity_y", gravityY) || !world.Number("pixels_to_metres", pixelsToMetres))
            return false;
        // Applies whether or not physics is enabled, so a bad scale is refused even in a world
        // that is turned off.
        if (pixelsToMetres <= 0.0)
            return ctx.Fail(world.Key("pixels_to_metres"), "must be above 0");
    }
    // A window size not given in game.json is the first room's.
    if (firstRoom && general.windowWidth == 0)
        general.windowWidth = static_cast<int32_t>(width);
    // Zero stands for a size not given. Each side is settled separately: a game that gives only
    // the window's width takes just the height from its first room. The range check on the keys
    // keeps the value within int32_t.
    if (firstRoom && general.windowHeight == 0)
        general.windowHeight = static_cast<int32_t>(height);

    chunk.String(name);
    chunk.String(caption);
    chunk.U32(static_cast<uint32_t>(width));
    chunk.U32(static_cast<uint32_t>(height));
    chunk.U32(static_cast<uint32_t>(speed));
    chunk.U32(persistent);
    chunk.U32(static_cast<uint32_t>(colour));
    chunk.U32(showColour);
    // The code's unit is named after the room, and its key goes along with it; without creation
    // code the text is empty and the id -1.
    Pack_WriteCodeRef(ctx, chunk, {code, Code_RoomUnitName(name), room.Key("creation_code"), codeId});
    // A room with no views and default settings gets 0; one with views enabled and "clear_display"
    // false gets 0x1 | 0x4 = 0x5.
    chunk.U32((viewsEnabled ? kFlagViewsEnabled : 0) | (clearViewAreas ? kFlagClearViewAreas : 0) |
              (clearDisplay ? 0 : kFlagKeepDisplay));
    // The lists come after the entry and their positions are not known yet, so their offsets are
    // reserved here and filled in by WriteList. The order of these four lines fixes which slot
    // holds which list.
    const uint32_t backgroundSlot = chunk.Reserve32();
    const uint32_t viewSlot = chunk.Reserve32();
    const uint32_t instanceSlot = chunk.Reserve32();
    const uint32_t tileSlot = chunk.Reserve32();
    chunk.U32(physics);
    // Four zero words that keep the gravity values at their place in the entry.
    for (int i = 0; i < 4; ++i)
        chunk.U32(0);
    chunk.F32(static_cast<float>(gravityX));
    chunk.F32(static_cast<float>(gravityY));
    chunk.F32(static_cast<float>(pixelsToMetres));

    using Writer = bool (*)(CPackContext&, CPackChunk&, CPackObject&, SPackGeneral&);
    // Fits a plain writer to ItemWriter by supplying the shared arguments and dropping the index.
    // The inner lambda copies `write` but refers to the others, which is enough because it is used
    // only during this call.
    const auto each = [&](Writer write) -> ItemWriter {
        return [&ctx, &chunk, &general, write](CPackObject& item, size_t) { return write(ctx, chunk, item, general); };
    };
    // Instances need a wrapper of their own, since the name of their creation code is made from
    // the room's name and their index in the list.
    const ItemWriter instance = [&](CPackObject& item, size_t index) {
        return WriteInstance(ctx, chunk, item, general, Code_InstanceUnitName(name, index));
    };
    // Each list runs only if the one before it succeeded, so the first error ends the room.
    // Instance and tile ids are handed out during these calls.
    return WriteList(ctx, chunk, room, "backgrounds", kRoomSlots, backgroundSlot, each(WriteRoomBackground)) &&
           WriteList(ctx, chunk, room, "views", kRoomSlots, viewSlot, each(WriteView)) &&
           WriteList(ctx, chunk, room, "instances", SIZE_MAX, instanceSlot, instance) &&
           WriteList(ctx, chunk, room, "tiles", SIZE_MAX, tileSlot, each(WriteTile));
}

}  // namespace

// Finds the smallest scale among the rooms whose physics is enabled, together with the name of its
// room. Rooms at 0.1, 0.02 and 0.05 give 0.02 and the second room. If no room qualifies, the
// result is a default SPackPhysicsScale.
SPackPhysicsScale Pack_PhysicsScale(json_object* rooms)
{
    // Read before the rooms are checked: a value the rooms' check refuses is passed over here.
    SPackPhysicsScale smallest;
    // Lets the first usable room replace the starting value whatever that is; only later rooms are
    // compared with it.
    bool any = false;
    const size_t count = json_object_is_type(rooms, json_type_array) ? json_object_array_length(rooms) : 0;
    for (size_t i = 0; i < count; ++i) {
        json_object* room = json_object_array_get_idx(rooms, i);
        json_object* physics = nullptr;
        json_object* enabled = nullptr;
        // Each level is tested before it is opened, as nothing has checked the types yet. A
        // missing "enabled" counts as off, the same default as in WriteRoom.
        if (!json_object_is_type(room, json_type_object) || !json_object_object_get_ex(room, "physics", &physics) ||
            !json_object_is_type(physics, json_type_object) ||
            !json_object_object_get_ex(physics, "enabled", &enabled) || !json_object_is_type(enabled, json_type_boolean) ||
            !json_object_get_boolean(enabled))
            continue;
        double scale = kPackDefaultPixelsToMetres;
        json_object* given = nullptr;
        if (json_object_object_get_ex(physics, "pixels_to_metres", &given)) {
            // A missing key means the default scale, but a key of the wrong type, null included,
            // rules the room out.
            if (!json_object_is_type(given, json_type_double) && !json_object_is_type(given, json_type_int))
                continue;
            scale = json_object_get_double(given);
        }
        json_object* name = nullptr;
        // Written as !(scale > 0) so that NaN is refused as well. The >= keeps the earlier room
        // when two share the smallest scale.
        if (!(scale > 0) || !std::isfinite(scale) || (any && scale >= smallest.metresPerPixel))
            continue;
        any = true;
        smallest.metresPerPixel = scale;
        // A room without a usable name is identified by its place in the list instead.
        smallest.room = json_object_object_get_ex(room, "name", &name) && json_object_is_type(name, json_type_string)
                            ? json_object_get_string(name)
                            : Pack_ElementKey("rooms", i);
    }
    return smallest;
}

// Writes the rooms in their given order, and that order matters: the first room may set the
// window's size, and ids run on from one room to the next. Afterwards `general` holds the room
// count and the last ids given out.
bool Pack_WriteRooms(CPackContext& ctx, json_object* rooms, SPackGeneral& general)
{
    CPackChunk& chunk = ctx.Chunk("ROOM");
    const size_t count = rooms != nullptr ? json_object_array_length(rooms) : 0;
    general.roomCount = static_cast<uint32_t>(count);
    // Both counters hold the last id used, not the next one free, so with no instances or tiles
    // they stay at these starting values.
    general.lastInstanceId = kFirstInstanceId;
    general.lastTileId = kFirstTileId;
    const uint32_t first = chunk.BeginList(static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
        CPackObject room(ctx, json_object_array_get_idx(rooms, i), Pack_ElementKey("rooms", i));
        chunk.SetListEntry(first, static_cast<uint32_t>(i));
        if (!room.Valid() || !WriteRoom(ctx, chunk, room, general, i == 0))
            return false;
    }
    return true;
}

}  // namespace packgame
