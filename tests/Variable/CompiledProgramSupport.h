// A small compiled program for the tests of the natively built game's binding: a few table rows,
// slot counts and name lists. Installed for the life of the object; uninstalling also frees the
// global slots a load made and puts the name records' ids back.
#pragma once

#include <cstdint>
#include <vector>

#include "Code/Code_Compiled.h"
#include "Variable/Variable_Slots.h"

class CCompiledProgramScope {
public:
    CCompiledProgramScope(int32_t instanceSlots, int32_t globalSlots, NameRef* const* variableNames = nullptr,
                          NameRef* const* functionNames = nullptr, const CompiledCodeEntry* table = nullptr,
                          int32_t tableCount = 0)
        : m_saved(Code_GetCompiledProgram())
    {
        m_program.table = table;
        m_program.tableCount = tableCount;
        m_program.instanceSlotCount = instanceSlots;
        m_program.globalSlotCount = globalSlots;
        m_program.variableNames = variableNames;
        m_program.functionNames = functionNames;
        for (NameRef* const* list : {variableNames, functionNames}) {
            for (NameRef* const* ref = list; ref != nullptr && *ref != nullptr; ++ref)
                m_ids.push_back({*ref, (*ref)->id});
        }
        Variable_FreeGlobalSlots();
        Code_SetCompiledProgram(&m_program);
    }
    ~CCompiledProgramScope()
    {
        Variable_FreeGlobalSlots();
        Code_SetCompiledProgram(m_saved);
        for (const SavedId& saved : m_ids)
            saved.ref->id = saved.id;
    }
    CCompiledProgramScope(const CCompiledProgramScope&) = delete;
    CCompiledProgramScope& operator=(const CCompiledProgramScope&) = delete;

private:
    struct SavedId {
        NameRef* ref;
        int32_t id;
    };
    CompiledProgram m_program{};
    const CompiledProgram* m_saved;
    std::vector<SavedId> m_ids;
};
