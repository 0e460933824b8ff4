// The motion-planning grid builtins: thin handlers over the grid operations. An id that names no
// grid does nothing (mp_grid_get_cell answers -1, mp_grid_path 0).
#include "Code/Code_Error.h"
#include "Function/Function_Game.h"
#include "Motion/Motion_Grid.h"
#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Path/Path_Main.h"
#include "Run/Run_Commands.h"
#include "Run/Run_CommandsTarget.h"

namespace {

// (id, h, v), rounded, handed to a cell operation.
template <typename Cell> void CellCall(int32_t argc, ScriptValue* args, Cell cell)
{
    double a[3];
    // The operation runs only when there are exactly three numbers. Ties round to even, so the
    // cell (2.5, 3.5) becomes (2, 4).
    if (Function_NumberArgs(argc, args, 3, a))
        cell(Game_Round(a[0]), Game_Round(a[1]), Game_Round(a[2]));
}

// (id, x1, y1, x2, y2), rounded, handed to a rectangle operation.
template <typename Rect> void RectangleCall(int32_t argc, ScriptValue* args, Rect rect)
{
    double a[5];
    // The corners are passed on in the order given, without sorting them here.
    if (Function_NumberArgs(argc, args, 5, a))
        rect(Game_Round(a[0]), Game_Round(a[1]), Game_Round(a[2]), Game_Round(a[3]), Game_Round(a[4]));
}

}  // namespace

void F_MpGridCreate(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    double a[6];
    if (!Function_NumberArgs(argc, args, 6, a))
        return;
    const int32_t id = MotionGrid_Create(Game_Round(a[0]), Game_Round(a[1]), Game_Round(a[2]), Game_Round(a[3]),
                                         Game_Round(a[4]), Game_Round(a[5]));
    // A negative id means that no grid was made. The code does not return after the report, so the
    // script receives that negative id as its answer.
    if (id < 0)
        Error_ShowAction("mp_grid_create: cell counts and cell sizes must be positive and the grid not too large",
                         false);
    Function_SetReal(result, id);
}

void F_MpGridDestroy(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    double a[1];
    if (Function_NumberArgs(argc, args, 1, a))
        MotionGrid_Destroy(Game_Round(a[0]));
}

void F_MpGridClearAll(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    double a[1];
    if (Function_NumberArgs(argc, args, 1, a))
        MotionGrid_ClearAll(Game_Round(a[0]));
}

void F_MpGridClearCell(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CellCall(argc, args, MotionGrid_ClearCell);
}

void F_MpGridClearRectangle(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    RectangleCall(argc, args, MotionGrid_ClearRectangle);
}

void F_MpGridAddCell(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CellCall(argc, args, MotionGrid_AddCell);
}

void F_MpGridGetCell(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    // The result is written inside the callback, so a wrong count or type leaves it untouched.
    CellCall(argc, args,
             [&](int32_t id, int32_t h, int32_t v) { Function_SetReal(result, MotionGrid_GetCell(id, h, v)); });
}

void F_MpGridAddRectangle(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    RectangleCall(argc, args, MotionGrid_AddRectangle);
}

void F_MpGridAddInstances(ScriptValue*, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args)
{
    double a[3];
    if (!Function_NumberArgs(argc, args, 3, a))
        return;
    // The target is read before the id because it decides how the id is converted: 1.7 names grid
    // 2 with target -1, but grid 1 with object 5.
    const int32_t target = Game_Round(a[1]);
    // The id is truncated, except with self and other where it is rounded.
    const int32_t id = target == TARGET_SELF || target == TARGET_OTHER ? Game_Round(a[0]) : Game_Trunc(a[0]);
    const bool precise = Game_Flag(a[2]);
    // The grid is looked up once before the instances are walked, so an unknown id ends the call
    // without visiting any of them.
    if (MotionGrid_Get(id) == nullptr)
        return;
    const auto add = [&](CGameInstance* instance) { MotionGrid_AddInstances(id, instance, precise); };
    // A target that fits none of the branches below, such as noone (-4), adds nothing.
    if (target == TARGET_SELF || target == TARGET_OTHER) {
        // Self or other is added without a liveness test; an absent one is skipped.
        if (CGameInstance* chosen = target == TARGET_SELF ? self : other)
            add(chosen);
    } else if (target == TARGET_ALL) {
        // Every instance of the active list, live or not.
        if (CRoomInstances* room = Instance_CurrentRoom()) {
            // The next link is read after add returns, so adding an instance must not unlink it
            // from the active list.
            for (CGameInstance* at = room->active.first; at != nullptr; at = at->next)
                add(at);
        }
    } else if (target >= 0) {
        // The callback answers false so that no instance counts as the one found and the search
        // goes on, adding each match. This covers both an object index and a single instance id.
        Run_FindInTarget(target, [&](CGameInstance* instance) {
            add(instance);
            return false;
        });
    }
}

void F_MpGridPath(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    double a[7];
    if (!Function_NumberArgs(argc, args, 7, a))
        return;
    const int32_t path = Game_Round(a[1]);
    // The path is the destination, so it has to exist before the planner runs. When it does not,
    // the result stays as it was; an unknown grid id is not tested here and goes on to
    // MotionGrid_Path.
    if (!Path_Exists(path)) {
        Error_ShowAction("Trying to assign to a non-existing path.", false);
        return;
    }
    // The script gives the grid first and the path second. The four coordinates are rounded to
    // whole numbers, so fractions of a pixel do not reach the planner.
    Function_SetReal(result, MotionGrid_Path(Game_Round(a[0]), path, Game_Round(a[2]), Game_Round(a[3]),
                                             Game_Round(a[4]), Game_Round(a[5]), Game_Flag(a[6])));
}

void F_MpGridDraw(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    double a[1];
    if (Function_NumberArgs(argc, args, 1, a))
        MotionGrid_Draw(Game_Round(a[0]));
}

void F_MpGridToDsGrid(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    double a[2];
    // The motion grid's id comes first and the ds_grid's id second; neither is checked before the
    // call.
    if (Function_NumberArgs(argc, args, 2, a))
        MotionGrid_ToDsGrid(Game_Round(a[0]), Game_Round(a[1]));
}
