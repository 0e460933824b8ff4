// Text helpers of the string builtins: code-point positions, search and replacement, and a
// result builder that refuses to grow past a fixed size. Texts are zero-terminated UTF-8;
// positions count code points from 0 here (the builtins show them from 1).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Value/Code_Value.h"
#include "Support/Support_Utf8.h"

// The most bytes a string builtin builds (the one bound on built texts); a longer result is a
// run-time error instead of a memory exhaustion.
constexpr size_t kStringResultLimit = VALUE_TEXT_LIMIT;

// Collects the bytes of a result up to kStringResultLimit; past it the builder keeps what it has
// and only remembers that it overflowed.
class CStringBuilder {
public:
    void Append(std::string_view bytes);
    void Append(const char* begin, const char* end)
    {
        Append(std::string_view(begin, static_cast<size_t>(end - begin)));
    }
    bool Overflowed() const { return m_overflowed; }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
    bool m_overflowed = false;
};

// Makes the result the builder's text. An overflowed builder reports "<builtin> :: the resulting
// string would be longer than 67108864 bytes" (run-time error, not fatal) and gives the empty
// string.
void String_SetResult(ScriptValue* result, const CStringBuilder& builder);
// Reports the overflow error alone.
void String_ReportTooLong();

// The cursor after the first n code points of text (at its terminating zero when it has fewer);
// n of 0 or less gives text itself.
const char* String_Skip(const char* text, int64_t n);

// The code-point index of the first occurrence of needle in text, or -1; -1 also when either is
// null or empty. The text is tried at every code-point position with Utf8CompareN.
int32_t String_Pos(const char* needle, const char* text);

// The worker of string_replace (all false) and string_replace_all (all true): the text with the
// first or every occurrence of needle replaced, left to right and not overlapping; the
// replacement is never searched again. A null text gives nothing, a null or empty needle is
// never found, a null replacement removes the occurrences.
void String_Replace(CStringBuilder& out, const char* text, const char* needle, const char* replacement, bool all);
