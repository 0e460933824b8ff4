/*
 * Turns bytes into Base64 text and back, in groups of three bytes to four characters, each group
 * passing through one 24-bit value. The encoder trusts the caller to size the output with
 * Base64_EncodedSize, while the decoder is held to the size it is given. Decoding looks characters
 * up by range tests that must agree with the order of the alphabet string.
 */
#include "Support/Support_Base64.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

int Base64_IndexOf(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

bool Base64_IsChar(char c)
{
    return Base64_IndexOf(c) >= 0;
}

size_t Base64_EncodedSize(size_t length)
{
    // A started group counts as a whole one: 4 bytes give (4 + 2) / 3 = 2 groups, so 8 characters
    // and the terminator, 9.
    return (length + 2) / 3 * 4 + 1;
}

size_t Base64_Encode(const uint8_t* data, size_t length, char* out)
{
    if (out == nullptr)
        return 0;
    if (data == nullptr)
        length = 0;
    size_t written = 0;
    for (size_t i = 0; i < length; i += 3) {
        size_t group = length - i < 3 ? length - i : 3;
        // The first byte goes to the top of the 24 bits, so a short group leaves zeros below it:
        // the single byte 0x41 gives indices 16, 16 and then two pads, "QQ==".
        uint32_t bits = static_cast<uint32_t>(data[i]) << 16;
        if (group > 1)
            bits |= static_cast<uint32_t>(data[i + 1]) << 8;
        if (group > 2)
            bits |= data[i + 2];
        out[written++] = kAlphabet[bits >> 18 & 63];
        out[written++] = kAlphabet[bits >> 12 & 63];
        out[written++] = group > 1 ? kAlphabet[bits >> 6 & 63] : '=';
        out[written++] = group > 2 ? kAlphabet[bits & 63] : '=';
    }
    out[written] = '\0';
    return written;
}

size_t Base64_Decode(const char* text, size_t size, uint8_t* out, bool terminate)
{
    if (out == nullptr || size == 0)
        return 0;
    // One byte is held back even when no terminator is asked for, so size 1 decodes nothing.
    size_t limit = size - 1;
    size_t written = 0;
    if (text != nullptr) {
        uint32_t bits = 0;
        int count = 0;  // characters of the current group
        for (const char* p = text; written < limit; ++p) {
            int index = Base64_IndexOf(*p);
            if (index < 0)
                break;  // "=", a foreign character or the terminator
            bits = bits << 6 | static_cast<uint32_t>(index);
            if (++count < 4)
                continue;
            uint8_t group[3] = {static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 8),
                                static_cast<uint8_t>(bits)};
            for (int k = 0; k < 3 && written < limit; ++k)
                out[written++] = group[k];
            bits = 0;
            count = 0;
        }
        // A final group of 2 or 3 characters carries 1 or 2 bytes.
        if (count >= 2) {
            // Shifts the short group up to where a full one would lie. "QQ" gives 16 << 6 | 16 =
            // 0x410, shifted by 12 to 0x410000, whose top byte is 0x41. A single leftover
            // character has just 6 bits, less than a byte, and is dropped.
            bits <<= 6 * (4 - count);
            for (int k = 0; k < count - 1 && written < limit; ++k)
                out[written++] = static_cast<uint8_t>(bits >> (16 - 8 * k));
        }
    }
    if (terminate)
        out[written] = 0;
    return written;
}
