/*
 * Searches, skips and replaces by code point in zero-terminated UTF-8, and collects output in a
 * size-capped builder. String_Replace alternates String_Pos and String_Skip over the text still
 * unread, appending each piece to the builder. Its caller then hands the builder to
 * String_SetResult, which turns an overflow into an error and an empty result.
 */
#include "Function/Function_StringText.h"

#include <cstring>

#include "Code/Code_Error.h"
#include "Code/Code_ErrorText.h"
#include "Function/Function_Args.h"
#include "Function/Function_DataInterface.h"
#include "Support/Support_Utf8.h"

void CStringBuilder::Append(std::string_view bytes)
{
    // Once a piece has been refused, a later shorter one must not slip in, or the text would have
    // a gap.
    if (m_overflowed)
        return;
    // The stored text never exceeds the limit, so this subtraction cannot wrap, whereas adding the
    // two sizes could. A result of exactly the limit still fits.
    if (bytes.size() > kStringResultLimit - m_text.size()) {
        m_overflowed = true;
        return;
    }
    m_text.append(bytes);
}

void String_ReportTooLong()
{
    Error_ShowAction(Error_FormatText("%s :: the resulting string would be longer than %zu bytes", Function_Name(),
                                      kStringResultLimit)
                         .c_str(),
                     false);
}

void String_SetResult(ScriptValue* result, const CStringBuilder& builder)
{
    if (builder.Overflowed()) {
        String_ReportTooLong();
        Function_SetText(result, {});
        return;
    }
    Function_SetText(result, builder.Text());
}

const char* String_Skip(const char* text, int64_t n)
{
    for (int64_t i = 0; i < n && *text != '\0'; ++i)
        Utf8NextCodepoint(&text);
    return text;
}

int32_t String_Pos(const char* needle, const char* text)
{
    if (needle == nullptr || text == nullptr || *needle == '\0' || *text == '\0')
        return -1;
    const int32_t length = Utf8Length(needle);
    const char* cursor = text;
    for (int32_t index = 0; *cursor != '\0'; ++index) {
        if (Utf8CompareN(cursor, needle, length) == 0)
            return index;
        Utf8NextCodepoint(&cursor);
    }
    return -1;
}

void String_Replace(CStringBuilder& out, const char* text, const char* needle, const char* replacement, bool all)
{
    if (text == nullptr)
        return;
    const int32_t needleLength = Utf8Length(needle);
    const char* rest = text;
    while (*rest != '\0') {
        const int32_t found = String_Pos(needle, rest);
        if (found < 0)
            break;
        // The index counts from rest, not from the start of the text.
        const char* occurrence = String_Skip(rest, found);
        out.Append(rest, occurrence);
        if (replacement != nullptr)
            out.Append(replacement);
        // Resuming behind the occurrence prevents overlaps: replacing "aa" by "b" in "aaa" leaves
        // "a" to search and gives "ba".
        rest = String_Skip(occurrence, needleLength);
        if (!all || out.Overflowed())
            break;
    }
    out.Append(rest);
}
