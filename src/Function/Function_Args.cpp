/*
 * Checks and converts the arguments of builtins and writes their text results. The count and kind
 * checks report a mismatch and return false, leaving the caller to stop. Text passes through
 * script values in one convention, shared by the reader and the writer: a string with a null
 * pointer is the empty string.
 */
#include "Function/Function_Args.h"

#include <cmath>
#include <cstring>

#include "Code/Code_Error.h"
#include "Code/Code_ErrorText.h"
#include "Code/Code_Function.h"
#include "Platform/MemoryManager.h"

const char* Function_Name()
{
    return g_CurrentBuiltin != nullptr ? g_CurrentBuiltin->name : "<unknown builtin>";
}

bool Function_ArgCountIs(int32_t argc, int32_t expected)
{
    if (argc == expected)
        return true;
    Error_ShowAction(Error_FormatText("%s :: Illegal argument count", Function_Name()).c_str(), false);
    return false;
}

int32_t Function_RoundInt32(double x)
{
    // nearbyint rounds in the current mode, which the engine leaves at round-to-nearest-even.
    const double r = std::nearbyint(x);
    // Written as a negated range test so that NaN, which fails every comparison, also gives
    // INT32_MIN. The range is tested after rounding: 2147483647.4 still fits, 2147483647.5 does
    // not.
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        return INT32_MIN;
    return static_cast<int32_t>(r);
}

const char* Function_TextOf(const ScriptValue* value)
{
    if (value->Kind() != VALUE_STRING)
        return nullptr;
    // A null result therefore means "not a string", never "empty string".
    return value->text != nullptr ? value->text : "";
}

void Function_SetText(ScriptValue* result, std::string_view text)
{
    result->kind = VALUE_STRING;
    result->text = nullptr;
    // Empty text needs no block.
    if (text.empty())
        return;
    auto* block = static_cast<char*>(MEM_ALLOC(text.size() + 1));
    std::memcpy(block, text.data(), text.size());
    block[text.size()] = '\0';
    result->text = block;
}

bool Function_CheckArguments(int32_t argc, const ScriptValue* args, int32_t expected,
                             std::initializer_list<uint32_t> kinds)
{
    if (argc != expected) {
        Error_ShowAction("Illegal argument count", false);
        return false;
    }
    int32_t i = 0;
    for (const uint32_t kind : kinds) {
        // Kinds beyond the argument count are ignored, and arguments beyond the listed kinds go
        // unchecked.
        if (i >= argc)
            break;
        if (args[i].kind != kind) {
            Error_ShowAction("Illegal argument type", false);
            return false;
        }
        ++i;
    }
    return true;
}
