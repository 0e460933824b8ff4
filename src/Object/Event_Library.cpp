// Library initialisation code: texts run once at game start, each with a temporary instance.
#include <cstdio>
#include <string>
#include <vector>

#include "Code/Code_Error.h"
#include "Code/Code_Main.h"
#include "Object/Event_Main.h"
#include "Object/Instance_Main.h"
#include "Platform/MemoryManager.h"

namespace {

// Owned copies in order of registration. A null text still takes a slot, so the number in a unit
// name is its registration index.
std::vector<char*> s_texts;

}  // namespace

void Run_AddLibraryInitCode(const char* text)
{
    s_texts.push_back(text != nullptr ? MEM_STRDUP(text) : nullptr);
}

void Run_LibraryInitCode()
{
    // The size is read anew on each round, so a text added while an earlier one runs is still
    // reached.
    for (size_t i = 0; i < s_texts.size(); ++i) {
        if (s_texts[i] == nullptr || s_texts[i][0] == '\0')
            continue;
        CCode code(s_texts[i], false);
        char name[32];
        std::snprintf(name, sizeof name, "Library.%zu", i);
        if (!code.Compile(name)) {
            const std::string message =
                std::string("COMPILATION ERROR in library initialization code\n") + Error_GetLastText();
            // Once the report returns, the loop goes on with the next text.
            Error_Show(message.c_str(), true);
            continue;
        }
        CGameInstance temporary(0, 0, 0, 0, false);
        ScriptValue result = ScriptValue::Real(0);
        Code_ExecuteReportError(&temporary, &temporary, &code, &result);
        ScriptValue::Free(&result);
    }
}

void Run_FreeLibraryInitCode()
{
    for (char* text : s_texts)
        MEM_FREE(text);
    // Drops the freed pointers, so a second call frees nothing twice.
    s_texts.clear();
}
