// UTF-8 helpers of the engine's text handling (code points up to U+FFFF) and the length of
// zero-terminated 16-bit texts.
#include <cstdint>

#include "Services/DataWorld.h"
#include "Services/Graphics.h"

namespace {

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

}  // namespace

// The engine's texts carry 16-bit code units, so encoded surrogates decode like any other
// three-byte sequence (what Utf8PutCodepoint writes reads back unchanged); this is deliberately
// looser than strict UTF-8.
uint32_t Utf8NextCodepoint(const char** cursor)
{
    if (cursor == nullptr || *cursor == nullptr)
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(*cursor);
    const unsigned char lead = p[0];
    if (lead == 0)
        return 0;
    if (lead < 0x80) {
        *cursor += 1;
        return lead;
    }

    int continuations;
    uint32_t codepoint;
    uint32_t smallest;  // below this the sequence is overlong
    if ((lead & 0xE0) == 0xC0) {
        continuations = 1;
        codepoint = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        continuations = 2;
        codepoint = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        continuations = 3;
        codepoint = lead & 0x07;
        smallest = 0x10000;
    } else {
        *cursor += 1;  // a continuation byte or 0xF8..0xFF cannot start a sequence
        return kUtf8Replacement;
    }

    // Each byte is looked at only after the one before it turned out not to be the zero.
    int taken = 1;
    while (taken <= continuations && IsContinuation(p[taken])) {
        codepoint = (codepoint << 6) | (p[taken] & 0x3F);
        ++taken;
    }
    *cursor += taken;
    if (taken <= continuations || codepoint < smallest || codepoint > 0xFFFF)
        return kUtf8Replacement;
    return codepoint;
}

int32_t Utf8Length(const char* text)
{
    if (text == nullptr)
        return 0;
    int32_t count = 0;
    while (*text != 0) {
        Utf8NextCodepoint(&text);
        ++count;
    }
    return count;
}

void Utf8PutCodepoint(char** cursor, uint32_t codepoint)
{
    if (cursor == nullptr || *cursor == nullptr)
        return;
    const uint32_t c = codepoint & 0xFFFF;
    auto* out = reinterpret_cast<unsigned char*>(*cursor);
    int written;
    if (c < 0x80) {
        out[0] = static_cast<unsigned char>(c);
        written = 1;
    } else if (c < 0x800) {
        out[0] = static_cast<unsigned char>(0xC0 | ((c >> 6) & 0x1F));
        out[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        written = 2;
    } else {
        out[0] = static_cast<unsigned char>(0xE0 | ((c >> 12) & 0x0F));
        out[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        written = 3;
    }
    *cursor += written;
}

int32_t Utf8CompareN(const char* a, const char* b, int32_t n)
{
    const char* left = a != nullptr ? a : "";
    const char* right = b != nullptr ? b : "";
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t ca = Utf8NextCodepoint(&left);
        const uint32_t cb = Utf8NextCodepoint(&right);
        if (ca != cb)
            return static_cast<int32_t>(ca) - static_cast<int32_t>(cb);
        if (ca == 0)
            break;
    }
    return 0;
}

int32_t Utf8Compare(const char* a, const char* b)
{
    return Utf8CompareN(a, b, INT32_MAX);
}

size_t Utf16Length(const char16_t* text)
{
    if (text == nullptr)
        return 0;
    size_t length = 0;
    while (text[length] != 0)
        ++length;
    return length;
}
