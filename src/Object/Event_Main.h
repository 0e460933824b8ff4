// Events: the code of one event of one object (CEvent), and PerformEvent, the one entry through
// which passes, room changes, instance commands and event builtins run an event. The event is
// found along the object's parent chain; the current-event globals (Script/Script_Host.h) name it
// while it runs and are restored afterwards, so nested runs see their own values. Main thread only.
#pragma once

#include <cstdint>
#include <string>

class CCode;
class CGameInstance;

// Event types.
enum EventType : int32_t {
    EVENT_CREATE = 0,
    EVENT_DESTROY = 1,
    EVENT_ALARM = 2,
    EVENT_STEP = 3,
    EVENT_COLLISION = 4,
    EVENT_KEYBOARD = 5,
    EVENT_MOUSE = 6,
    EVENT_OTHER = 7,
    EVENT_DRAW = 8,
    EVENT_KEYPRESS = 9,
    EVENT_KEYRELEASE = 10,
};

// Nested events deeper than this are refused as a runaway recursion.
constexpr int32_t EVENT_MAX_DEPTH = 32;

class CEvent {
public:
    CEvent() = default;
    virtual ~CEvent();
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    // The event's code: with bytecode or compiled code, the unit of `codeId` (source ""); else a
    // unit over `text` (not copied; nullptr leaves the event absent), compiled by Compile. A
    // second load replaces the first.
    void Load(bool byCodeId, int32_t codeId, const char* text);
    // Compiles a unit from text under `unitName` (Event_CodeUnitName for an object's event,
    // Code_TimelineUnitName for a timeline's moment); a failure is reported fatally ("COMPILATION
    // ERROR in code action", the current event naming where) and answers false.
    bool Compile(const std::string& unitName);
    // Runs the code for (self, other) with the action-relative flag cleared; a failure is
    // reported by the run itself.
    void Execute(CGameInstance* self, CGameInstance* other);
    // object_event_clear: nothing to undo in an event.
    void Clear() {}

    // An event counts only when it has a source.
    bool IsPresent() const { return source != nullptr; }

    CCode* code = nullptr;  // owned
    const char* source = nullptr;

private:
    bool m_fromFile = false;  // bound to the data file's bytecode or the compiled-code table
};

// The flag the builtin variable argument_relative reads; cleared while an event runs.
extern int32_t g_ActionRelative;

// How deep events are nested now (0 when none runs).
int32_t Event_Depth();

// Runs event (type, subtype) of `objectIndex` (or the ancestor that has it) for self and other.
// Nothing while a room change is pending, except the Create event of a persistent instance.
void PerformEvent(CGameInstance* self, CGameInstance* other, int32_t objectIndex, int32_t type, int32_t subtype);
// PerformEvent with the handler already found by Event_FindHandler (nullptr: none), for passes that
// find it once per object.
void Event_PerformFound(CGameInstance* self, CGameInstance* other, CEvent* event, int32_t foundIn, int32_t type,
                        int32_t subtype);
// A counter that changes whenever what Event_FindHandler answers may change (event code loaded or
// freed, an event slot added, a parent set, an object deleted, the event lists rebuilt), so a
// handler found earlier is known to be still the one while it stays the same.
// Inline: the step walk asks at every instance.
extern uint64_t g_EventHandlersVersion;
inline uint64_t Event_HandlersVersion()
{
    return g_EventHandlersVersion;
}
inline void Event_HandlersChanged()
{
    ++g_EventHandlersVersion;
}
// PerformEvent with the instance's own object; nothing for a null instance.
void Event_Perform(CGameInstance* instance, CGameInstance* other, int32_t type, int32_t subtype);
// The event for every live, active instance of the current room, lowest depth first. The
// instances are taken before any event runs; one that is destroyed or deactivated meanwhile is
// passed over. Nothing without a room or while a room change is pending.
void Event_PerformAll(int32_t type, int32_t subtype);
// event_inherited: the event of the current event object's parent, when that names an object.
void Event_PerformInherited(CGameInstance* self, CGameInstance* other);
// The search of CObjectType::FindEventInherited; `foundIn` receives the holding object's index.
CEvent* Event_FindHandler(int32_t objectIndex, int32_t type, int32_t subtype, int32_t* foundIn);

// Display names (Object/Instance_World.h has Event_GetName). The texts live in buffers that the next
// call of the same function overwrites.
const char* Event_GetShortName(int32_t type, int32_t subtype);
const char* Event_GetKeyName(int32_t key);
const char* Event_GetMouseEventName(int32_t subtype);
const char* Event_GetOtherEventName(int32_t subtype);
const char* Event_GetAsyncEventName(int32_t subtype);
// The name of the code unit of an object's event, as the run-time names the units it compiles
// and packgame the units it packs: "Object.<object>.<short name>.0" with every blank as "_"
// ("Object.obj_box.obj_ground.0", "Object.obj_ctrl.Room_Start.0"). `collisionObject` is the other
// object's name of a collision event. The other kinds of code are named in Code/Code_UnitNames.h.
std::string Event_CodeUnitName(const char* object, int32_t type, int32_t subtype, const char* collisionObject);

// Library initialisation code: each non-empty text is compiled under "Library.<i>" and run once
// with a temporary instance (no room, no lists); a text that does not compile is a fatal error.
void Run_AddLibraryInitCode(const char* text);
void Run_LibraryInitCode();
void Run_FreeLibraryInitCode();
