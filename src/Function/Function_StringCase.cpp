// Case mapping and character filters.
#include <locale.h>
#include <string>
#include <wctype.h>

#include "Function/Function_String.h"
#include "Function/Function_StringText.h"
#include "Function/Function_DataInterface.h"
#include "Support/Support_Locale.h"
#include "Support/Support_Utf8.h"

namespace {

// The user's default character classification, made once and used without touching the
// process-wide locale (other threads may be formatting text meanwhile); the "C" rules when the
// user's locale cannot be made.
class CUserLocale {
public:
    uint32_t Lower(uint32_t c) const
    {
        if (!m_locale.IsValid())
            return c;
        return iswupper_l(static_cast<wint_t>(c), m_locale.Get())
                   ? static_cast<uint32_t>(towlower_l(static_cast<wint_t>(c), m_locale.Get()))
                   : c;
    }
    uint32_t Upper(uint32_t c) const
    {
        if (!m_locale.IsValid())
            return c;
        return iswlower_l(static_cast<wint_t>(c), m_locale.Get())
                   ? static_cast<uint32_t>(towupper_l(static_cast<wint_t>(c), m_locale.Get()))
                   : c;
    }

private:
    CLocaleObject m_locale{LC_CTYPE_MASK};
};

// Maps every code point of a string argument; an unchanged one keeps its bytes as they were.
// Anything but a string gives the empty string.
void MapCase(ScriptValue* result, int32_t argc, const ScriptValue* args, bool upper)
{
    Function_SetText(result, {});
    if (!Function_ArgCountIs(argc, 1))
        return;
    const char* text = Function_TextOf(&args[0]);
    if (text == nullptr)
        return;
    static const CUserLocale locale;
    CStringBuilder out;
    while (*text != '\0') {
        const char* start = text;
        const uint32_t c = Utf8NextCodepoint(&text);
        const uint32_t mapped = upper ? locale.Upper(c) : locale.Lower(c);
        if (mapped == c) {
            out.Append(start, text);
        } else {
            char bytes[kUtf8MaxPutBytes];
            char* cursor = bytes;
            Utf8PutCodepoint(&cursor, mapped);
            out.Append(bytes, cursor);
        }
    }
    String_SetResult(result, out);
}

bool IsLetter(uint32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(uint32_t c)
{
    return c >= '0' && c <= '9';
}
bool IsLetterOrDigit(uint32_t c)
{
    return IsLetter(c) || IsDigit(c);
}

// Keeps the ASCII code points the test accepts, in order; anything but a string gives the empty
// string.
template <bool (*Keep)(uint32_t)> void Filter(ScriptValue* result, int32_t argc, const ScriptValue* args)
{
    Function_SetText(result, {});
    if (!Function_ArgCountIs(argc, 1))
        return;
    const char* text = Function_TextOf(&args[0]);
    if (text == nullptr)
        return;
    std::string kept;
    while (*text != '\0') {
        const uint32_t c = Utf8NextCodepoint(&text);
        if (Keep(c))
            kept += static_cast<char>(c);
    }
    Function_SetText(result, kept);
}

}  // namespace

void F_StringLower(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    MapCase(result, argc, args, false);
}

void F_StringUpper(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    MapCase(result, argc, args, true);
}

void F_StringLetters(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Filter<IsLetter>(result, argc, args);
}

void F_StringDigits(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Filter<IsDigit>(result, argc, args);
}

void F_StringLettersdigits(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Filter<IsLetterOrDigit>(result, argc, args);
}
