/*
 * Converts between code points and their UTF-8 or UTF-16 forms. The functions for zero-terminated
 * texts cut a short view at the cursor and hand it to the same decoder that serves texts of known
 * length, so both judge ill-formed input alike. Counting and comparing are loops over that cursor
 * step, which moves at least one byte until it meets the terminating zero and then stays there.
 */
#include "Support/Support_Utf8.h"

#include <climits>

namespace {

constexpr char32_t kReplacementChar = 0xFFFD;

}  // namespace

Utf8Char Utf8_DecodeOne(std::string_view text)
{
    // An empty text gets this answer too, with a length of 1 and no byte behind it, so the callers
    // here test for the end first.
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
    // C0 and C1 could only begin overlong forms, so two-byte leads start at C2. Continuation bytes
    // and leads above F4 fall through to the last branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        // E0 A0 begins U+0800, the first value that needs three bytes, and ED 9F is the last pair
        // before the surrogates at U+D800.
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        // F0 90 begins U+10000 and F4 8F ends at U+10FFFF.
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
        // The failing byte is left for the next call: E2 82 41 answers length 2, and decoding
        // resumes at 41.
        if (byte < low || byte > high)
            return {kReplacementChar, i, false};
        // Each byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        codePoint = codePoint << 6 | (byte & 0x3F);
        // Only the second byte has a narrowed range; later ones take the full 80 to BF.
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
        // The shift binds tighter than the "|": U+00E9 gives C3 A9.
        out[0] = static_cast<char>(0xC0 | codePoint >> 6);
        out[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 2;
    }
    // Surrogates are not filtered here; String_FromWide and Utf8PutCodepoint replace them before
    // they call.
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

namespace {

// The view of the character at p: up to 4 bytes, ending before the terminating zero.
std::string_view CharacterAt(const char* p)
{
    size_t length = 0;
    // A byte is read only after those before it proved nonzero, so the scan cannot run past the
    // end of the text.
    while (length < 4 && p[length] != '\0')
        ++length;
    return std::string_view(p, length);
}

}  // namespace

uint32_t Utf8NextCodepoint(const char** cursor)
{
    if (cursor == nullptr || *cursor == nullptr || **cursor == '\0')
        return 0;
    const Utf8Char c = Utf8_DecodeOne(CharacterAt(*cursor));
    *cursor += c.length;
    return c.codePoint;
}

int32_t Utf8Length(const char* text)
{
    if (text == nullptr)
        return 0;
    int32_t count = 0;
    while (*text != '\0') {
        Utf8NextCodepoint(&text);
        ++count;
    }
    return count;
}

void Utf8PutCodepoint(char** cursor, uint32_t codepoint)
{
    if (cursor == nullptr || *cursor == nullptr)
        return;
    // Checked before encoding, because Utf8_EncodeOne would write bytes for such values that the
    // decoder rejects.
    const bool encodable = codepoint <= 0x10FFFF && (codepoint < 0xD800 || codepoint > 0xDFFF);
    *cursor += Utf8_EncodeOne(encodable ? codepoint : kReplacementChar, *cursor);
}

char16_t Utf8_To16(uint32_t codepoint)
{
    return static_cast<char16_t>(codepoint <= 0xFFFF ? codepoint : kReplacementChar);
}

size_t Utf16_EncodeOne(char32_t codePoint, char16_t out[2])
{
    if (codePoint < 0x10000) {
        out[0] = static_cast<char16_t>(codePoint);
        return 1;
    }
    // U+1F600 leaves 0xF600: the high ten bits 0x3D give D83D, the low ten 0x200 give DE00.
    const char32_t v = codePoint - 0x10000;
    out[0] = static_cast<char16_t>(0xD800 + ((v >> 10) & 0x3FF));
    out[1] = static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    return 2;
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
        // Both texts have ended. Their cursors no longer move, so without this Utf8Compare would
        // go on for INT32_MAX rounds.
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
