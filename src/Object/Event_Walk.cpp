#include "Object/Event_Walk.h"

void CEventWalk::FindAgain()
{
    // Changed handlers may have freed the unit made ready, and a new one may take its addresses:
    // the next run makes its unit ready again.
    m_onMachine = false;
    m_foundAt = Event_HandlersVersion();
    m_foundIn = -1;
    m_event = Event_FindHandler(m_objectIndex, m_type, m_subtype, &m_foundIn);
}

void CEventWalk::RunOther(CCode* code, CGameInstance* instance)
{
    Event_RunCode(code, instance, instance, [this, code, instance](ScriptValue* result) {
        m_code = code;
        m_bytecode = code->bytecode;
        m_onMachine = true;
        m_run.Prepare(code->name, code->bytecode, code->lineInfo, code->sourceCopy);
        Code_RunOnMachineSetup(&m_run, instance, instance, code, result);
    });
}
