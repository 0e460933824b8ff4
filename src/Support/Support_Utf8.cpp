#include "Support/Support_Utf8.h"

namespace {

constexpr char32_t kReplacementChar = 0xFFFD;

}  // namespace

Utf8Char Utf8_DecodeOne(std::string_view text)
{
    const Utf8Char invalidByte{kReplacementChar, 1, false};
    if (text.empty())
        return invalidByte;
    unsigned lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80)
        return {lead, 1, true};

    // Length of the sequence and the range its second byte must lie in (this excludes overlong
    // forms, surrogates and values above U+10FFFF).
    size_t length = 0;
    unsigned low = 0x80, high = 0xBF;
    char32_t codePoint = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return invalidByte;
    }

    for (size_t i = 1; i < length; ++i) {
        if (i >= text.size())
            return {kReplacementChar, i, false};
        unsigned byte = static_cast<unsigned char>(text[i]);
        if (byte < low || byte > high)
            return {kReplacementChar, i, false};
        codePoint = codePoint << 6 | (byte & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {codePoint, length, true};
}

size_t Utf8_EncodeOne(char32_t codePoint, char out[4])
{
    if (codePoint < 0x80) {
        out[0] = static_cast<char>(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        out[0] = static_cast<char>(0xC0 | codePoint >> 6);
        out[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 2;
    }
    if (codePoint < 0x10000) {
        out[0] = static_cast<char>(0xE0 | codePoint >> 12);
        out[1] = static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        out[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | codePoint >> 18);
    out[1] = static_cast<char>(0x80 | (codePoint >> 12 & 0x3F));
    out[2] = static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
    out[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 4;
}
