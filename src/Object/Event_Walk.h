// An event performed for one instance after another, each instance its own self and other, as
// Event_PerformFound performs it for each: a pass's walk over the instances of an object finds the
// handler once (again only when the handlers changed meanwhile) and makes its code ready for the
// machine once (VM_RunSetup.h), so that each instance pays only for what differs. Inline: the walk
// passes here at every instance. Main thread only.
#pragma once

#include <cstdint>
#include <utility>

#include "Object/Event_Main.h"
#include "Object/Event_Perform.h"
#include "VM/VM_RunSetup.h"

class CEventWalk {
public:
    CEventWalk(int32_t type, int32_t subtype) : m_type(type), m_subtype(subtype) {}
    CEventWalk(const CEventWalk&) = delete;
    CEventWalk& operator=(const CEventWalk&) = delete;

    // The handler of the event for instances of `objectIndex` (Event_FindHandler).
    void Find(int32_t objectIndex)
    {
        m_objectIndex = objectIndex;
        FindAgain();
    }
    // The handler found again when the handlers changed since it was found.
    void FindIfChanged()
    {
        if (Event_HandlersVersion() != m_foundAt)
            FindAgain();
    }

    // The event found last for `instance` as self and other, then for each further instance the
    // walk's `cursor` offers that the same run of the machine may take on (Handover): the walk
    // goes on past the instances taken. The cursor has `Peek` (the next instance the walk would
    // perform this event for, nullptr for none) and `Take` (passes it).
    template <class Cursor> void Perform(CGameInstance* instance, Cursor& cursor)
    {
        if (m_event == nullptr)
            return;
        Event_RunFound(instance, m_foundIn, m_type, m_subtype, [this, instance, &cursor] {
            CCode* const code = m_event->code;
            if (Ready(code))
                RunReady(code, instance, cursor);
            else
                RunOther(code, instance);
        });
    }

private:
    void FindAgain();
    // The code of a unit the machine runs, made ready for it, or any other unit's way.
    void RunOther(CCode* code, CGameInstance* instance);

    bool Ready(const CCode* code) const
    {
        return m_onMachine && code == m_code && code->bytecode == m_bytecode && g_Options.useBytecode;
    }

    // The unit made ready, on the machine (Event_RunCode's way for it), run on for the instances
    // handed over.
    template <class Cursor> void RunReady(CCode* code, CGameInstance* instance, Cursor& cursor)
    {
        std::pair<CEventWalk*, Cursor*> state{this, &cursor};
        Event_RunWithResult([this, code, instance, &state](ScriptValue* result) {
            Error_ClearFlag();
            Code_RunOnMachineSetupEach(&m_run, instance, instance, code, result, &Handover<Cursor>, &state);
        });
    }

    // The cursor's next instance, when the machine's run may take it on: performing the event for
    // it would find the same handler and run the same unit on the machine, with nothing else done
    // first (no room change holds it, no profiler times the run). Set up as Event_RunFound and
    // Event_RunWithResult set up each run: the same event, depth and object, the relative flag of
    // actions and the error flag cleared.
    template <class Cursor> static VMNextRunOf Handover(void* user)
    {
        auto* state = static_cast<std::pair<CEventWalk*, Cursor*>*>(user);
        CEventWalk& walk = *state->first;
        CGameInstance* next = state->second->Peek();
        if (next == nullptr || Event_HandlersVersion() != walk.m_foundAt || !walk.Ready(walk.m_event->code) ||
            Event_HeldByRoomChange(next, walk.m_type) || Profiler::IsEnabled())
            return {nullptr, nullptr};
        state->second->Take();
        g_ActionRelative = 0;
        Error_ClearFlag();
        return {next, next};
    }

    int32_t m_type;
    int32_t m_subtype;
    int32_t m_objectIndex = -1;
    uint64_t m_foundAt = 0;  // the handlers' version it was found at
    CEvent* m_event = nullptr;
    int32_t m_foundIn = -1;
    // The unit and bytecode the machine run was made ready for (its name, line table and source
    // text are made with its bytecode, and a bytecode buffer's bytes never move), and whether the
    // unit is one the machine runs (Code_RunsOnMachine but for the "-oldexec" option).
    CCode* m_code = nullptr;
    VMBuffer* m_bytecode = nullptr;
    bool m_onMachine = false;
    CVMRunSetup m_run;
};
