// The builtins of the "Game.." family built so far: finding, counting, creating, changing and
// destroying instances, and the room and game requests. Registered by InitGameFunctions
// (Function_GameRegister.cpp).
//
// Object targets: -1 self, -2 other, -3 all, -4 noone (the answer when nothing is found), an
// object index (its children's instances included) or an instance id (100000 and above). A live
// instance is neither marked for deletion nor deactivated.
#pragma once

#include <cstdint>

#include "Function/Function_Args.h"

constexpr int32_t TARGET_SELF = -1;
constexpr int32_t TARGET_OTHER = -2;
constexpr int32_t TARGET_NOONE = -4;
constexpr int32_t FIRST_INSTANCE_ID = 100000;

// Argument i (from 0) truncated toward zero when it is a number; otherwise the argument getters'
// type report and false, so that the handler acts on nothing.
bool Function_TruncArg(const ScriptValue* args, int32_t i, int32_t* out);
// Argument i as a flag: true when, in single precision, it is at least 0.5.
bool Function_FlagArg(const ScriptValue* args, int32_t i, bool* out);
// True when the instance is present, not marked for deletion and not deactivated.
bool Function_IsLive(const CGameInstance* instance);

// Queries: instance_find(obj, n), instance_exists(obj), instance_number(obj), instance_position(x, y, obj),
// instance_nearest(x, y, obj), instance_furthest(x, y, obj), instance_place(x, y, obj).
FUNCTION_BUILTIN(F_InstanceFind);
FUNCTION_BUILTIN(F_InstanceExists);
FUNCTION_BUILTIN(F_InstanceNumber);
FUNCTION_BUILTIN(F_InstancePosition);
FUNCTION_BUILTIN(F_InstanceNearest);
FUNCTION_BUILTIN(F_InstanceFurthest);
FUNCTION_BUILTIN(F_InstancePlace);

// Changes: instance_create(x, y, obj) (the new id, -1 on failure), instance_change(obj, perf),
// instance_destroy(), instance_sprite(sprite), position_destroy(x, y), position_change(x, y, obj,
// perf).
FUNCTION_BUILTIN(F_InstanceCreate);
FUNCTION_BUILTIN(F_InstanceChange);
FUNCTION_BUILTIN(F_InstanceDestroy);
FUNCTION_BUILTIN(F_InstanceSprite);
FUNCTION_BUILTIN(F_PositionDestroy);
FUNCTION_BUILTIN(F_PositionChange);

// Room and game requests, acted on at the end of the pass: room_goto(room), room_goto_previous(),
// room_goto_next(), room_restart(), game_end(), game_restart(); and the room order queries
// room_previous(room), room_next(room) (-1 when there is none).
FUNCTION_BUILTIN(F_RoomGoto);
FUNCTION_BUILTIN(F_RoomGotoPrevious);
FUNCTION_BUILTIN(F_RoomGotoNext);
FUNCTION_BUILTIN(F_RoomPrevious);
FUNCTION_BUILTIN(F_RoomNext);
FUNCTION_BUILTIN(F_RoomRestart);
FUNCTION_BUILTIN(F_GameEnd);
FUNCTION_BUILTIN(F_GameRestart);

// sleep(milliseconds): waits at most 3 seconds; 0, less or not a number returns at once.
FUNCTION_BUILTIN(F_Sleep);
