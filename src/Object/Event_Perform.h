// The frame every performed event runs in, shared by PerformEvent's way (Event_Main.cpp) and the
// walk's (Event_Walk.h): the room-change rule, the nesting limit, the current-event globals and the
// relative flag of actions set around the run and restored after it. Inline: a pass's walk passes
// here at every instance. Main thread only.
#pragma once

#include <cstdint>

#include "Code/Code_Error.h"
#include "Code/Code_Main.h"
#include "Object/Event_Main.h"
#include "Object/Instance_Main.h"
#include "Run/Run_State.h"
#include "Script/Script_Host.h"
#include "VM/Code_MachineRun.h"

// How deep events are nested now (Event_Depth).
extern int32_t g_EventDepth;

// Reports the nesting limit passed (the depth is given back).
void Event_DepthFailure();

// Whether a pending room change keeps the event from running: every event but the Create event of
// a persistent instance.
inline bool Event_HeldByRoomChange(const CGameInstance* self, int32_t type)
{
    return g_Run.pendingRoom != ROOM_NONE && !(type == EVENT_CREATE && self != nullptr && self->i_persistent);
}

// Runs `run` as event (type, subtype) found in object `foundIn` for `self`, unless a room change
// holds it or the nesting limit is passed.
template <class Run>
inline void Event_RunFound(CGameInstance* self, int32_t foundIn, int32_t type, int32_t subtype, Run run)
{
    if (Event_HeldByRoomChange(self, type))
        return;
    if (++g_EventDepth > EVENT_MAX_DEPTH) {
        Event_DepthFailure();
        return;
    }
    const CurrentEventState saved = g_CurrentEvent;
    g_CurrentEvent.object = foundIn;
    g_CurrentEvent.number = subtype;
    g_CurrentEvent.type = type;
    g_CurrentEvent.place = nullptr;
    run();
    --g_EventDepth;
    g_CurrentEvent.object = saved.object;
    g_CurrentEvent.number = saved.number;
    g_CurrentEvent.type = saved.type;
    g_CurrentEvent.place = saved.place;
}

// Runs `run(result)` with the relative flag of actions cleared meanwhile and a result to receive
// what the code leaves, let go of afterwards.
template <class Run> inline void Event_RunWithResult(Run run)
{
    const int32_t relative = g_ActionRelative;
    g_ActionRelative = 0;
    ScriptValue result = ScriptValue::Real(0);
    run(&result);
    // A real owns nothing: the usual result needs no call to let go of.
    if (result.Kind() != VALUE_REAL)
        ScriptValue::Free(&result);
    g_ActionRelative = relative;
}

// An event's code run for (self, other). The usual unit, bytecode, runs by `onMachine(result)`
// without the calls that choose how to run it (the machine reports its own errors); any other by
// Code_ExecuteReportError.
template <class OnMachine>
inline void Event_RunCode(CCode* code, CGameInstance* self, CGameInstance* other, OnMachine onMachine)
{
    Event_RunWithResult([code, self, other, &onMachine](ScriptValue* result) {
        if (Code_RunsOnMachine(code)) {
            Error_ClearFlag();
            onMachine(result);
        } else {
            Code_ExecuteReportError(self, other, code, result);
        }
    });
}
