/*
 * Takes from a code unit what its runs share, and marks the context dirty so that the next run
 * rebuilds it from that unit.
 */
#include "VM/VM_RunSetup.h"

void CVMRunSetup::Prepare(const char* name, VMBuffer* code, VMBuffer* lineTable, const char* sourceText)
{
    m_unit = VMUnitView{};
    m_unit.name = name != nullptr ? name : "";
    m_unit.codeBuffer = code;
    m_unit.lineTable = lineTable;
    m_unit.sourceText = sourceText;
    if (code != nullptr) {
        m_unit.code = code->data;
        // Cut to whole 4-byte words: a size of 10 gives 8.
        m_unit.codeLength = static_cast<uint32_t>(code->size) & ~3u;
    }
    m_runnable = code != nullptr && code->data != nullptr && code->size >= 4;
    m_kinds = nullptr;
    m_dirty = true;
}

void CVMRunSetup::Reset()
{
    m_context = VMContext(&m_unit, nullptr, nullptr);
    m_dirty = false;
}
