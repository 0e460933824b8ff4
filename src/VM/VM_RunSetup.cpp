#include "VM/VM_RunSetup.h"

void CVMRunSetup::Prepare(const char* name, VMBuffer* code, VMBuffer* lineTable, const char* sourceText)
{
    m_name = name != nullptr ? name : "";
    m_buffer = code;
    m_lineTable = lineTable;
    m_sourceText = sourceText;
    m_runnable = code != nullptr && code->data != nullptr && code->size >= 4;
    m_kinds = nullptr;
    m_dirty = true;
}

void CVMRunSetup::Reset()
{
    m_context = VMContext(m_name, nullptr, nullptr, m_buffer, m_lineTable, m_sourceText);
    m_dirty = false;
}
