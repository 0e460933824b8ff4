#include "Script/Script_Main.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Code/Code_DataFile.h"
#include "Code/Code_Error.h"
#include "Platform/MemoryManager.h"
#include "Script/Script_Table.h"

namespace {

CScript** s_scripts = nullptr;
char** s_names = nullptr;
int32_t s_count = 0;

constexpr const char* kUndefined = "<undefined>";

}  // namespace

CScript::~CScript()
{
    delete code;
    MEM_FREE(text);
}

const char* CScript::GetText() const
{
    return text != nullptr ? text : "";
}

bool CScript::Compile()
{
    if (Code_HasCompiledTable()) {
        compiledEntry = Code_GetCompiledEntry(codeId);
        return true;
    }
    if (Code_HasBytecode()) {
        delete code;
        code = new CCode(codeId, false);
        return true;
    }
    if (text == nullptr || text[0] == '\0')
        return true;
    delete code;
    code = new CCode(text, false);
    const std::string unitName = std::string("Script.") + (name != nullptr ? name : "");
    return code->Compile(unitName.c_str());
}

void Script_ReplaceTable(CScript* const* scripts, char* const* names, int32_t count)
{
    Script_FreeAll();
    if (count <= 0)
        return;
    s_scripts = static_cast<CScript**>(MEM_ALLOC(sizeof(CScript*) * static_cast<size_t>(count)));
    s_names = static_cast<char**>(MEM_ALLOC(sizeof(char*) * static_cast<size_t>(count)));
    std::memcpy(s_scripts, scripts, sizeof(CScript*) * static_cast<size_t>(count));
    std::memcpy(s_names, names, sizeof(char*) * static_cast<size_t>(count));
    s_count = count;
}

bool Script_Prepare()
{
    for (int32_t i = 0; i < s_count; ++i) {
        CScript* script = s_scripts[i];
        if (script == nullptr || script->Compile())
            continue;
        const std::string message =
            std::string("COMPILATION ERROR in Script: ") + Script_GetName(i) + "\n" + Error_GetLastText();
        Error_Show(message.c_str(), true);
        return false;
    }
    return true;
}

CScript* Script_GetScript(int32_t index)
{
    return index >= 0 && index < s_count ? s_scripts[index] : nullptr;
}

bool Script_Exists(int32_t index)
{
    return Script_GetScript(index) != nullptr;
}

const char* Script_GetName(int32_t index)
{
    if (!Script_Exists(index) || s_names[index] == nullptr)
        return kUndefined;
    return s_names[index];
}

int32_t Script_Find(const char* name)
{
    if (name == nullptr)
        return -1;
    for (int32_t i = 0; i < s_count; ++i) {
        if (s_scripts[i] != nullptr && s_names[i] != nullptr && std::strcmp(s_names[i], name) == 0)
            return i;
    }
    return -1;
}

int32_t Script_Count()
{
    return s_count;
}

void Script_FreeAll()
{
    for (int32_t i = 0; i < s_count; ++i) {
        delete s_scripts[i];
        MEM_FREE(s_names[i]);
    }
    MEM_FREE(s_scripts);
    MEM_FREE(s_names);
    s_scripts = nullptr;
    s_names = nullptr;
    s_count = 0;
}

void Script_Free()
{
    Script_FreeAll();
}
