// The instance, motion and room commands the builtin functions act through: create, destroy and
// change instances; room change, restart and end requests; queries of instances by point, shape,
// distance and placement; moves to contact, out of contact, by a bounce, on a grid and around the
// room; the screenshot. Errors go to the run-time error reporter. Main thread only.
//
// Object target of the queries: TARGET_ALL (-3) is every instance of the current room's active
// list (depth order); a value above 99999 is an instance id; any other value is an object index
// whose instances, its descendants' included, are searched. Marked or deactivated instances never
// match; only Run_PlaceEmpty and Run_PlaceFree, which test the active list itself, still meet an
// instance deactivated during the current pass (it leaves that list when the pass ends).
#pragma once

#include <cstddef>
#include <cstdint>

class CGameInstance;

constexpr int32_t TARGET_ALL = -3;

// Instances.
CGameInstance* Run_CreateInstance(int32_t object, float x, float y);
// The same with the speed and then the direction set before the Create event runs.
CGameInstance* Run_CreateInstanceMoving(int32_t object, float x, float y, float speed, float direction);
void Run_DestroyInstance(CGameInstance* instance);
void Run_ChangeInstance(CGameInstance* instance, int32_t object, bool performEvents);
void Run_SetInstanceSprite(CGameInstance* instance, int32_t sprite);
void Run_DestroyAtPosition(float x, float y);
void Run_ChangeAtPosition(float x, float y, int32_t object, bool performEvents);

// Room requests (acted on at the end of the frame).
// A missing room ends the run with "Unexisting room number: "; a builtin passes its name and the
// number it was given, which the message shows as given.
void Run_RoomGoto(int32_t room, const char* builtin = nullptr, double requested = 0);
void Run_RoomGotoPrevious();
void Run_RoomGotoNext();
void Run_RoomRestart();
void Run_RequestGameEnd();
void Run_GameRestart();

// Writes the back buffer at the window size as a PNG file in the save folder.
void Run_SaveScreenshot(const char* fileName);

// Extracts the ZIP archive at the path `archive` into `folder`; answers the number of entries, 0
// when the archive cannot be opened. Each non-empty entry is written through the file layer as
// "folder/name", so it lands in the save folder. Slot i of `slots` (slotSize bytes apart, for the
// first slotCount entries) receives "folder/name" cut to slotSize - 1 characters; slots are left
// alone when slotSize is below 1 or `slots` is null. Entry names that are absolute or hold a ".."
// part are not written (their slot is emptied); entries are read in chunks, never by the size the
// archive declares, and one larger than the entry limit is not written. A stop request ends the
// extraction between entries and between pieces of an entry (the entry cut short is not written).
int32_t Run_Unzip(const char* archive, const char* folder, int32_t slotCount, int32_t slotSize, char* slots);
// The largest entry Run_Unzip writes, in bytes (256 MiB unless changed; for tests).
size_t Run_UnzipEntryLimit();
void Run_SetUnzipEntryLimit(size_t bytes);
// The most bytes one Run_Unzip writes in all (1 GiB unless changed; for tests). An archive that
// declares more, or holds more than 65,536 entries, is refused with a console line and 0 before
// anything is written; one whose entries pass it as they are read stops there, answering 0.
size_t Run_UnzipTotalLimit();
void Run_SetUnzipTotalLimit(size_t bytes);

// Queries.
CGameInstance* Run_CollisionPoint(CGameInstance* self, float x, float y, int32_t target, bool precise,
                                  bool excludeSelf);
CGameInstance* Run_CollisionRectangle(CGameInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                      bool precise, bool excludeSelf);
CGameInstance* Run_CollisionEllipse(CGameInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                    bool precise, bool excludeSelf);
CGameInstance* Run_CollisionLine(CGameInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                 bool precise, bool excludeSelf);
CGameInstance* Run_InstancePosition(float x, float y, int32_t target);
bool Run_PositionMeeting(float x, float y, int32_t target);
// The number of instances that `with (target)` would visit now (Object/Instance_Targets.h): an
// object's list, then the instances changed into it or activated during the pass.
int32_t Run_InstanceNumber(int32_t target);
CGameInstance* Run_InstanceNearest(float x, float y, int32_t target);
CGameInstance* Run_InstanceFurthest(float x, float y, int32_t target);
CGameInstance* Run_InstancePlace(CGameInstance* self, float x, float y, int32_t target);
bool Run_PlaceMeeting(CGameInstance* self, int32_t target, float x, float y);
bool Run_PlaceEmpty(CGameInstance* self, float x, float y);
bool Run_PlaceFree(CGameInstance* self, float x, float y);
bool Run_PlaceTest(CGameInstance* self, float x, float y, bool againstAll);

// Moves.
void Run_MoveContact(CGameInstance* self, float direction, float maximum, bool againstAll);
bool Run_MoveOutside(CGameInstance* self, float direction, float maximum, bool againstAll);
void Run_Bounce(CGameInstance* self, bool advanced, bool againstAll);
void Run_SnapInstance(CGameInstance* self, float cellWidth, float cellHeight);
void Run_WrapInstance(CGameInstance* self, bool horizontal, bool vertical);
void Run_MoveTowardsPoint(CGameInstance* self, float x, float y, float speed);
