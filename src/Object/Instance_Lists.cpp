// Room instance lists and the id table.
#include <algorithm>
#include <cmath>
#include <memory>

#include "Object/Event_Main.h"
#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Object/Object_Main.h"

namespace {

// The bucket count at start; the table grows with the number of instances.
constexpr int32_t kIdBuckets = 512;

// Made at program start, like the bucket array it holds.
CHash<CGameInstance> s_ids(kIdBuckets);

CHash<CGameInstance>& IdTable()
{
    return s_ids;
}

CRoomInstances* s_currentRoom = nullptr;

void LinkBefore(InstanceList* list, CGameInstance* instance, CGameInstance* before)
{
    instance->next = before;
    instance->prev = before != nullptr ? before->prev : list->last;
    if (instance->prev != nullptr)
        instance->prev->next = instance;
    else
        list->first = instance;
    if (before != nullptr)
        before->prev = instance;
    else
        list->last = instance;
    instance->roomList = list;
    ++list->count;
    list->liveCount += instance->IsLive() ? 1 : 0;
    ++list->version;
}

// An empty list is in order again.
void RestartIndexWhenEmpty(InstanceList* list)
{
    if (list->count != 0)
        return;
    list->firstOfDepth.clear();
    list->indexed = true;
}

// Gives up the depth index: the list is no longer known to be in order.
void DropIndex(InstanceList* list)
{
    list->indexed = false;
    list->firstOfDepth.clear();
}

// The first instance of a sort depth leaves: the next takes its place when it has that depth.
void ForgetInIndex(InstanceList* list, CGameInstance* instance)
{
    const auto found = list->firstOfDepth.find(instance->sortDepth);
    if (found == list->firstOfDepth.end() || found->second != instance)
        return;
    if (instance->next != nullptr && instance->next->sortDepth == instance->sortDepth)
        found->second = instance->next;
    else
        list->firstOfDepth.erase(found);
}

// Where the walk from the front stops: the first instance whose sort depth is not at most
// `depth` (nullptr: the end).
CGameInstance* InsertionPoint(const InstanceList* list, float depth)
{
    if (list->indexed && !std::isnan(depth)) {
        const auto greater = list->firstOfDepth.upper_bound(depth);
        return greater != list->firstOfDepth.end() ? greater->second : nullptr;
    }
    CGameInstance* before = list->first;
    while (before != nullptr && before->sortDepth <= depth)
        before = before->next;
    return before;
}

}  // namespace

void InstanceList_InsertByDepth(InstanceList* list, CGameInstance* instance)
{
    const float depth = instance->i_depth;
    RestartIndexWhenEmpty(list);
    CGameInstance* before = InsertionPoint(list, depth);
    instance->sortDepth = depth;
    LinkBefore(list, instance, before);
    if (!list->indexed)
        return;
    if (std::isnan(depth))
        DropIndex(list);
    else
        list->firstOfDepth.try_emplace(depth, instance);
}

void InstanceList_Append(InstanceList* list, CGameInstance* instance)
{
    RestartIndexWhenEmpty(list);
    const float depth = instance->sortDepth;
    const bool inOrder = !std::isnan(depth) && (list->last == nullptr || list->last->sortDepth <= depth);
    LinkBefore(list, instance, nullptr);
    if (!list->indexed)
        return;
    if (inOrder)
        list->firstOfDepth.try_emplace(depth, instance);
    else
        DropIndex(list);
}

bool InstanceList_Remove(InstanceList* list, CGameInstance* instance)
{
    // An instance of another list (or of none) is left alone: unlinking it here would corrupt both.
    if (instance->roomList != list)
        return false;
    if (list->indexed)
        ForgetInIndex(list, instance);
    if (instance->prev != nullptr)
        instance->prev->next = instance->next;
    else
        list->first = instance->next;
    if (instance->next != nullptr)
        instance->next->prev = instance->prev;
    else
        list->last = instance->prev;
    instance->next = nullptr;
    instance->prev = nullptr;
    instance->roomList = nullptr;
    --list->count;
    list->liveCount -= instance->IsLive() ? 1 : 0;
    ++list->version;
    return true;
}

const std::vector<CGameInstance*>& InstanceList_Items(InstanceList* list)
{
    if (list->itemsVersion != list->version) {
        list->items.clear();
        list->items.reserve(static_cast<size_t>(list->count));
        for (CGameInstance* at = list->first; at != nullptr; at = at->next)
            list->items.push_back(at);
        list->itemsVersion = list->version;
    }
    return list->items;
}

void InstanceHash_Insert(int32_t id, CGameInstance* instance)
{
    CHash<CGameInstance>& table = IdTable();
    // Twice as many buckets once there are two instances a bucket: chains stay short whatever
    // the number of instances.
    if (table.Count() >= 2 * table.BucketCount() && table.BucketCount() < CHash<CGameInstance>::kMaxBuckets)
        table.Rebucket(2 * table.BucketCount());
    table.Insert(id, instance);
}

bool InstanceHash_Delete(int32_t id, HashRelease mode)
{
    return IdTable().Delete(id, mode);
}

bool InstanceHash_Remove(CGameInstance* instance)
{
    CHash<CGameInstance>& table = IdTable();
    for (auto* node = table.FindNode(instance->i_id); node != nullptr;
         node = CHash<CGameInstance>::NextWithKey(node->next, instance->i_id)) {
        if (node->value == instance) {
            table.DeleteNode(node, HASH_RELEASE_NONE);
            return true;
        }
    }
    return false;
}

void InstanceHash_Clear(HashRelease mode)
{
    IdTable().Clear(mode);
    IdTable().Rebucket(kIdBuckets);
}

void InstanceHash_FreeAll()
{
    InstanceHash_Clear(HASH_RELEASE_DELETE);
}

CGameInstance* Instance_FindById(int32_t id)
{
    return IdTable().Find(id);
}

void Instance_SetId(CGameInstance* instance, int32_t id, bool rehash)
{
    if (rehash && InstanceHash_Remove(instance))
        InstanceHash_Insert(id, instance);
    instance->i_id = id;
}

void Instance_SetCurrentRoom(CRoomInstances* room)
{
    // Entering, leaving, loading or freeing rooms moves instances in and out of the id table.
    Instance_NoteHeldIdsChanged();
    s_currentRoom = room;
}

CRoomInstances* Instance_CurrentRoom()
{
    return s_currentRoom;
}

CRoomInstances::~CRoomInstances()
{
    FreeActiveInstances();
    FreeDeactivatedInstances();
    if (s_currentRoom == this)
        s_currentRoom = nullptr;
}

CGameInstance* CRoomInstances::AddInstance(float x, float y, int32_t objectIndex)
{
    auto* instance = new CGameInstance(x, y, Instance_TakeNextId(), objectIndex, true);
    InstanceList_InsertByDepth(&active, instance);
    InstanceHash_Insert(instance->i_id, instance);
    return instance;
}

void CRoomInstances::DeleteInstance(CGameInstance* instance)
{
    InstanceHash_Remove(instance);
    // The list that holds it: one deactivated or activated in the pass has not moved yet.
    if (instance->roomList == &active || instance->roomList == &deactivated)
        InstanceList_Remove(instance->roomList, instance);
    delete instance;
}

void CRoomInstances::PurgeDeleted()
{
    if (Event_Depth() > 0)
        return;
    // Most steps delete nothing: while neither the list nor a flag changed since a look found
    // no marked instance, none is looked at; else the array finds it without chasing the links.
    if (m_noneMarked.Holds(active.version))
        return;
    const std::vector<CGameInstance*>& items = InstanceList_Items(&active);
    if (std::none_of(items.begin(), items.end(), [](const CGameInstance* at) { return at->i_marked != 0; })) {
        m_noneMarked.Note(active.version);
        return;
    }
    for (CGameInstance* at = active.first; at != nullptr;) {
        CGameInstance* next = at->next;
        if (at->i_marked)
            DeleteInstance(at);
        at = next;
    }
}

void CRoomInstances::ApplyActivation()
{
    for (CGameInstance* at = deactivated.first; at != nullptr;) {
        CGameInstance* next = at->next;
        if (!at->i_deactivated) {
            InstanceList_Remove(&deactivated, at);
            InstanceList_InsertByDepth(&active, at);
            if (at->GetObject() != nullptr)
                at->GetObject()->AddInstance(at);
        }
        at = next;
    }
    for (CGameInstance* at = active.first; at != nullptr;) {
        CGameInstance* next = at->next;
        if (at->i_deactivated) {
            InstanceList_Remove(&active, at);
            InstanceList_Append(&deactivated, at);
            CObjectType::RemoveInstance(at);
        }
        at = next;
    }
}

void CRoomInstances::FreeList(InstanceList* list)
{
    while (list->first != nullptr) {
        CGameInstance* instance = list->first;
        InstanceList_Remove(list, instance);
        InstanceHash_Remove(instance);
        delete instance;
    }
}

void CRoomInstances::FreeActiveInstances()
{
    FreeList(&active);
}

void CRoomInstances::FreeDeactivatedInstances()
{
    FreeList(&deactivated);
}
