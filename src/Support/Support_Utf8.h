// UTF-8 decoding and encoding of single code points, shared by the text helpers.
#pragma once

#include <cstddef>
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
