// Pieces of texts: copying, single characters and bytes, deleting and inserting. Positions are
// rounded to whole numbers (halves to even) and count code points from 1; everything is checked
// against the text, so no position reads or writes outside it.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

#include "Code/Code_Error.h"
#include "Code/Code_ErrorText.h"
#include "VM/VM_Operand.h"
#include "Function/Function_String.h"
#include "Function/Function_StringText.h"
#include "Function/Function_DataInterface.h"
#include "Support/Support_Utf8.h"

namespace {

// True when the call passed exactly these kinds of arguments.
bool KindsAre(int32_t argc, const ScriptValue* args, std::initializer_list<uint32_t> kinds)
{
    if (argc != static_cast<int32_t>(kinds.size()))
        return false;
    for (uint32_t kind : kinds) {
        if (args++->Kind() != kind)
            return false;
    }
    return true;
}

// A 1-based position as a 0-based index, raised to 0.
int64_t IndexFrom(double position)
{
    return std::max<int64_t>(static_cast<int64_t>(Function_RoundInt32(position)) - 1, 0);
}

void SetPiece(ScriptValue* result, const char* begin, const char* end)
{
    Function_SetText(result, std::string_view(begin, static_cast<size_t>(end - begin)));
}

}  // namespace

// string_copy(text, index, count): count code points from index; an index just past the end gives
// the empty string, one further is an error.
void F_StringCopy(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Function_SetText(result, {});
    if (!KindsAre(argc, args, {VALUE_STRING, VALUE_REAL, VALUE_REAL}))
        return;
    const char* text = Function_TextOf(&args[0]);
    const int32_t index = Function_RoundInt32(args[1].real);
    const int32_t count = Function_RoundInt32(args[2].real);
    const int64_t start = std::max<int64_t>(static_cast<int64_t>(index) - 1, 0);
    int64_t n = std::max<int32_t>(count, 0);
    const int64_t length = Utf8Length(text);
    if (start + n > length)
        n = length - start;
    if (n < 0) {
        Error_ShowAction(
            Error_FormatText("string_copy(%s, %d, %d): Index is out of bounds", text, index, count).c_str(), false);
        return;
    }
    const char* from = String_Skip(text, start);
    SetPiece(result, from, String_Skip(from, n));
}

// string_char_at(text, index): the character as a new string; empty past the end.
void F_StringCharAt(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Function_SetText(result, {});
    if (!KindsAre(argc, args, {VALUE_STRING, VALUE_REAL}))
        return;
    const char* at = String_Skip(Function_TextOf(&args[0]), IndexFrom(args[1].real));
    SetPiece(result, at, String_Skip(at, 1));
}

// string_byte_at(text, index): the byte, clamped into the text, as a signed value (bytes 128 to
// 255 give -128 to -1, as games expect); 0 for an empty text.
void F_StringByteAt(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (!KindsAre(argc, args, {VALUE_STRING, VALUE_REAL}))
        return;
    const char* text = Function_TextOf(&args[0]);
    const auto length = static_cast<int64_t>(std::strlen(text));
    if (length == 0)
        return;
    const int64_t index = std::min(IndexFrom(args[1].real), length - 1);
    Function_SetReal(result, static_cast<signed char>(text[index]));
}

// string_set_byte_at(text, pos, byte): a copy with one byte replaced by the low 8 bits of the
// value; a position outside the text is an error and leaves the copy unchanged.
void F_StringSetByteAt(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    const char* text = argc >= 1 ? Function_TextOf(&args[0]) : nullptr;
    std::string copy = text != nullptr ? text : "";
    if (KindsAre(argc, args, {VALUE_STRING, VALUE_REAL, VALUE_REAL})) {
        const int64_t index = static_cast<int64_t>(Function_RoundInt32(args[1].real)) - 1;
        if (index < 0 || index >= static_cast<int64_t>(copy.size()))
            Error_ShowAction("string_set_byte_at : index beyond end of string", false);
        else
            copy[static_cast<size_t>(index)] = static_cast<char>(VM_TruncateToLong(args[2].real) & 0xFF);
    }
    Function_SetText(result, copy);
}

// string_delete(text, index, count): the text without count code points from index; unchanged
// when index lies outside the text or count is below 1.
void F_StringDelete(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Function_SetText(result, {});
    if (!Function_ArgCountIs(argc, 3))
        return;
    const char* text = Function_TextOf(&args[0]);
    const int64_t begin = static_cast<int64_t>(Function_RoundInt32(Function_Real(args, 1))) - 1;
    const int32_t count = Function_RoundInt32(Function_Real(args, 2));
    if (text == nullptr)
        return;
    const int64_t length = Utf8Length(text);
    if (begin < 0 || begin >= length || count < 1) {
        Function_SetText(result, text);
        return;
    }
    const char* cut = String_Skip(text, begin);
    const char* rest = String_Skip(cut, std::min<int64_t>(count, length - begin));
    std::string kept(text, cut);
    kept += rest;
    Function_SetText(result, kept);
}

// string_insert(substring, text, index): the substring inserted before code point index (at the
// start below 1, appended past the end); the empty string when either text is missing.
void F_StringInsert(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Function_SetText(result, {});
    if (!Function_ArgCountIs(argc, 3))
        return;
    const char* substring = Function_TextOf(&args[0]);
    const char* text = Function_TextOf(&args[1]);
    const int64_t index = IndexFrom(Function_Real(args, 2));
    if (substring == nullptr || text == nullptr)
        return;
    const char* at = String_Skip(text, index);
    CStringBuilder joined;
    joined.Append(text, at);
    joined.Append(substring);
    joined.Append(at);
    String_SetResult(result, joined);
}
