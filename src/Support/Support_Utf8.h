// The one UTF-8 codec of the system: single code points of a text of known length, and the
// zero-terminated texts of the engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

struct Utf8Char {
    char32_t codePoint;  // U+FFFD when not valid
    size_t length;       // bytes taken: the whole character, or the ill-formed part (at least 1)
    bool valid;
};

// Decodes the character at the start of a non-empty text. Overlong forms, surrogates, values above
// U+10FFFF, stray continuation bytes and cut sequences are ill-formed; the ill-formed part is the
// longest prefix that could have begun a valid character (at least one byte), so decoding resumes
// right after it.
Utf8Char Utf8_DecodeOne(std::string_view text);

// Writes the UTF-8 form of a code point (at most U+10FFFF) to out and answers its length, 1 to 4.
size_t Utf8_EncodeOne(char32_t codePoint, char out[4]);

// The engine's zero-terminated texts, decoded and encoded with the two above: code points up to
// U+10FFFF. Anything ill-formed decodes to kUtf8Replacement and consumes its ill-formed part (a
// byte that cannot start a character consumes itself; a sequence cut short consumes the bytes
// that could have begun it, never the byte that broke it). No read passes the terminating zero.
constexpr uint32_t kUtf8Replacement = 0xFFFD;
// Most bytes Utf8PutCodepoint writes.
constexpr int32_t kUtf8MaxPutBytes = 4;
// Number of code points; 0 for nullptr.
int32_t Utf8Length(const char* text);
// Decodes the code point at the cursor and advances past it; at the terminating zero (or for a
// null cursor) it answers 0 and leaves the cursor there.
uint32_t Utf8NextCodepoint(const char** cursor);
inline uint32_t Utf8NextCodepoint(char** cursor)
{
    return Utf8NextCodepoint(const_cast<const char**>(cursor));
}
// Writes the code point as 1 to 4 bytes (no terminating zero) and advances; a surrogate or a value
// above U+10FFFF, which no text can hold, is written as kUtf8Replacement.
void Utf8PutCodepoint(char** cursor, uint32_t codepoint);
// The code point as one unit of a 16-bit text: those above U+FFFF become kUtf8Replacement.
char16_t Utf8_To16(uint32_t codepoint);
// Writes the code point (at most U+10FFFF) as UTF-16: one unit, or the surrogate pair of one above
// U+FFFF. Answers the number of units, 1 or 2.
size_t Utf16_EncodeOne(char32_t codePoint, char16_t out[2]);
// Compares two texts code point by code point: at the first difference, or at the end of either,
// the code point of a minus that of b (0 when equal). nullptr counts as the empty text.
int32_t Utf8Compare(const char* a, const char* b);
// The same over at most n code points: 0 when the first n code points are equal.
int32_t Utf8CompareN(const char* a, const char* b, int32_t n);
// Length in 16-bit units of a zero-terminated 16-bit text; 0 for nullptr.
size_t Utf16Length(const char16_t* text);
