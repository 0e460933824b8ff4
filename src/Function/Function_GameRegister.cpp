// Registration of the "Game.." family in its fixed order, each builtin with its argument count.
// The motion, planning, collision, activation, saved-game, transition and geometry builtins take
// their places in this order as they are built.
#include "Code/Code_Function.h"
#include "Function/Function_Game.h"
#include "Services/DataWorld.h"

namespace {

struct GameBuiltin {
    const char* name;
    BuiltinHandler handler;
    int32_t argCount;
};

constexpr GameBuiltin kGameBuiltins[] = {
    // Instances.
    {"instance_find", F_InstanceFind, 2},
    {"instance_exists", F_InstanceExists, 1},
    {"instance_number", F_InstanceNumber, 1},
    {"instance_position", F_InstancePosition, 3},
    {"instance_nearest", F_InstanceNearest, 3},
    {"instance_furthest", F_InstanceFurthest, 3},
    {"instance_place", F_InstancePlace, 3},
    {"instance_create", F_InstanceCreate, 3},
    {"instance_change", F_InstanceChange, 2},
    {"instance_destroy", F_InstanceDestroy, 0},
    {"instance_sprite", F_InstanceSprite, 1},
    {"position_destroy", F_PositionDestroy, 2},
    {"position_change", F_PositionChange, 4},
    // Rooms and the game.
    {"room_goto", F_RoomGoto, 1},
    {"room_goto_previous", F_RoomGotoPrevious, 0},
    {"room_goto_next", F_RoomGotoNext, 0},
    {"room_previous", F_RoomPrevious, 1},
    {"room_next", F_RoomNext, 1},
    {"room_restart", F_RoomRestart, 0},
    {"game_end", F_GameEnd, 0},
    {"game_restart", F_GameRestart, 0},
    {"sleep", F_Sleep, 1},
};

}  // namespace

void InitGameFunctions()
{
    for (const GameBuiltin& builtin : kGameBuiltins)
        Code_Function_Add(builtin.name, builtin.handler, builtin.argCount);
}
