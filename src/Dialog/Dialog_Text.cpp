/*
 * Builds bounded or rewritten copies of dialog texts, working on bytes and leaving the input as it
 * is.
 */
#include "Dialog/Dialog_Text.h"

std::string Dialog_CutUtf8(std::string_view text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return std::string(text);
    // With "a" and a two-byte character cut at 2, text[2] is a continuation byte, so the end moves
    // to 1 and "a" remains.
    size_t end = maxBytes;
    // A continuation byte at the cut belongs to a character that does not fit whole.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end));
}

std::string Dialog_OneLine(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

std::string Dialog_WithLineFeeds(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // In CR LF the CR is skipped and the LF copied on the next turn, giving one break.
        if (text[i] != '\r')
            out += text[i];
        else if (i + 1 >= text.size() || text[i + 1] != '\n')
            out += '\n';
    }
    return out;
}
