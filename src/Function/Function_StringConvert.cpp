// Conversions between numbers, values and text, and characters from codes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Base/Base_Utils.h"
#include "Code/Code_Error.h"
#include "VM/VM_Operand.h"
#include "Function/Function_String.h"
#include "Platform/MemoryManager.h"
#include "Function/Function_DataInterface.h"
#include "Support/Support_Utf8.h"

namespace {

// string_format builds at most this many characters, and takes widths and decimals up to it.
constexpr int32_t kFormatLimit = 255;

// The number at the start of a text: only its ASCII characters count, blanks and control
// characters around them are dropped, then the longest leading part that reads as a number
// (C library rules); 0 when there is none.
double NumberFromText(const char* text)
{
    std::string ascii;
    while (*text != '\0') {
        const uint32_t c = Utf8NextCodepoint(&text);
        if (c < 128)
            ascii += static_cast<char>(c);
    }
    StringHolder trimmed;
    const char* number = VCL_Trim(trimmed, ascii.c_str());
    if (number == nullptr || *number == '\0')
        return 0.0;
    return std::strtod(number, nullptr);
}

}  // namespace

// real(x): a real unchanged, a string read as a number, anything else 0.
void F_Real(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (!Function_ArgCountIs(argc, 1))
        return;
    if (args[0].Kind() == VALUE_REAL)
        Function_SetReal(result, args[0].real);
    else if (args[0].Kind() == VALUE_STRING)
        Function_SetReal(result, NumberFromText(Function_TextOf(&args[0])));
}

// string(x): the text form of any value.
void F_String(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Function_SetText(result, {});
    if (!Function_ArgCountIs(argc, 1))
        return;
    char* buffer = nullptr;
    char* cursor = nullptr;
    size_t capacity = 0;
    ScriptValue::AppendText(&cursor, &buffer, &capacity, &args[0]);
    result->text = buffer;  // the result owns the block
}

// string_format(x, total, decimals): x printed in fixed point with trunc(decimals) decimals in a
// field of trunc(total) - trunc(decimals) characters (left-aligned when negative); a string x is
// returned unchanged. Widths and decimals beyond 255 are an error and are cut to 255, negative
// decimals count as 0, and the text is cut to 255 characters.
void F_StringFormat(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Function_SetText(result, {});
    if (!Function_ArgCountIs(argc, 3))
        return;
    if (args[0].Kind() == VALUE_STRING) {
        Function_SetText(result, Function_TextOf(&args[0]));
        return;
    }
    const double x = Function_Real(args, 0);
    const auto total = static_cast<double>(VM_TruncateToLong(Function_Real(args, 1)));
    const auto decimals = static_cast<double>(VM_TruncateToLong(Function_Real(args, 2)));
    const double width = total - decimals;
    if (width > kFormatLimit || width < -kFormatLimit || decimals > kFormatLimit)
        Error_ShowAction("string_format :: the width and the decimals must not exceed 255", false);
    const auto field = static_cast<int>(std::clamp(width, -static_cast<double>(kFormatLimit), double{kFormatLimit}));
    const auto precision = static_cast<int>(std::clamp(decimals, 0.0, double{kFormatLimit}));
    char text[kFormatLimit + 1];
    const int written = std::snprintf(text, sizeof text, "%*.*f", field, precision, x);
    Function_SetText(result, std::string_view(text, static_cast<size_t>(std::clamp(written, 0, kFormatLimit))));
}

// chr(x): the UTF-8 form of code point trunc(x), up to U+10FFFF (a surrogate or a larger value
// gives U+FFFD); a value below 128, negative ones included, gives the one byte x & 0x7F. Code 0
// gives the empty string.
void F_Chr(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Function_SetText(result, {});
    if (!Function_ArgCountIs(argc, 1))
        return;
    const int32_t code = VM_TruncateToInt(Function_Real(args, 0));
    char bytes[kUtf8MaxPutBytes];
    char* cursor = bytes;
    if (code < 128)
        *cursor++ = static_cast<char>(code & 0x7F);
    else
        Utf8PutCodepoint(&cursor, static_cast<uint32_t>(code));
    if (bytes[0] != '\0')
        Function_SetText(result, std::string_view(bytes, static_cast<size_t>(cursor - bytes)));
}

// ansi_char(x): the one byte rounded(x) & 0xFF, not converted to UTF-8; 0 gives the empty string.
void F_AnsiChar(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Function_SetText(result, {});
    if (!Function_ArgCountIs(argc, 1))
        return;
    const char byte = static_cast<char>(Function_RoundInt32(Function_Real(args, 0)) & 0xFF);
    if (byte != '\0')
        Function_SetText(result, std::string_view(&byte, 1));
}
