// Entering and leaving rooms: the room-state table, creation of a room's instances with their
// Create events and creation codes, and the carrying of persistent instances from room to room.
#include <memory>
#include <vector>

#include "Code/Code_Main.h"
#include "Object/Event_Main.h"
#include "Object/Event_Place.h"
#include "Object/Instance_Main.h"
#include "Object/Object_Main.h"
#include "Room/Room_Draw.h"
#include "Room/Room_Main.h"
#include "Run/Run_State.h"
#include "Object/Instance_World.h"
#include "Graphics/Graphics_Interface.h"

CGameRoom* g_RunCurrentRoom = nullptr;

namespace {

std::vector<std::unique_ptr<CGameRoom>> s_states;
int32_t s_currentIndex = -1;
std::vector<std::unique_ptr<CGameInstance>> s_carried;

void SetCurrent(CGameRoom* room, int32_t index)
{
    g_RunCurrentRoom = room;
    s_currentIndex = index;
    Instance_SetCurrentRoom(room != nullptr ? &room->instances : nullptr);
}

// Enters the instance in the id table once, whether or not it is there already.
void JoinIdTable(CGameInstance* instance)
{
    InstanceHash_Remove(instance);
    InstanceHash_Insert(instance->i_id, instance);
}

// The instances of a kept room join their object lists and the id table again; deactivated ones
// join the id table only (their object lists follow when they are activated), and so does an
// instance a saved game caught on the active list after it was deactivated during a pass. A room
// kept while the game ran still has its deactivated instances in the table, but one restored from
// a saved game has none of its instances there.
void Rejoin(CGameRoom& room)
{
    for (CGameInstance* at = room.instances.active.first; at != nullptr; at = at->next) {
        if (at->GetObject() != nullptr && !at->i_deactivated)
            at->GetObject()->AddInstance(at);
        JoinIdTable(at);
    }
    for (CGameInstance* at = room.instances.deactivated.first; at != nullptr; at = at->next)
        JoinIdTable(at);
}

// Each carried copy lands in the room: on the instance of the same id, or as a new instance.
void LandCarried(CGameRoom& room)
{
    for (std::unique_ptr<CGameInstance>& copy : s_carried) {
        CGameInstance* target = nullptr;
        for (CGameInstance* at = room.instances.active.first; at != nullptr; at = at->next) {
            if (at->i_id == copy->i_id) {
                target = at;
                break;
            }
        }
        if (target != nullptr) {
            target->CopyFrom(*copy, true);
        } else {
            target = new CGameInstance(copy->i_x, copy->i_y, copy->i_id, copy->i_objindex, false);
            target->CopyFrom(*copy, true);
            InstanceList_InsertByDepth(&room.instances.active, target);
            InstanceHash_Insert(target->i_id, target);
        }
        target->carriedOver = 1;
        target->RecreatePhysicsBody(room.PhysicsWorld());
    }
    s_carried.clear();
}

// Create events and instance creation codes of the instances the room placed.
void CreatePlaced(CGameRoom& room)
{
    const std::vector<int32_t> ids = std::move(room.pendingCreationIds);
    room.pendingCreationIds.clear();
    for (int32_t id : ids) {
        CGameInstance* instance = Instance_FindById(id);
        if (instance == nullptr)
            continue;
        if (instance->carriedOver) {
            instance->carriedOver = 0;
            continue;
        }
        if (instance->i_marked)
            continue;
        Event_Perform(instance, instance, EVENT_CREATE, 0);
        if (instance->creationCode != nullptr && !instance->i_marked) {
            const CEventPlace place("the creation code", instance, CEventPlace::EScope::Always);
            ScriptValue result = ScriptValue::Real(0);
            Code_ExecuteReportError(instance, instance, instance->creationCode, &result);
            ScriptValue::Free(&result);
        }
        instance->created = 1;
    }
}

// The room state has no name of its own: its template (room `index`) has.
void RunRoomCreationCode(CGameRoom& room, int32_t index)
{
    CCode* code = Code_GetCode(room.creationCode);
    if (!room.hasCreationText || code == nullptr)
        return;
    CGameInstance temporary(0, 0, 0, 0, false);
    const CEventPlace place("the creation code", Room_GetName(index));
    ScriptValue result = ScriptValue::Real(0);
    Code_ExecuteReportError(&temporary, &temporary, code, &result);
    ScriptValue::Free(&result);
}

void PurgeRooms()
{
    if (g_RunCurrentRoom != nullptr)
        g_RunCurrentRoom->PurgeDeleted();
}

void PerformAllAndPurge(int32_t subtype)
{
    Event_PerformAll(EVENT_OTHER, subtype);
    PurgeRooms();
}

}  // namespace

PhysicsWorldHandle* Run_CurrentPhysicsWorld()
{
    return g_RunCurrentRoom != nullptr ? g_RunCurrentRoom->PhysicsWorld() : nullptr;
}

int32_t Run_CurrentRoomIndex()
{
    return s_currentIndex;
}

CGameRoom* Run_RoomState(int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < s_states.size() ? s_states[static_cast<size_t>(index)].get()
                                                                      : nullptr;
}

void Run_RoomStart(int32_t index, bool starting)
{
    g_Run.pendingRoom = ROOM_NONE;
    if (index < 0)
        return;
    if (starting)
        IO_Clear();
    Effect_Clear();
    if (s_states.size() <= static_cast<size_t>(index))
        s_states.resize(static_cast<size_t>(index) + 1);
    std::unique_ptr<CGameRoom>& slot = s_states[static_cast<size_t>(index)];
    const bool fresh = !slot;
    if (fresh) {
        // A room index without a template gives a cleared room rather than no room at all.
        slot = std::make_unique<CGameRoom>();
        SetCurrent(slot.get(), index);
        slot->Assign(Room_Get(index), true);
    } else {
        SetCurrent(slot.get(), index);
        Rejoin(*slot);
    }
    CGameRoom& room = *slot;
    Room_ResizeWindow();
    LandCarried(room);
    if (fresh)
        CreatePlaced(room);
    PurgeRooms();
    if (starting)
        PerformAllAndPurge(2);  // Game Start
    if (fresh && g_RunCurrentRoom == &room)
        RunRoomCreationCode(room, index);
    PerformAllAndPurge(4);  // Room Start
}

void Run_RoomEnd(bool ending)
{
    if (g_RunCurrentRoom == nullptr)
        return;
    PurgeRooms();
    const int32_t pending = g_Run.pendingRoom;
    g_Run.pendingRoom = ROOM_NONE;
    PerformAllAndPurge(5);  // Room End
    if (ending)
        PerformAllAndPurge(3);  // Game End
    g_Run.pendingRoom = pending;

    CGameRoom& room = *g_RunCurrentRoom;
    s_carried.clear();
    s_carried.reserve(10);
    for (CGameInstance* at = room.instances.active.first; at != nullptr; at = at->next) {
        if (at->i_marked || at->i_deactivated || !at->i_persistent)
            continue;
        auto copy = std::make_unique<CGameInstance>(at->i_x, at->i_y, at->i_id, at->i_objindex, false);
        copy->CopyFrom(*at, false);
        s_carried.push_back(std::move(copy));
        at->SetMarked(1);
    }
    PurgeRooms();

    const int32_t index = s_currentIndex;
    SetCurrent(nullptr, -1);
    if (room.persistent) {
        for (CGameInstance* at = room.instances.active.first; at != nullptr; at = at->next) {
            if (at->i_marked || at->i_deactivated || at->i_persistent)
                continue;
            CObjectType::RemoveInstance(at);
            InstanceHash_Remove(at);
        }
        return;
    }
    if (index >= 0 && static_cast<size_t>(index) < s_states.size())
        s_states[static_cast<size_t>(index)].reset();
}

void Run_ChangeRoom(int32_t index)
{
    Run_RoomEnd(false);
    Run_RoomStart(index, false);
}

void Run_FreeRoomStates()
{
    SetCurrent(nullptr, -1);
    // Kept rooms' instances left the id table; the room frees them either way.
    s_states.clear();
    Instance_ClearDeferred();
}

int32_t Run_RoomStateCount()
{
    return static_cast<int32_t>(s_states.size());
}

void Run_ReplaceRoomStates(std::vector<std::unique_ptr<CGameRoom>> states, int32_t current)
{
    Run_FreeRoomStates();
    s_carried.clear();
    // Whatever the id table still names belonged to the freed states.
    InstanceHash_Clear(HASH_RELEASE_NONE);
    s_states = std::move(states);
    CGameRoom* room = Run_RoomState(current);
    if (room == nullptr)
        return;
    SetCurrent(room, current);
    Rejoin(*room);
}

void Run_FreePersistentCopies()
{
    s_carried.clear();
}

void Run_CollectHeldInstanceIds(std::vector<int32_t>* ids)
{
    for (int32_t index = 0; index < Room_Count(); ++index) {
        if (const CGameRoom* room = Room_Get(index))
            room->CollectInstanceIds(ids);
    }
    for (const std::unique_ptr<CGameRoom>& state : s_states) {
        if (state)
            state->CollectInstanceIds(ids);
    }
    for (const std::unique_ptr<CGameInstance>& copy : s_carried)
        ids->push_back(copy->i_id);
}
