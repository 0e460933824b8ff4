// Event records and PerformEvent.
#include "Object/Event_Main.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Code/Code_Error.h"
#include "Code/Code_Main.h"
#include "Object/Event_Perform.h"
#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Object/Object_Main.h"
#include "Run/Run_State.h"
#include "VM/Code_MachineRun.h"
#include "Object/Instance_World.h"

int32_t g_ActionRelative = 0;
uint64_t g_EventHandlersVersion = 0;

int32_t g_EventDepth = 0;

namespace {

constexpr const char* kEmptySource = "";

bool RoomChangePending()
{
    return g_Run.pendingRoom != ROOM_NONE;
}

// The walk of one chain: this object's present event, else its ancestors'. The walk is bounded by
// the table size so that a loop made at run time cannot hang it.
CEvent* FindAlongChain(int32_t objectIndex, int32_t type, int32_t subtype, int32_t* foundIn)
{
    // Returns the nearest handler. With 3 objects a parent loop ends after 4 looks and yields
    // nullptr; foundIn is written only on success.
    int32_t at = objectIndex;
    for (int32_t steps = 0; at >= 0 && steps <= Object_Count(); ++steps) {
        const CObjectType* object = Object_FindByIndex(at);
        if (object == nullptr)
            return nullptr;
        CEvent* event = object->FindEvent(type, subtype);
        // An event that exists but is not present does not hide an ancestor's, so the walk goes
        // on.
        if (event != nullptr && event->IsPresent()) {
            if (foundIn != nullptr)
                *foundIn = at;
            return event;
        }
        at = object->parentIndex;
    }
    return nullptr;
}

// An event's code run for (self, other); the machine runs the usual unit by the unit's own fields.
inline void RunCode(CCode* code, CGameInstance* self, CGameInstance* other)
{
    Event_RunCode(code, self, other,
                  [code, self, other](ScriptValue* result) { Code_RunOnMachine(self, other, code, result); });
}

}  // namespace

CEvent::~CEvent()
{
    delete code;
}

// Replaces whatever the event held: the old code unit is deleted, so pointers to it must not be
// kept across a reload.
void CEvent::Load(bool byCodeId, int32_t codeId, const char* text)
{
    Event_HandlersChanged();
    delete code;
    m_fromFile = byCodeId;
    if (byCodeId) {
        source = kEmptySource;
        code = new CCode(codeId, false);
    } else {
        source = text;
        code = new CCode(text, false);
    }
}

bool CEvent::Compile(const std::string& unitName)
{
    // Code taken by id, a missing unit and a unit already compiled count as success, so repeated
    // calls do no work. False means that a compilation failed and was reported.
    if (m_fromFile || code == nullptr || code->compiled)
        return true;
    if (code->Compile(unitName.c_str()))
        return true;
    const std::string message = std::string("COMPILATION ERROR in code action\n") + Error_GetLastText();
    Error_ShowAction(message.c_str(), true);
    return false;
}

void CEvent::Execute(CGameInstance* self, CGameInstance* other)
{
    RunCode(code, self, other);
}

int32_t Event_Depth()
{
    return g_EventDepth;
}

void Event_DepthFailure()
{
    Error_ShowAction("PerformEvent recursion depth failure - check for infinite loops, check objects for parenting",
                     true);
    // Takes one level off after the report, so this may be called only for a level already
    // counted, and once for it.
    --g_EventDepth;
}

// The first search uses the exact subtype along the whole chain of objectIndex, so for collisions
// an inherited handler for the exact other object wins over an own handler for that object's
// parent.
CEvent* Event_FindHandler(int32_t objectIndex, int32_t type, int32_t subtype, int32_t* foundIn)
{
    CEvent* event = FindAlongChain(objectIndex, type, subtype, foundIn);
    if (event != nullptr || type != EVENT_COLLISION)
        return event;
    // A collision event with an ancestor of the other object answers for the other object too.
    const CObjectType* other = Object_FindByIndex(subtype);
    // If object 7 has parent 2 and the handler names 2, the search for subtype 7 fails and this
    // loop then tries 2. The step bound ends a parent loop here too.
    for (int32_t steps = 0; other != nullptr && other->parentIndex >= 0 && steps <= Object_Count(); ++steps) {
        event = FindAlongChain(objectIndex, type, other->parentIndex, foundIn);
        if (event != nullptr)
            return event;
        other = Object_FindByIndex(other->parentIndex);
    }
    return nullptr;
}

void PerformEvent(CGameInstance* self, CGameInstance* other, int32_t objectIndex, int32_t type, int32_t subtype)
{
    // Asked before the search, so a held event costs no walk up the parents.
    if (Event_HeldByRoomChange(self, type))
        return;
    int32_t foundIn = -1;
    CEvent* event = Event_FindHandler(objectIndex, type, subtype, &foundIn);
    Event_PerformFound(self, other, event, foundIn, type, subtype);
}

// Runs a handler the caller has already looked up; a null event is a quiet no-op. The room change
// question is asked in PerformEvent, not here, so a caller with its own lookup has to ask it
// first.
void Event_PerformFound(CGameInstance* self, CGameInstance* other, CEvent* event, int32_t foundIn, int32_t type,
                        int32_t subtype)
{
    if (event == nullptr)
        return;
    // The subtype passed on is the one asked for, even when a collision matched through the other
    // object's ancestor, while foundIn names the object that holds the handler.
    Event_RunFound(self, foundIn, type, subtype, [event, self, other] { RunCode(event->code, self, other); });
}

void Event_Perform(CGameInstance* instance, CGameInstance* other, int32_t type, int32_t subtype)
{
    if (instance != nullptr)
        PerformEvent(instance, other, instance->i_objindex, type, subtype);
}

void Event_PerformAll(int32_t type, int32_t subtype)
{
    CRoomInstances* room = Instance_CurrentRoom();
    if (room == nullptr || RoomChangePending())
        return;
    // Ids, not pointers: whatever the events do to the lists, each is looked up again.
    std::vector<int32_t> ids;
    // Instances that join the list during the pass are not in this snapshot and do not get the
    // event in it.
    ids.reserve(static_cast<size_t>(room->active.count));
    for (CGameInstance* at = room->active.first; at != nullptr; at = at->next)
        ids.push_back(at->i_id);
    for (int32_t id : ids) {
        // An event may switch rooms or request a switch; the remaining instances then go without
        // theirs.
        if (Instance_CurrentRoom() != room || RoomChangePending())
            return;
        CGameInstance* instance = Instance_FindById(id);
        // An earlier event of the same pass may have removed, marked or deactivated this one.
        if (instance == nullptr || instance->i_marked || instance->i_deactivated)
            continue;
        PerformEvent(instance, instance, instance->i_objindex, type, subtype);
    }
}

void Event_PerformInherited(CGameInstance* self, CGameInstance* other)
{
    // Starts above the object recorded for the running event, not above self's own object. In a
    // chain C, B, A with self of type C, going by self while B's handler runs would find B's
    // handler again and recurse without end.
    const CObjectType* object = Object_FindByIndex(g_CurrentEvent.object);
    if (object == nullptr || !Object_Exists(object->parentIndex))
        return;
    PerformEvent(self, other, object->parentIndex, g_CurrentEvent.type, g_CurrentEvent.number);
}
