// Repetition and replacement. Results longer than kStringResultLimit are refused with a run-time
// error instead of exhausting memory.
#include <cstring>

#include "Function/Function_String.h"
#include "Function/Function_StringText.h"

namespace {

void Replace(ScriptValue* result, int32_t argc, const ScriptValue* args, bool all)
{
    Function_SetText(result, {});
    if (!Function_ArgCountIs(argc, 3))
        return;
    CStringBuilder out;
    String_Replace(out, Function_TextOf(&args[0]), Function_TextOf(&args[1]), Function_TextOf(&args[2]), all);
    String_SetResult(result, out);
}

}  // namespace

// string_repeat(text, n): the text rounded(n) times; empty for an empty text or n below 1.
void F_StringRepeat(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Function_SetText(result, {});
    if (!Function_ArgCountIs(argc, 2))
        return;
    const char* text = Function_TextOf(&args[0]);
    const int32_t count = Function_RoundInt32(Function_Real(args, 1));
    if (text == nullptr || *text == '\0' || count < 1)
        return;
    const size_t length = std::strlen(text);
    if (length > kStringResultLimit / static_cast<size_t>(count)) {
        String_ReportTooLong();
        return;
    }
    CStringBuilder out;
    for (int32_t i = 0; i < count; ++i)
        out.Append(std::string_view(text, length));
    String_SetResult(result, out);
}

// string_replace(text, needle, replacement): the first occurrence replaced.
void F_StringReplace(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Replace(result, argc, args, false);
}

// string_replace_all(text, needle, replacement): every occurrence, left to right, not overlapping.
void F_StringReplaceAll(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Replace(result, argc, args, true);
}
