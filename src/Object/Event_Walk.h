// An event performed for one instance after another, each instance its own self and other, as
// Event_PerformFound performs it for each: a pass's walk over the instances of an object finds the
// handler once (again only when the handlers changed meanwhile) and makes its code ready for the
// machine once (VM_RunSetup.h), so that each instance pays only for what differs. Inline: the walk
// passes here at every instance. Main thread only.
#pragma once

#include <cstdint>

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

    // The event found last for `instance` as self and other.
    void Perform(CGameInstance* instance)
    {
        if (m_event == nullptr)
            return;
        Event_RunFound(instance, m_foundIn, m_type, m_subtype, [this, instance] {
            CCode* const code = m_event->code;
            if (m_onMachine && code == m_code && code->bytecode == m_bytecode && g_Options.useBytecode)
                RunReady(code, instance);
            else
                RunOther(code, instance);
        });
    }

private:
    void FindAgain();
    // The code of a unit the machine runs, made ready for it, or any other unit's way.
    void RunOther(CCode* code, CGameInstance* instance);

    // The unit made ready, on the machine (Event_RunCode's way for it).
    void RunReady(CCode* code, CGameInstance* instance)
    {
        Event_RunWithResult([this, code, instance](ScriptValue* result) {
            Error_ClearFlag();
            Code_RunOnMachineSetup(&m_run, instance, instance, code, result);
        });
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
