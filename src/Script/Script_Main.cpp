/*
 * Keeps the script table and binds each script to something that can run. Scripts and their names
 * sit in two parallel arrays under the same index, and the two are replaced and freed together. A
 * loader hands both over through Script_ReplaceTable, after which Script_Prepare compiles the
 * scripts in place. Lookups by index or name treat an empty slot as no script.
 */
#include "Script/Script_Main.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Code/Code_DataFile.h"
#include "Code/Code_Error.h"
#include "Code/Code_UnitNames.h"
#include "Platform/MemoryManager.h"
#include "Script/Script_Table.h"
#include "VM/VM_CodeKinds.h"

ScriptTable g_ScriptTable = {nullptr, 0};

namespace {

char** s_names = nullptr;

constexpr const char* kUndefined = "<undefined>";

}  // namespace

CScript::~CScript()
{
    // The name is left alone, since it belongs to the names array and is freed there.
    delete code;
    MEM_FREE(text);
}

const char* CScript::GetText() const
{
    return text != nullptr ? text : "";
}

// The forms are tried in a fixed order: a compiled table wins over bytecode, and bytecode over
// source text. Only compiling source can fail here.
bool CScript::Compile()
{
    if (Code_HasCompiledTable()) {
        compiledEntry = Code_GetCompiledEntry(codeId);
        return true;
    }
    if (Code_HasBytecode()) {
        // Dropping the earlier unit allows a script to be bound again without leaking it.
        delete code;
        code = new CCode(codeId, false);
        return true;
    }
    if (text == nullptr || text[0] == '\0')
        return true;
    delete code;
    code = new CCode(text, false);
    return code->Compile(Code_ScriptUnitName(name != nullptr ? name : "").c_str());
}

void Script_ReplaceTable(CScript* const* scripts, char* const* names, int32_t count)
{
    // The old table goes even when the new count is zero, so an empty chunk leaves no scripts
    // behind.
    Script_FreeAll();
    if (count <= 0)
        return;
    g_ScriptTable.scripts = static_cast<CScript**>(MEM_ALLOC(sizeof(CScript*) * static_cast<size_t>(count)));
    s_names = static_cast<char**>(MEM_ALLOC(sizeof(char*) * static_cast<size_t>(count)));
    std::memcpy(g_ScriptTable.scripts, scripts, sizeof(CScript*) * static_cast<size_t>(count));
    std::memcpy(s_names, names, sizeof(char*) * static_cast<size_t>(count));
    g_ScriptTable.count = count;
    VM_CodeUnitsChanged();
}

bool Script_Prepare()
{
    for (int32_t i = 0; i < g_ScriptTable.count; ++i) {
        CScript* script = g_ScriptTable.scripts[i];
        if (script == nullptr || script->Compile())
            continue;
        const std::string message =
            std::string("COMPILATION ERROR in Script: ") + Script_GetName(i) + "\n" + Error_GetLastText();
        Error_Show(message.c_str(), true);
        return false;
    }
    return true;
}

bool Script_Exists(int32_t index)
{
    return Script_GetScript(index) != nullptr;
}

const char* Script_GetName(int32_t index)
{
    // The existence test also keeps the index within s_names, which has the same length as the
    // script array.
    if (!Script_Exists(index) || s_names[index] == nullptr)
        return kUndefined;
    return s_names[index];
}

int32_t Script_Find(const char* name)
{
    if (name == nullptr)
        return -1;
    for (int32_t i = 0; i < g_ScriptTable.count; ++i) {
        if (g_ScriptTable.scripts[i] != nullptr && s_names[i] != nullptr && std::strcmp(s_names[i], name) == 0)
            return i;
    }
    return -1;
}

int32_t Script_Count()
{
    return g_ScriptTable.count;
}

void Script_FreeAll()
{
    // The notice is given while the code units still exist, before the loop deletes them.
    VM_CodeUnitsChanged();
    for (int32_t i = 0; i < g_ScriptTable.count; ++i) {
        delete g_ScriptTable.scripts[i];
        MEM_FREE(s_names[i]);
    }
    MEM_FREE(g_ScriptTable.scripts);
    MEM_FREE(s_names);
    g_ScriptTable.scripts = nullptr;
    s_names = nullptr;
    g_ScriptTable.count = 0;
}

void Script_Free()
{
    Script_FreeAll();
}
