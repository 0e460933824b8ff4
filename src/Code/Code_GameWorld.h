// What the script engine reads of the game world before that is built: the current-event globals
// that event dispatch sets, the display names of events, objects and time lines, the input reset,
// and the instances that with blocks and target variable accesses name. The game world owns all
// of it; its stand-ins answer as an empty game does.
#pragma once

#include <cstdint>

// Event type of a shader being compiled or bound (its name comes from the graphics services).
constexpr int32_t EVENT_TYPE_SHADER = -1;
// Event type while a time-line moment runs.
constexpr int32_t EVENT_TYPE_TIMELINE = 100000;

// The event that runs now: set and restored by event dispatch, read by the builtin variables
// event_type, event_number, event_object and event_action and by error reports.
struct CurrentEventState {
    int32_t type = 0;
    int32_t number = 0;  // the subtype; a time-line moment's step
    int32_t object = 0;  // the object whose event runs; the time line's index
    int32_t action = 0;
};

extern CurrentEventState g_CurrentEvent;

// Long display name of an event for error reports.
const char* Event_GetName(int32_t type, int32_t subtype);
// The object's name, "<undefined>" when there is no object under the index.
const char* Object_GetName(int32_t index);
// The time line's name, "<undefined>" when there is no time line under the index.
const char* TimeLine_GetName(int32_t index);
// Clears the typed text, the keys and the mouse buttons, live and shadow, so that input held when
// a modal dialog opened does not stick.
void IO_Clear();

// ---------------------------------------------------------------------------------------------
// Instances named by a target: with blocks, and variable access on an object, an instance id or
// all. A live instance is neither marked for destruction nor deactivated.

class CGameInstance;
class CVariableList;

// The deferred lists of the current pass that a visit of an object index adds to the object's own
// instance list (instances that changed object or were activated during the pass).
enum WorldTargetLists : uint32_t {
    WORLD_LISTS_OBJECT_ONLY = 0,
    WORLD_LISTS_CHANGED = 1u << 0,    // the deferred object-change list
    WORLD_LISTS_ACTIVATED = 1u << 1,  // the deferred activation list
};

// Called for each instance of a visit; false stops the visit.
using WorldInstanceVisitor = bool (*)(CGameInstance* instance, void* user);

// Visits the live instances that `target` names, in list order: -3 (all) the room's active list;
// 0 to 99999 the object's instance list (its children's instances included), then the instances
// of the selected deferred lists whose object index is exactly the target; 100000 and above the
// instance with that id. Any other target, and an index that names no object, visits nothing.
// Answers the number of instances visited.
int32_t World_ForEachTarget(int32_t target, uint32_t lists, WorldInstanceVisitor visit, void* user);
// The instance with that id unless it is missing or marked for destruction (a deactivated
// instance is found); nullptr otherwise.
CGameInstance* World_FindInstance(int32_t id);

// The targets are answered from the current room and the object lists. A test may install a world
// of its own through this hook (nullptr restores the real one); Instance_GetVariables answers
// through it as well.
struct WorldInstanceProvider {
    int32_t (*forEachTarget)(int32_t target, uint32_t lists, WorldInstanceVisitor visit, void* user);
    CGameInstance* (*findInstance)(int32_t id);
    CVariableList* (*variables)(CGameInstance* instance);
};
void World_SetInstanceProvider(const WorldInstanceProvider* provider);
const WorldInstanceProvider* World_GetInstanceProvider();
