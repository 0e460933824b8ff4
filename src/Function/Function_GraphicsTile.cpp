// Tile builtins: the tiles of the current room, by id or by depth layer. A tile that names no
// background is skipped by the room's drawer, so tile_set_background stores any index.
#include "Code/Code_Error.h"
#include "Function/Function_GraphicsArgs.h"
#include "Function/Function_GraphicsMedia.h"
#include "Room/Room_Main.h"
#include "Run/Run_State.h"
#include "Graphics/Graphics_Interface.h"

#include <cmath>
#include <vector>

namespace {

// The tile args[0] names in the current room; nullptr after "Tile does not exist.". The id is
// read as a real, not a float: ids run past 2^24, where floats no longer hold every integer.
RoomTile* TileArg(const ScriptValue* args)
{
    // With no current room the lookup is skipped and the tile stays null, so a missing room and an
    // unknown id end in the same error.
    CGameRoom* room = Run_CurrentRoom();
    RoomTile* tile = room != nullptr ? room->FindTile(Graphic_Int(args, 0)) : nullptr;
    if (tile == nullptr)
        Error_ShowAction("Tile does not exist.", false);
    // Callers get null only after the error has been raised, so they just stop and add no message
    // of their own.
    return tile;
}

// Shared body of the tile_get builtins: `field` picks one member and the value is widened to a
// double. When the tile is missing, `result` is not written at all and keeps what it held before
// the call.
template <typename Field> void GetField(ScriptValue* result, const ScriptValue* args, Field field)
{
    if (const RoomTile* tile = TileArg(args))
        Function_SetReal(result, static_cast<double>(field(*tile)));
}

// Shared body of the tile_set builtins. The change is written straight through the pointer
// FindTile gave, and it is not run when the tile is missing. The setters convert their other
// arguments before calling this, so those are read even when the id turns out to be unknown.
template <typename Change> void Modify(const ScriptValue* args, Change change)
{
    if (RoomTile* tile = TileArg(args))
        change(*tile);
}

// Runs a layer operation on the current room, when there is one.
template <typename Operation> void OnRoom(Operation operation)
{
    // Unlike TileArg, this raises no error without a room: the operation just does not run. A
    // builtin that must answer something therefore has to set its result before calling it.
    if (CGameRoom* room = Run_CurrentRoom())
        operation(*room);
}

// A tile's id, -1 for none.
double TileIdOf(const RoomTile* tile)
{
    // Accepts the null of a failed lookup, so callers can pass the result of a find or add call
    // straight in.
    return tile != nullptr ? tile->id : -1;
}

// The id of the tile at an index of the current room, -1 when none.
double TileIdAt(int32_t index)
{
    // Only the missing room is handled here. F_TileGetId has already ruled out negative indexes
    // and those beyond 32 bits; the upper bound against the tile count is left to GetTile.
    CGameRoom* room = Run_CurrentRoom();
    return TileIdOf(room != nullptr ? room->GetTile(index) : nullptr);
}

// The ids of the room's tiles that `match`, as an array (one element 0 when none matches).
template <typename Match> void ReturnIds(ScriptValue* result, const CGameRoom& room, Match match)
{
    std::vector<double> ids;
    // The ids keep the order of room.tiles.
    for (const RoomTile& tile : room.tiles) {
        if (match(tile))
            ids.push_back(tile.id);
    }
    // With this filler, data() points at a real element and the count passed below is at least 1.
    if (ids.empty())
        ids.push_back(0);
    Graphic_ReturnRealArray(result, ids.data(), static_cast<int32_t>(ids.size()));
}

}  // namespace

FUNCTION_BUILTIN(F_TileGetX)
{
    GetField(result, args, [](const RoomTile& t) { return t.x; });
}
FUNCTION_BUILTIN(F_TileGetY)
{
    GetField(result, args, [](const RoomTile& t) { return t.y; });
}
FUNCTION_BUILTIN(F_TileGetLeft)
{
    GetField(result, args, [](const RoomTile& t) { return t.left; });
}
FUNCTION_BUILTIN(F_TileGetTop)
{
    GetField(result, args, [](const RoomTile& t) { return t.top; });
}
FUNCTION_BUILTIN(F_TileGetWidth)
{
    GetField(result, args, [](const RoomTile& t) { return t.width; });
}
FUNCTION_BUILTIN(F_TileGetHeight)
{
    GetField(result, args, [](const RoomTile& t) { return t.height; });
}
// A depth set through tile_set_depth has passed through a float, so 0.1 reads back as about
// 0.100000001.
FUNCTION_BUILTIN(F_TileGetDepth)
{
    GetField(result, args, [](const RoomTile& t) { return t.depth; });
}
FUNCTION_BUILTIN(F_TileGetVisible)
{
    GetField(result, args, [](const RoomTile& t) { return t.visible; });
}
FUNCTION_BUILTIN(F_TileGetXscale)
{
    GetField(result, args, [](const RoomTile& t) { return t.xscale; });
}
FUNCTION_BUILTIN(F_TileGetYscale)
{
    GetField(result, args, [](const RoomTile& t) { return t.yscale; });
}
FUNCTION_BUILTIN(F_TileGetBlend)
{
    GetField(result, args, [](const RoomTile& t) { return t.blend; });
}
FUNCTION_BUILTIN(F_TileGetAlpha)
{
    GetField(result, args, [](const RoomTile& t) { return t.alpha; });
}
FUNCTION_BUILTIN(F_TileGetBackground)
{
    GetField(result, args, [](const RoomTile& t) { return t.background; });
}
FUNCTION_BUILTIN(F_TileSetVisible)
{
    // Stored as exactly 1 or 0, so tile_get_visible gives back a plain 1 or 0 after this call.
    const bool on = Graphic_Flag(args, 1);
    Modify(args, [on](RoomTile& t) { t.visible = on ? 1 : 0; });
}
FUNCTION_BUILTIN(F_TileSetBackground)
{
    // No existence check here, unlike F_TileAdd, which refuses a background that does not exist.
    const int32_t background = Graphic_Int(args, 1);
    Modify(args, [background](RoomTile& t) { t.background = background; });
}
FUNCTION_BUILTIN(F_TileSetRegion)
{
    // The region is whole numbers, while positions, scales and depths are floats; F_TileAdd reads
    // its arguments with the same split. The four values are stored as read, without comparing
    // them to the size of the background.
    const int32_t left = Graphic_Int(args, 1), top = Graphic_Int(args, 2);
    const int32_t width = Graphic_Int(args, 3), height = Graphic_Int(args, 4);
    Modify(args, [=](RoomTile& t) {
        t.left = left;
        t.top = top;
        t.width = width;
        t.height = height;
    });
}
FUNCTION_BUILTIN(F_TileSetPosition)
{
    // Floats, so a tile can stand at a fractional position such as 10.5.
    const float x = Graphic_Float(args, 1), y = Graphic_Float(args, 2);
    Modify(args, [=](RoomTile& t) {
        t.x = x;
        t.y = y;
    });
}
FUNCTION_BUILTIN(F_TileSetDepth)
{
    // Read with Graphic_Float like the depth in F_TileGetIdsAtDepth. That search compares for
    // exact equality, so both sides must lose precision in the same way: 0.1 set here is found by
    // 0.1 there.
    const float depth = Graphic_Float(args, 1);
    Modify(args, [depth](RoomTile& t) { t.depth = depth; });
}
FUNCTION_BUILTIN(F_TileSetScale)
{
    const float xscale = Graphic_Float(args, 1), yscale = Graphic_Float(args, 2);
    Modify(args, [=](RoomTile& t) {
        t.xscale = xscale;
        t.yscale = yscale;
    });
}
FUNCTION_BUILTIN(F_TileSetBlend)
{
    const int32_t colour = Graphic_Int(args, 1);
    Modify(args, [colour](RoomTile& t) { t.blend = colour; });
}
FUNCTION_BUILTIN(F_TileSetAlpha)
{
    // Stored as given; no clamping to 0..1 happens here.
    const float alpha = Graphic_Float(args, 1);
    Modify(args, [alpha](RoomTile& t) { t.alpha = alpha; });
}

FUNCTION_BUILTIN(F_TileGetCount)
{
    // Without a room the count is 0 rather than an error.
    CGameRoom* room = Run_CurrentRoom();
    Function_SetReal(result, room != nullptr ? room->TileCount() : 0);
}
FUNCTION_BUILTIN(F_TileGetId)
{
    // Checked before args[0] is read as a number. On failure the error is raised and `result`
    // stays unwritten, whereas a valid number that names no tile answers -1.
    if (argc != 1 || !Function_IsNumber(&args[0])) {
        Error_ShowAction("Incorrect argument type", false);
        return;
    }
    // Cuts toward zero: 2.9 becomes 2, and -0.5 becomes negative zero, which passes the test below
    // and reads index 0. -1 stays negative and answers -1.
    const double index = std::trunc(Function_Real(args, 0));
    // The range is tested while the index is still a double, because casting a value outside
    // int32_t is undefined. NaN fails the comparisons and so answers -1 as well.
    Function_SetReal(result, index >= 0 && index <= 2147483647.0 ? TileIdAt(static_cast<int32_t>(index)) : -1);
}
FUNCTION_BUILTIN(F_TileGetIds)
{
    // A missing room or one without tiles leaves before the argument count is looked at: no error
    // appears and no array is returned.
    CGameRoom* room = Run_CurrentRoom();
    if (room == nullptr || room->TileCount() == 0)
        return;
    if (argc != 0) {
        Error_ShowAction("Incorrect argument count", false);
        return;
    }
    ReturnIds(result, *room, [](const RoomTile&) { return true; });
}
FUNCTION_BUILTIN(F_TileGetIdsAtDepth)
{
    // As in F_TileGetIds, an empty room returns silently before the arguments are checked. An
    // array holding just 0 therefore means that the room has tiles but none at this depth.
    CGameRoom* room = Run_CurrentRoom();
    if (room == nullptr || room->TileCount() == 0)
        return;
    if (argc != 1 || !Function_IsNumber(&args[0])) {
        Error_ShowAction("Incorrect arguments", false);
        return;
    }
    const float depth = Graphic_Float(args, 0);
    // Exact equality: asking for depth 10 does not return a tile at 10.5.
    ReturnIds(result, *room, [depth](const RoomTile& t) { return t.depth == depth; });
}

// tile_add(back, left, top, w, h, x, y, depth): the new tile's id, or -1.
FUNCTION_BUILTIN(F_TileAdd)
{
    // Set first so that both early returns below answer -1; the real id replaces it only at the
    // end.
    Function_SetReal(result, -1);
    RoomTile tile;
    // The tile is filled in locally and handed over complete, so the room never holds a half-set
    // one. Fields not assigned here, such as scale and blend, keep what RoomTile starts with.
    tile.background = Graphic_Int(args, 0);
    // Tested before the room, so an unknown background is reported even when there is no current
    // room, while a missing room alone just answers -1.
    if (!Background_Exists(tile.background)) {
        Error_ShowAction("Background does not exist.", false);
        return;
    }
    CGameRoom* room = Run_CurrentRoom();
    if (room == nullptr)
        return;
    tile.left = Graphic_Int(args, 1);
    tile.top = Graphic_Int(args, 2);
    tile.width = Graphic_Int(args, 3);
    tile.height = Graphic_Int(args, 4);
    tile.x = Graphic_Float(args, 5);
    tile.y = Graphic_Float(args, 6);
    tile.depth = Graphic_Float(args, 7);
    // A null from AddTile becomes -1 here.
    Function_SetReal(result, TileIdOf(room->AddTile(tile)));
}
FUNCTION_BUILTIN(F_TileFind)
{
    // The answer when there is no room, since OnRoom then skips the lambda.
    Function_SetReal(result, -1);
    const int32_t x = Graphic_Int(args, 0), y = Graphic_Int(args, 1);
    const bool foreground = Graphic_Flag(args, 2);
    // The lambda runs before OnRoom returns, so capturing the locals by reference is enough.
    OnRoom([&](CGameRoom& room) { Function_SetReal(result, TileIdOf(room.FindTileAt(x, y, foreground))); });
}
FUNCTION_BUILTIN(F_TileExists)
{
    // Asks FindTile directly instead of TileArg, because a missing tile is a normal answer here
    // and must not raise the error.
    CGameRoom* room = Run_CurrentRoom();
    Function_SetReal(result, room != nullptr && room->FindTile(Graphic_Int(args, 0)) != nullptr ? 1 : 0);
}
FUNCTION_BUILTIN(F_TileDelete)
{
    // A tile was found, so a current room exists, and the second Run_CurrentRoom() can be
    // dereferenced without another null test.
    if (const RoomTile* tile = TileArg(args))
        Run_CurrentRoom()->DeleteTile(tile->id);
}
FUNCTION_BUILTIN(F_TileDeleteAt)
{
    // Whole coordinates here, whereas the layer variant F_TileLayerDeleteAt takes floats and picks
    // by depth instead of the foreground flag.
    const int32_t x = Graphic_Int(args, 0), y = Graphic_Int(args, 1);
    const bool foreground = Graphic_Flag(args, 2);
    OnRoom([=](CGameRoom& room) { room.DeleteTilesAt(x, y, foreground); });
}
FUNCTION_BUILTIN(F_TileLayerHide)
{
    // The layer builtins name a layer only by its depth. They have no tile id to check, so unlike
    // the single-tile setters they never go through TileArg and its error.
    const float depth = Graphic_Float(args, 0);
    OnRoom([depth](CGameRoom& room) { room.HideTileLayer(depth); });
}
FUNCTION_BUILTIN(F_TileLayerShow)
{
    const float depth = Graphic_Float(args, 0);
    OnRoom([depth](CGameRoom& room) { room.ShowTileLayer(depth); });
}
FUNCTION_BUILTIN(F_TileLayerDelete)
{
    const float depth = Graphic_Float(args, 0);
    OnRoom([depth](CGameRoom& room) { room.DeleteTileLayer(depth); });
}
FUNCTION_BUILTIN(F_TileLayerShift)
{
    // `dx` and `dy` are offsets handed to the room, not a new position.
    const float depth = Graphic_Float(args, 0), dx = Graphic_Float(args, 1), dy = Graphic_Float(args, 2);
    OnRoom([=](CGameRoom& room) { room.ShiftTileLayer(depth, dx, dy); });
}
FUNCTION_BUILTIN(F_TileLayerFind)
{
    // Covers the missing room; a search that finds nothing gives -1 through TileIdOf.
    Function_SetReal(result, -1);
    const float depth = Graphic_Float(args, 0), x = Graphic_Float(args, 1), y = Graphic_Float(args, 2);
    OnRoom([&](CGameRoom& room) { Function_SetReal(result, TileIdOf(room.FindTileInLayer(depth, x, y))); });
}
FUNCTION_BUILTIN(F_TileLayerDeleteAt)
{
    const float depth = Graphic_Float(args, 0), x = Graphic_Float(args, 1), y = Graphic_Float(args, 2);
    OnRoom([=](CGameRoom& room) { room.DeleteTileLayerAt(depth, x, y); });
}
FUNCTION_BUILTIN(F_TileLayerDepth)
{
    // The first depth selects the layer and the second is the one it gets; the order matters.
    const float depth = Graphic_Float(args, 0), newDepth = Graphic_Float(args, 1);
    OnRoom([=](CGameRoom& room) { room.SetTileLayerDepth(depth, newDepth); });
}
