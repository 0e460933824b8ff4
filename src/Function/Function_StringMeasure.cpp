// Lengths, search, counting and the code of the first character.
#include <cstring>

#include "Function/Function_String.h"
#include "Function/Function_StringText.h"
#include "Function/Function_DataInterface.h"
#include "Support/Support_Utf8.h"

void F_StringLength(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (Function_ArgCountIs(argc, 1))
        Function_SetReal(result, Utf8Length(Function_TextOf(&args[0])));
}

void F_StringByteLength(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (!Function_ArgCountIs(argc, 1))
        return;
    const char* text = Function_TextOf(&args[0]);
    Function_SetReal(result, text != nullptr ? static_cast<double>(std::strlen(text)) : 0.0);
}

// string_pos(needle, text): the 1-based code-point position of the first occurrence; 0 when
// there is none or either text is empty.
void F_StringPos(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (Function_ArgCountIs(argc, 2))
        Function_SetReal(result, String_Pos(Function_TextOf(&args[0]), Function_TextOf(&args[1])) + 1);
}

// string_count(needle, text): the byte positions at which the needle starts, overlapping
// occurrences included.
void F_StringCount(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (!Function_ArgCountIs(argc, 2))
        return;
    const char* needle = Function_TextOf(&args[0]);
    const char* text = Function_TextOf(&args[1]);
    if (needle == nullptr || text == nullptr || *needle == '\0')
        return;
    double count = 0;
    for (const char* at = std::strstr(text, needle); at != nullptr; at = std::strstr(at + 1, needle))
        ++count;
    Function_SetReal(result, count);
}

void F_Ord(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (!Function_ArgCountIs(argc, 1))
        return;
    const char* text = Function_TextOf(&args[0]);
    Function_SetReal(result, text != nullptr ? Utf8NextCodepoint(&text) : 0);
}
