// Where instances live: a room's depth-sorted active list and its deactivated list, the run-wide
// id table, and the deferred changes of a pass (object changes, depth changes, activation) that
// are applied after it. The room code owns a CRoomInstances per room state and names the one being
// run through Instance_SetCurrentRoom. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Object/Instance_Flag.h"
#include "Support/Support_Hash.h"

class CGameInstance;

struct InstanceList {
    CGameInstance* first = nullptr;
    CGameInstance* last = nullptr;
    int32_t count = 0;
    // The live instances of the list (neither marked nor deactivated), kept as instances are
    // linked, unlinked, marked, deactivated and activated. On the deactivated list these are the
    // instances activated during the pass.
    int32_t liveCount = 0;
    // While the list is in sort-depth order without NaN: the first instance of each sort depth,
    // so an insert by depth finds its place without walking the list. A list out of that order
    // (appended to, or holding a NaN depth) is walked instead until it is empty again.
    std::map<float, CGameInstance*> firstOfDepth;
    bool indexed = true;
    // Moves on with every link or unlink; the array of InstanceList_Items is kept for one version.
    uint64_t version = 0;
    uint64_t itemsVersion = UINT64_MAX;
    std::vector<CGameInstance*> items;
};

// Inserts before the first instance of greater sort depth (equal depths keep insertion order);
// the sort depth becomes the instance's depth.
void InstanceList_InsertByDepth(InstanceList* list, CGameInstance* instance);
void InstanceList_Append(InstanceList* list, CGameInstance* instance);
// Unlinks the instance; false (and nothing changed) when it is linked into another list or none.
bool InstanceList_Remove(InstanceList* list, CGameInstance* instance);
// The list's instances in list order as an array, taken again only after the list changed: the
// passes of a step over an unchanged crowd read one array instead of chasing the links. The array
// is the list's own; it stays valid until the list changes and the next call takes it again, so a
// walk whose visits may change the list copies it first.
const std::vector<CGameInstance*>& InstanceList_Items(InstanceList* list);

// The id table.
void InstanceHash_Insert(int32_t id, CGameInstance* instance);
// Removes the id's entry (mode HASH_RELEASE_DELETE also deletes the instance); false when absent.
bool InstanceHash_Delete(int32_t id, HashRelease mode);
// Removes the entry that holds exactly this instance; false when it is not in the table.
bool InstanceHash_Remove(CGameInstance* instance);
void InstanceHash_Clear(HashRelease mode);
// Deletes every instance left in the table, then empties it (shutdown).
void InstanceHash_FreeAll();
CGameInstance* Instance_FindById(int32_t id);
// Stores a new id, moving the table entry when `rehash` is set.
void Instance_SetId(CGameInstance* instance, int32_t id, bool rehash);

// The last instance id handed out; a new room instance takes the next free one (Instance_Ids.cpp).
int32_t Instance_GetLastId();
// Any value is taken (a saved game's or a data file's): one outside the ids makes the next id the
// first.
void Instance_SetLastId(int32_t id);
// The id after the last one handed out that no instance holds, which becomes the last one. Ids run
// from INSTANCE_ID_FIRST to INT32_MAX, the largest instance code the script's machine carries (it
// takes a target as a 32-bit integer, in the bytecode of data files too); past the end they start
// at the first again, passing over every id that is in the id table or held outside it (by a kept
// room, a room's placed instances or a carried instance). So an id is never negative nor shared,
// and one freed is handed out again only after every id above it.
int32_t Instance_TakeNextId();
// The ids held outside the id table may have changed (rooms entered, left, loaded or given placed
// instances): they are gathered again before the next id is chosen.
void Instance_NoteHeldIdsChanged();

// The instances of one room state.
class CRoomInstances {
public:
    CRoomInstances() = default;
    // Frees every instance of both lists.
    ~CRoomInstances();
    CRoomInstances(const CRoomInstances&) = delete;
    CRoomInstances& operator=(const CRoomInstances&) = delete;

    // A new instance with the next id, joined to its object's lists, inserted by depth and
    // entered in the id table.
    CGameInstance* AddInstance(float x, float y, int32_t objectIndex);
    // Takes the instance out of the id table and its list, and deletes it.
    void DeleteInstance(CGameInstance* instance);
    // Deletes every active instance marked for deletion. While an event runs nothing is deleted
    // (a running event may still hold any instance); the next purge after it catches up.
    void PurgeDeleted();
    // Moves instances whose deactivated flag changed between the two lists.
    void ApplyActivation();
    void FreeActiveInstances();
    void FreeDeactivatedInstances();

    InstanceList active;
    InstanceList deactivated;
    // When a look over the active list last found no drawable instance (the draw pass's).
    CInstanceLookMemo noneDrawable;

private:
    void FreeList(InstanceList* list);

    CInstanceLookMemo m_noneMarked;  // when the purge last found no marked instance
};

// The room state being run (nullptr: none). The room code sets it.
void Instance_SetCurrentRoom(CRoomInstances* room);
CRoomInstances* Instance_CurrentRoom();

// Deferred lists: an instance is listed once; adding a listed one answers its position.
int32_t Instance_AddObjectChange(CGameInstance* instance);
int32_t Instance_AddDepthChange(CGameInstance* instance);
// An instance whose deactivated flag changed during the pass; the room moves it between its lists
// after the pass.
void Instance_AddActivationChange(CGameInstance* instance);
const std::vector<CGameInstance*>& Instance_ObjectChanges();
const std::vector<CGameInstance*>& Instance_DepthChanges();
const std::vector<CGameInstance*>& Instance_ActivationChanges();
// Whether the instance waits on the object-change list (found without walking the list).
bool Instance_IsObjectChange(CGameInstance* instance);
// Whether the instance's deactivated flag changed during the pass (found without walking the list).
bool Instance_IsActivationChange(CGameInstance* instance);
// Whether the object-change list or the activation list holds any instance.
bool Instance_AnyDeferredMembership();
// Whether some instance's deactivated flag changed during the pass.
bool Instance_ActivationChanged();
// Drops the instance from every deferred list (it is being deleted).
void Instance_ForgetDeferred(CGameInstance* instance);
// After a pass: relinks changed objects, sorts changed depths in again and applies activation
// changes to the current room, in that order; each list is emptied.
void Instance_ApplyDeferredChanges();
void Instance_ClearDeferred();
