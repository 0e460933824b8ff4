// What the script engine asks of the game world above it: tables of functions that the world
// installs at start. The world host answers resource names, the game's constants, the names an
// error report shows and the texts of the game data; the instance host the instances that with
// blocks and target accesses name; the game-end host carries an error that ends the game out to
// the frame loop.
// Until installed (or after Install(nullptr)) the stand-ins answer as a machine without a world:
// no resource or instance is found, there are no constants, and an error that ends the game ends
// only the run of the code that raised it.
#pragma once

#include <cstdint>

#include "Services/Services_Socket.h"

class CGameInstance;
class CVariableList;

// Event type of a shader being compiled or bound (its name comes from the graphics services).
constexpr int32_t EVENT_TYPE_SHADER = -1;
// Event type while a time-line moment runs.
constexpr int32_t EVENT_TYPE_TIMELINE = 100000;
// Work the world does outside any event (running a room's or an instance's creation code, making an
// instance's physics body): what is done and what it concerns, for error reports.
struct CurrentPlace {
    const char* what = "";       // "the creation code", "the making of the physics body"
    const char* room = nullptr;  // a room's own code: the room's name (no instance then)
    int32_t instance = 0;        // otherwise the instance's id
    int32_t object = 0;          // and its object
};

// The event that runs now: set and restored by event dispatch, read by the builtin variables
// event_type, event_number, event_object and event_action and by error reports. Between events the
// values are those of the last event run; `place` then says what runs, if anything, and every event
// or time-line moment clears it while it runs.
struct CurrentEventState {
    int32_t type = 0;
    int32_t number = 0;  // the subtype; a time-line moment's step
    int32_t object = 0;  // the object whose event runs; the time line's index
    int32_t action = 0;
    const CurrentPlace* place = nullptr;
};

extern CurrentEventState g_CurrentEvent;

// The deferred lists of the current pass that a visit of an object index adds to the object's own
// instance list (instances that changed object or were activated during the pass).
enum WorldTargetLists : uint32_t {
    WORLD_LISTS_OBJECT_ONLY = 0,
    WORLD_LISTS_CHANGED = 1u << 0,    // the deferred object-change list
    WORLD_LISTS_ACTIVATED = 1u << 1,  // the deferred activation list
    // What a with block visits; instance_number, instance_find and instance_exists answer for the
    // same instances.
    WORLD_LISTS_WITH = WORLD_LISTS_CHANGED | WORLD_LISTS_ACTIVATED,
};

// Called for each instance of a visit; false stops the visit.
using WorldInstanceVisitor = bool (*)(CGameInstance* instance, void* user);

struct ScriptWorldHost {
    // Resource names: the index of the first present resource whose name equals the text exactly
    // (case-sensitive), or -1. Constants resolve them in this order (scripts between time lines and
    // rooms), as packgame does when it compiles the same code.
    int32_t (*objectFind)(const char* name);
    int32_t (*spriteFind)(const char* name);
    int32_t (*soundFind)(const char* name);
    int32_t (*audioFind)(const char* name);
    int32_t (*backgroundFind)(const char* name);
    int32_t (*pathFind)(const char* name);
    int32_t (*fontFind)(const char* name);
    int32_t (*timelineFind)(const char* name);
    int32_t (*roomFind)(const char* name);
    int32_t (*shaderFind)(const char* name);

    // The game's constants in chunk order; name / value text of constant `index`, nullptr outside
    // 0 .. count - 1 (and for an absent value).
    int32_t (*constantCount)();
    const char* (*constantName)(int32_t index);
    const char* (*constantValue)(int32_t index);
    // Defines the OS, device, browser, leaderboard, achievement, asset and ds_type constants.
    void (*registerOsConstants)();

    // Display names for error reports: an event's long name; an object's and a time line's name,
    // "<undefined>" when there is none under the index.
    const char* (*eventName)(int32_t type, int32_t subtype);
    const char* (*objectName)(int32_t index);
    const char* (*timelineName)(int32_t index);

    // String `index` of the game data's string table; nullptr outside the table or for an absent
    // entry. Code reads its texts through Script_GameString (Script/Script_GameString.h), which
    // answers the texts of code compiled at run time itself.
    const char* (*gameString)(int32_t index);
};

struct ScriptInstanceHost {
    // Visits the live instances that `target` names, in list order: -3 (all) the room's active
    // list; 0 to 99999 the object's instance list (its children's instances included), then the
    // instances of the selected deferred lists whose object index is exactly the target; 100000
    // and above the instance with that id. Answers the number of instances visited.
    int32_t (*forEachTarget)(int32_t target, uint32_t lists, WorldInstanceVisitor visit, void* user);
    // The instance with that id unless it is missing or marked for destruction; nullptr otherwise.
    CGameInstance* (*findInstance)(int32_t id);
    // The instance's variable list; nullptr for a missing instance or one without variables.
    CVariableList* (*variables)(CGameInstance* instance);
    // While true, every instance's variable list is asked of `variables`; otherwise the machine
    // reads it from the instance record (Script/Script_Object.h).
    bool variablesAsked;
};

struct ScriptGameEndHost {
    // The game's options "abort on all errors" and "report unset variables".
    bool (*abortOnAllErrors)();
    bool (*reportUnsetVariables)();
    // Whether the frame loop runs; asks the loop to end the game after the current event.
    bool (*isRunning)();
    void (*requestEnd)();
    // Clears the typed text, the keys and the mouse buttons, so that input held when a modal
    // dialog opened does not stick.
    void (*clearInput)();
    // In full screen, switches to windowed mode so that a dialog can be seen.
    void (*leaveFullscreen)();
};

extern CSocket<ScriptWorldHost> g_ScriptWorld;
extern CSocket<ScriptInstanceHost> g_ScriptInstances;
extern CSocket<ScriptGameEndHost> g_ScriptGameEnd;
