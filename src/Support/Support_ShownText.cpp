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

}  // namespace

std::string Support_ShownText(std::string_view text, size_t maxBytes)
{
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        const Utf8Char c = Utf8_DecodeOne(text.substr(at));
        if (at + c.length > maxBytes)
            break;
        if (!c.valid) {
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
    if (at < text.size())
        out += "... (" + std::to_string(text.size()) + " bytes in all)";
    return out;
}

std::string Support_ShownText(const char* text, size_t maxBytes)
{
    return Support_ShownText(std::string_view(text != nullptr ? text : ""), maxBytes);
}
