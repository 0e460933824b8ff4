/*
 * Joins, converts and rewrites texts without keeping state between calls. Both conversions walk
 * the input one code point at a time through the codec of Support_Utf8, so malformed input becomes
 * replacement characters and the walk goes on. The line-break rewrite works inside the caller's
 * buffer, with a write index that never passes the read index.
 */
#include "Support/Support_String.h"

#include <cstring>

#include "Platform/MemoryManager.h"
#include "Support/Support_Utf8.h"

char* String_Concat(char* block, const char* s1, const char* s2, const char* s3, const char* s4, const char* s5,
                    const char* s6, const char* s7, const char* s8, const char* s9, const char* s10)
{
    const char* texts[] = {s1, s2, s3, s4, s5, s6, s7, s8, s9, s10};

    // Joined apart first: a text may be the block, which the resize may move or free.
    std::string joined;
    // A null text is skipped and does not end the list, so texts after it are still joined.
    for (const char* text : texts) {
        if (text != nullptr)
            joined += text;
    }
    if (joined.empty())
        return nullptr;

    // The extra byte holds the terminating zero: "ab" and "c" ask for 4 bytes.
    char* result = static_cast<char*>(MEM_REALLOC(block, joined.size() + 1));
    std::memcpy(result, joined.c_str(), joined.size() + 1);
    return result;
}

namespace {

constexpr char16_t kReplacementUnit = 0xFFFD;

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::u16string String_ToWide(std::string_view text)
{
    std::u16string wide;
    // Enough for any input: one to three bytes give at most one unit, and four bytes give two.
    wide.reserve(text.size());
    while (!text.empty()) {
        const Utf8Char c = Utf8_DecodeOne(text);
        text.remove_prefix(c.length);
        char16_t units[2];
        wide.append(units, Utf16_EncodeOne(c.codePoint, units));
    }
    return wide;
}

std::u16string String_ToWide(const char* text)
{
    return text == nullptr ? std::u16string() : String_ToWide(std::string_view(text));
}

std::string String_FromWide(std::u16string_view wide)
{
    std::string text;
    // Only a starting size, since one unit can take three bytes; the string grows when needed.
    text.reserve(wide.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        char32_t codePoint = wide[i];
        if (IsHighSurrogate(wide[i]) && i + 1 < wide.size() && IsLowSurrogate(wide[i + 1])) {
            // Each half carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (wide[i + 1] - 0xDC00u);
            ++i;
        } else if (IsHighSurrogate(wide[i]) || IsLowSurrogate(wide[i])) {
            codePoint = kReplacementUnit;
        }
        char bytes[4];
        text.append(bytes, Utf8_EncodeOne(codePoint, bytes));
    }
    return text;
}

std::string String_FromWide(const char16_t* wide)
{
    return wide == nullptr ? std::string() : String_FromWide(std::u16string_view(wide));
}

int String_HashToNewline(char* text)
{
    if (text == nullptr)
        return 0;
    size_t size = std::strlen(text);
    size_t read = 0;
    size_t write = 0;
    int count = 0;
    bool previousWasBackslash = false;
    while (read < size) {
        Utf8Char c = Utf8_DecodeOne(std::string_view(text + read, size - read));
        bool isHash = c.valid && c.codePoint == '#';
        if (isHash && previousWasBackslash) {
            // The backslash was written in the round before, so write is at least 1, and it was
            // counted then: "a\#b" becomes "a#b" with a count of 3.
            text[write - 1] = '#';  // the "\" just written becomes the "#"
        } else if (isHash) {
            text[write++] = '\r';
            ++count;
        } else {
            // Valid characters re-encode to the same bytes; ill-formed bytes are kept as they are.
            std::memmove(text + write, text + read, c.length);
            write += c.length;
            ++count;
        }
        // Looks at the character read, not the one written, so in "\##" the second "#" still
        // becomes a carriage return.
        previousWasBackslash = c.valid && c.codePoint == '\\';
        read += c.length;
    }
    text[write] = '\0';
    return count;
}

bool Util_IsPowerOfTwo(uint32_t n)
{
    // Subtracting 1 flips the lowest set bit and those below it: 8 & 7 is 0, but 12 & 11 leaves 8.
    // Zero needs its own test because it would pass.
    return n != 0 && (n & (n - 1)) == 0;
}
