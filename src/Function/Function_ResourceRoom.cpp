// Room builtins of the "Resource..": they change a room's template (what the room is built from
// when it starts), never the room that is running. Setters do nothing for an index that names no
// room.
#include <cmath>

#include "Code/Code_Error.h"
#include "Function/Function_Resource.h"
#include "Function/Function_ResourceArgs.h"
#include "Room/Room_Main.h"
#include "Graphics/Graphics_Interface.h"

namespace {

CGameRoom* RoomArg(const ScriptValue* args)
{
    return Room_Get(Resource_Int(args, 0));
}

}  // namespace

FUNCTION_BUILTIN(F_RoomExists)
{
    Function_SetReal(result, Room_Exists(Resource_Int(args, 0)) ? 1 : 0);
}
FUNCTION_BUILTIN(F_RoomName)
{
    Resource_SetName(result, Room_GetName(Resource_Int(args, 0)));
}
FUNCTION_BUILTIN(F_RoomSetWidth)
{
    const int32_t width = Resource_Int(args, 1);
    Resource_Modify(RoomArg(args), [width](CGameRoom& r) { r.width = width; });
}
FUNCTION_BUILTIN(F_RoomSetHeight)
{
    const int32_t height = Resource_Int(args, 1);
    Resource_Modify(RoomArg(args), [height](CGameRoom& r) { r.height = height; });
}
FUNCTION_BUILTIN(F_RoomSetCaption)
{
    const char* text = Resource_Text(args, 1);
    Resource_Modify(RoomArg(args), [text](CGameRoom& r) { r.SetCaption(text); });
}
FUNCTION_BUILTIN(F_RoomSetPersistent)
{
    const bool on = Resource_Flag(args, 1);
    Resource_Modify(RoomArg(args), [on](CGameRoom& r) { r.persistent = on ? 1 : 0; });
}
FUNCTION_BUILTIN(F_RoomSetCode)
{
    const char* text = Resource_Text(args, 1);
    Resource_Modify(RoomArg(args), [text](CGameRoom& r) {
        r.creationText = text;
        r.hasCreationText = true;
    });
}
FUNCTION_BUILTIN(F_RoomSetBackgroundColor)
{
    const uint32_t colour = static_cast<uint32_t>(Resource_Int(args, 1));
    const bool show = Resource_Flag(args, 2);
    Resource_Modify(RoomArg(args), [=](CGameRoom& r) {
        r.colour = colour;
        r.showColour = show ? 1 : 0;
    });
}

// room_set_background(r, n, visible, foreground, back, x, y, htiled, vtiled, hspeed, vspeed, alpha).
FUNCTION_BUILTIN(F_RoomSetBackground)
{
    CGameRoom* room = RoomArg(args);
    RoomBackground* slot = room != nullptr ? room->GetBackground(Resource_Int(args, 1)) : nullptr;
    if (slot == nullptr)
        return;
    slot->visible = Resource_Flag(args, 2) ? 1 : 0;
    slot->foreground = Resource_Flag(args, 3) ? 1 : 0;
    slot->index = Resource_Int(args, 4);
    slot->x = Function_Float(args, 5);
    slot->y = Function_Float(args, 6);
    slot->tileHorizontally = Resource_Flag(args, 7) ? 1 : 0;
    slot->tileVertically = Resource_Flag(args, 8) ? 1 : 0;
    slot->hspeed = Function_Float(args, 9);
    slot->vspeed = Function_Float(args, 10);
    slot->xscale = 1;
    slot->yscale = 1;
    slot->alpha = Function_Float(args, 11);
}

// room_set_view(r, n, visible, xview, yview, wview, hview, xport, yport, wport, hport, hborder,
// vborder, hspeed, vspeed, object).
FUNCTION_BUILTIN(F_RoomSetView)
{
    CGameRoom* room = RoomArg(args);
    RoomView* view = room != nullptr ? room->GetView(Resource_Int(args, 1)) : nullptr;
    if (view == nullptr)
        return;
    view->visible = Resource_Flag(args, 2) ? 1 : 0;
    int32_t* fields[] = {&view->viewX,   &view->viewY,  &view->viewWidth, &view->viewHeight, &view->portX,
                         &view->portY,   &view->portWidth, &view->portHeight, &view->hborder, &view->vborder,
                         &view->hspeed,  &view->vspeed, &view->object};
    for (int32_t i = 0; i < static_cast<int32_t>(sizeof fields / sizeof fields[0]); ++i)
        *fields[i] = Resource_Int(args, 3 + i);
}
FUNCTION_BUILTIN(F_RoomSetViewEnabled)
{
    const bool on = Resource_Flag(args, 1);
    Resource_Modify(RoomArg(args), [on](CGameRoom& r) { r.viewsEnabled = on ? 1 : 0; });
}
FUNCTION_BUILTIN(F_RoomAdd)
{
    Function_SetReal(result, Room_Add());
}
FUNCTION_BUILTIN(F_RoomDuplicate)
{
    if (!Room_Exists(Resource_Int(args, 0))) {
        Error_ShowAction("Trying to duplicate non-existing room.", false);
        Function_SetReal(result, -1);
        return;
    }
    Function_SetReal(result, Room_Duplicate(Resource_Int(args, 0)));
}
FUNCTION_BUILTIN(F_RoomAssign)
{
    if (!Room_Assign(Resource_Int(args, 0), Resource_Int(args, 1)))
        Error_ShowAction("Error assigning a room.", false);
}

// room_instance_add(r, x, y, object): the new instance id, -1 for an invalid room.
FUNCTION_BUILTIN(F_RoomInstanceAdd)
{
    Function_SetReal(result, -1);
    CGameRoom* room = Room_Get(Resource_Trunc(args, 0));
    if (room == nullptr)
        return;
    const float x = std::trunc(Function_Float(args, 1));
    const float y = std::trunc(Function_Float(args, 2));
    Function_SetReal(result, room->AddInstanceEntry(x, y, Resource_Trunc(args, 3)));
}
// Nothing changes: the instances a room starts with stay as they are.
FUNCTION_BUILTIN(F_RoomInstanceClear) {}

// room_tile_add(r, back, left, top, width, height, x, y, depth): the new tile id, -1 for an
// invalid room or background.
FUNCTION_BUILTIN(F_RoomTileAdd)
{
    Function_SetReal(result, -1);
    CGameRoom* room = RoomArg(args);
    if (room == nullptr)
        return;
    const int32_t background = Resource_Int(args, 1);
    if (!Background_Exists(background)) {
        Error_ShowAction("Background does not exist.", false);
        return;
    }
    Function_SetReal(result, room->AddTileEntry(background, Resource_Int(args, 2), Resource_Int(args, 3),
                                                Resource_Int(args, 4), Resource_Int(args, 5), Function_Float(args, 6),
                                                Function_Float(args, 7), Resource_Int(args, 8), 1, 1, 0xFFFFFFFF));
}

// room_tile_add_ext(r, back, left, top, width, height, x, y, depth, xscale, yscale, alpha): the new
// tile's position in the room's tile array; -1 (never a position) for an invalid room or
// background.
FUNCTION_BUILTIN(F_RoomTileAddExt)
{
    Function_SetReal(result, -1);
    CGameRoom* room = RoomArg(args);
    if (room == nullptr)
        return;
    RoomTile tile;
    tile.background = Resource_Int(args, 1);
    if (!Background_Exists(tile.background)) {
        Error_ShowAction("Background does not exist.", false);
        return;
    }
    tile.left = Resource_Int(args, 2);
    tile.top = Resource_Int(args, 3);
    tile.width = Resource_Int(args, 4);
    tile.height = Resource_Int(args, 5);
    tile.x = Function_Float(args, 6);
    tile.y = Function_Float(args, 7);
    tile.depth = Function_Float(args, 8);
    tile.xscale = Function_Float(args, 9);
    tile.yscale = Function_Float(args, 10);
    tile.blend = -1;
    tile.alpha = Function_Float(args, 11);
    tile.visible = 1;
    if (room->AddTile(tile) != nullptr)
        Function_SetReal(result, room->TileCount() - 1);
}
FUNCTION_BUILTIN(F_RoomTileClear)
{
    Resource_Modify(RoomArg(args), [](CGameRoom& r) { r.ClearTiles(); });
}
