// The builtins of the "Game.." family: motion and path planning, collision and placement tests,
// finding, counting, creating, copying, changing, destroying, deactivating and activating
// instances, the room and game requests, transitions and the geometry tests. Registered by
// InitGameFunctions (Function_GameRegister.cpp).
//
// Object targets: -1 self, -2 other, -3 all, -4 noone (the answer when nothing is found), an
// object index (its children's instances included) or an instance id (100000 and above). A live
// instance is neither marked for deletion nor deactivated.
#pragma once

#include <cstdint>
#include <vector>

#include "Code/Code_Operator.h"
#include "Function/Function_Args.h"

constexpr int32_t TARGET_SELF = -1;
constexpr int32_t TARGET_OTHER = -2;
constexpr int32_t TARGET_NOONE = -4;
constexpr int32_t FIRST_INSTANCE_ID = 100000;

// The instance's id; noone for none.
double Function_IdOrNoone(const CGameInstance* instance);

// Argument i (from 0) truncated toward zero when it is a number; otherwise the argument getters'
// type report and false, so that the handler acts on nothing.
bool Function_TruncArg(const ScriptValue* args, int32_t i, int32_t* out);
// Argument i as a flag: true when, in single precision, it is at least 0.5.
bool Function_FlagArg(const ScriptValue* args, int32_t i, bool* out);
// True when the instance is present, not marked for deletion and not deactivated.
bool Function_IsLive(const CGameInstance* instance);
// True when the instance has a sprite or a mask, so that its bounding box is its extent.
bool Function_HasShape(const CGameInstance* instance);
// Exactly `count` arguments, every one a number, read into `out` as reals. Otherwise the count or
// type report and false: the handler then acts on nothing and leaves its result as it is.
bool Function_NumberArgs(int32_t argc, const ScriptValue* args, int32_t count, double* out);
// The argument conversions of the family: rounded (ties to even), truncated toward zero, a flag
// (at least 0.5 in single precision) and narrowed to single precision.
inline int32_t Game_Round(double x)
{
    return Code_RoundToInt32(x);
}
inline int32_t Game_Trunc(double x)
{
    return Code_TruncateToInt32(x);
}
inline bool Game_Flag(double x)
{
    return static_cast<float>(x) >= 0.5f;
}
inline float Game_Float(double x)
{
    return static_cast<float>(x);
}

// Motion: move_random(hsnap, vsnap), move_snap(hsnap, vsnap), move_towards_point(x, y, speed),
// move_contact(dir), move_contact_solid/all(dir, max), move_outside_solid/all(dir, max),
// move_bounce(adv) (also move_bounce_solid), move_bounce_all(adv), move_wrap(hor, vert, margin),
// motion_set(dir, speed), motion_add(dir, speed), distance_to_point(x, y), distance_to_object(obj),
// path_start(path, speed, endaction, absolute), path_end().
FUNCTION_BUILTIN(F_MoveRandom);
FUNCTION_BUILTIN(F_MoveSnap);
FUNCTION_BUILTIN(F_MoveTowardsPoint);
FUNCTION_BUILTIN(F_MoveContact);
FUNCTION_BUILTIN(F_MoveContactSolid);
FUNCTION_BUILTIN(F_MoveContactAll);
FUNCTION_BUILTIN(F_MoveOutsideSolid);
FUNCTION_BUILTIN(F_MoveOutsideAll);
FUNCTION_BUILTIN(F_MoveBounce);
FUNCTION_BUILTIN(F_MoveBounceAll);
FUNCTION_BUILTIN(F_MoveWrap);
FUNCTION_BUILTIN(F_MotionSet);
FUNCTION_BUILTIN(F_MotionAdd);
FUNCTION_BUILTIN(F_DistanceToPoint);
FUNCTION_BUILTIN(F_DistanceToObject);
FUNCTION_BUILTIN(F_PathStart);
FUNCTION_BUILTIN(F_PathEnd);
// The bodies of move_snap and motion_set for an instance (nothing for none), which compiled
// scripts call directly.
void Game_MoveSnap(CGameInstance* instance, float hsnap, float vsnap);
void Game_MotionSet(CGameInstance* instance, float direction, float speed);
// move_random's body for an instance (nothing for none or without a room): at most `tries` draws
// of a free place on the grid of hsnap x vsnap (0 or less: no grid).
void Game_MoveRandom(CGameInstance* instance, int32_t hsnap, int32_t vsnap, int32_t tries);
// path_start's and path_end's bodies for an instance (nothing for none).
void Game_PathStart(CGameInstance* instance, int32_t path, float speed, int32_t endAction, bool absolute);
void Game_PathEnd(CGameInstance* instance);
// The gap between two bounding boxes; 1000000 when the target is missing, is self, or is not live.
float Game_InstanceDistance(CGameInstance* target, CGameInstance* self);

// Step planners: mp_linear_step/path(_object), mp_potential_settings, mp_potential_step/path(_object).
FUNCTION_BUILTIN(F_MpLinearStep);
FUNCTION_BUILTIN(F_MpLinearPath);
FUNCTION_BUILTIN(F_MpLinearStepObject);
FUNCTION_BUILTIN(F_MpLinearPathObject);
FUNCTION_BUILTIN(F_MpPotentialSettings);
FUNCTION_BUILTIN(F_MpPotentialStep);
FUNCTION_BUILTIN(F_MpPotentialPath);
FUNCTION_BUILTIN(F_MpPotentialStepObject);
FUNCTION_BUILTIN(F_MpPotentialPathObject);

// Motion-planning grids: mp_grid_create .. mp_grid_to_ds_grid.
FUNCTION_BUILTIN(F_MpGridCreate);
FUNCTION_BUILTIN(F_MpGridDestroy);
FUNCTION_BUILTIN(F_MpGridClearAll);
FUNCTION_BUILTIN(F_MpGridClearCell);
FUNCTION_BUILTIN(F_MpGridClearRectangle);
FUNCTION_BUILTIN(F_MpGridAddCell);
FUNCTION_BUILTIN(F_MpGridGetCell);
FUNCTION_BUILTIN(F_MpGridAddRectangle);
FUNCTION_BUILTIN(F_MpGridAddInstances);
FUNCTION_BUILTIN(F_MpGridPath);
FUNCTION_BUILTIN(F_MpGridDraw);
FUNCTION_BUILTIN(F_MpGridToDsGrid);

// Placement and collision: place_free(x, y), place_empty(x, y), place_meeting(x, y, obj),
// place_snapped(hsnap, vsnap), collision_point/rectangle/circle/ellipse/line(..., obj, prec,
// notme), position_empty(x, y), position_meeting(x, y, obj).
FUNCTION_BUILTIN(F_PlaceFree);
FUNCTION_BUILTIN(F_PlaceEmpty);
FUNCTION_BUILTIN(F_PlaceMeeting);
FUNCTION_BUILTIN(F_PlaceSnapped);
FUNCTION_BUILTIN(F_CollisionPoint);
FUNCTION_BUILTIN(F_CollisionRectangle);
FUNCTION_BUILTIN(F_CollisionCircle);
FUNCTION_BUILTIN(F_CollisionEllipse);
FUNCTION_BUILTIN(F_CollisionLine);
FUNCTION_BUILTIN(F_PositionEmpty);
FUNCTION_BUILTIN(F_PositionMeeting);
// The body of place_free for an instance.
bool Game_PlaceFree(CGameInstance* instance, float x, float y);

// Geometry in single precision: point_in_rectangle/triangle/circle, rectangle_in_rectangle/
// triangle/circle (1 wholly inside, 2 partly, 0 apart).
FUNCTION_BUILTIN(F_PointInRectangle);
FUNCTION_BUILTIN(F_PointInTriangle);
FUNCTION_BUILTIN(F_PointInCircle);
FUNCTION_BUILTIN(F_RectangleInRectangle);
FUNCTION_BUILTIN(F_RectangleInTriangle);
FUNCTION_BUILTIN(F_RectangleInCircle);
// Bound to no name: rectangle_in_circle's arguments; 1 when the circle lies wholly inside the
// rectangle, 2 when they overlap otherwise, 0 when apart.
FUNCTION_BUILTIN(Game_CircleInRectangle);
// The bodies of point_in_triangle and point_in_circle.
bool Game_PointInTriangle(float px, float py, float x1, float y1, float x2, float y2, float x3, float y3);
bool Game_PointInCircle(float px, float py, float cx, float cy, float radius);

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
// instance_copy(perform create): a copy of self with a new id; its Create event runs when asked.
FUNCTION_BUILTIN(F_InstanceCopy);

// Activation: the flag changes at once, the room's lists follow after the pass.
// instance_deactivate_all(notme), instance_deactivate_object(obj), instance_deactivate_region(l, t,
// w, h, inside, notme), instance_activate_all(), instance_activate_object(obj),
// instance_activate_region(l, t, w, h, inside).
FUNCTION_BUILTIN(F_InstanceDeactivateAll);
FUNCTION_BUILTIN(F_InstanceDeactivateObject);
FUNCTION_BUILTIN(F_InstanceDeactivateRegion);
FUNCTION_BUILTIN(F_InstanceActivateAll);
FUNCTION_BUILTIN(F_InstanceActivateObject);
FUNCTION_BUILTIN(F_InstanceActivateRegion);
// The instances of the room's active list and then its deactivated list, in list order, that are
// not marked for deletion and whose deactivated flag is clear (or set, for the second).
std::vector<CGameInstance*> Game_ForEachActiveInstance();
std::vector<CGameInstance*> Game_ForEachDeactivatedInstance();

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

// Saved games: game_save(name), game_load(name), game_save_buffer(buffer), game_load_buffer(buffer).
// A load is applied at the start of the next step. Each acts only on exactly one argument of its
// kind (a string for the file forms, a number for the buffer forms); the answer is always -1.
FUNCTION_BUILTIN(F_GameSave);
FUNCTION_BUILTIN(F_GameLoad);
FUNCTION_BUILTIN(F_GameSaveBuffer);
FUNCTION_BUILTIN(F_GameLoadBuffer);

// The bodies of the builtins of the same names, which compiled scripts call directly.
// instance_exists on a target: all (any live instance), self or other (present and live), an
// instance id (live), an object index (a live instance of it or its children, or one pending
// activation); false for any other negative target.
bool Game_InstanceExists(CGameInstance* self, CGameInstance* other, int32_t target);
int32_t Game_InstanceNumber(CGameInstance* self, CGameInstance* other, int32_t object);
// The new id, -1 when nothing was created.
int32_t Game_InstanceCreate(float x, float y, int32_t object);
// The Destroy event once, with the instance as self and as other, then the mark; nothing for none.
void Game_InstanceDestroy(CGameInstance* instance);
void Game_InstanceChange(CGameInstance* instance, int32_t object, bool performEvents);
void Game_RoomGotoPrevious();
void Game_RoomGotoNext();
void Game_RoomRestart();
void Game_GameEnd();
void Game_GameRestart();

// Transitions are kept and drawn by the graphics layer. transition_define(kind,
// script name): 1 when the script exists and is bound to the kind, else 0. transition_exists(kind):
// 1 for the built-in kinds 1 to 21.
FUNCTION_BUILTIN(F_TransitionDefine);
FUNCTION_BUILTIN(F_TransitionExists);

// sleep(milliseconds): waits at most 3 seconds; 0, less or not a number returns at once.
FUNCTION_BUILTIN(F_Sleep);
