#include "Support/Support_ShownText.h"

#include "Support/Support_Utf8.h"

#include <cstdio>

namespace {

void PutEscape(std::string& out, const char* format, unsigned value)
{
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, format, value);
    out += escaped;
}

bool IsPrintableAscii(char c)
{
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x7F;
}

// Whether a line may keep the character as it stands: a line feed or a tab lays a message out.
bool KeepsLayout(char32_t codePoint, bool keepLayout)
{
    return keepLayout && (codePoint == '\n' || codePoint == '\t');
}

// The escaped form of the text's first whole characters within `maxBytes`; `at` ends where it
// stopped.
std::string EscapedPrefix(std::string_view text, size_t maxBytes, bool keepLayout, size_t& at)
{
    const size_t plainEnd = text.size() < maxBytes ? text.size() : maxBytes;
    std::string out;
    out.reserve(plainEnd);
    at = 0;
    while (at < text.size()) {
        // A run of printable ASCII, most of any text, stands as it is.
        size_t plain = at;
        while (plain < plainEnd && IsPrintableAscii(text[plain]))
            ++plain;
        if (plain > at) {
            out.append(text, at, plain - at);
            at = plain;
            continue;
        }
        const Utf8Char c = Utf8_DecodeOne(text.substr(at));
        if (at + c.length > maxBytes)
            break;
        if (c.valid && KeepsLayout(c.codePoint, keepLayout)) {
            out += static_cast<char>(c.codePoint);
        } else if (!c.valid) {
            for (size_t i = 0; i < c.length; ++i)
                PutEscape(out, "\\x%02x", static_cast<unsigned char>(text[at + i]));
        } else if (c.codePoint < 0x20 || c.codePoint == 0x7F) {
            PutEscape(out, "\\x%02x", static_cast<unsigned>(c.codePoint));
        } else if (c.codePoint >= 0x80 && c.codePoint <= 0x9F) {
            PutEscape(out, "\\u%04x", static_cast<unsigned>(c.codePoint));
        } else {
            out.append(text.substr(at, c.length));
        }
        at += c.length;
    }
    return out;
}

}  // namespace

std::string Support_ShownText(std::string_view text, size_t maxBytes)
{
    size_t at = 0;
    std::string out = EscapedPrefix(text, maxBytes, false, at);
    if (at < text.size())
        out += "... (" + std::to_string(text.size()) + " bytes in all)";
    return out;
}

std::string Support_ShownLines(std::string_view text)
{
    size_t at = 0;
    return EscapedPrefix(text, std::string_view::npos, true, at);
}

std::string Support_ShownText(const char* text, size_t maxBytes)
{
    return Support_ShownText(std::string_view(text != nullptr ? text : ""), maxBytes);
}
