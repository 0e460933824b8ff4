#include "packgame/Pack_CodeQuote.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "Support/Support_ShownText.h"
#include "Support/Support_Utf8.h"

namespace packgame {

namespace {

// Bytes that hold `kPackQuotedCharacters` characters at least: a character or an ill-formed sequence
// takes 4 bytes at most, and the first one found may begin inside a character.
constexpr size_t kReachBytes = (kPackQuotedCharacters + 1) * 4;

bool IsContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// A line of the text ends at `at`: the text's end, a line feed, or a carriage return before either.
bool QuoteLineEndsAt(std::string_view text, size_t at)
{
    if (at >= text.size() || text[at] == '\n')
        return true;
    return text[at] == '\r' && (at + 1 == text.size() || text[at + 1] == '\n');
}

// Code as a message shows it: each run between tabs as Support_ShownText shows a name, uncut.
std::string ShownCode(std::string_view code)
{
    std::string shown;
    size_t at = 0;
    for (;;) {
        const size_t tab = std::min(code.find('\t', at), code.size());
        shown += Support_ShownText(code.substr(at, tab - at), tab - at);
        if (tab == code.size())
            return shown;
        shown += '\t';
        at = tab + 1;
    }
}

}  // namespace

std::string Pack_QuotedCodeLine(const std::string& source, int32_t position)
{
    const std::string_view text(source);
    size_t at = std::min(static_cast<size_t>(std::max<int32_t>(position, 0)), text.size());
    if (at < text.size() && text[at] == '\n' && at > 0 && text[at - 1] == '\r')
        --at;  // a place at the end of a CR LF line is the end of its text

    // Backwards within reach: the line's start, or else the first whole character there.
    size_t from = at > kReachBytes ? at - kReachBytes : 0;
    bool startInReach = from == 0;
    for (size_t i = at; i > from; --i) {
        if (text[i - 1] == '\n') {
            from = i;
            startInReach = true;
            break;
        }
    }
    for (int skipped = 0; !startInReach && skipped < 3 && from < at && IsContinuation(text[from]); ++skipped)
        ++from;
    // The starts of the characters from `from` to `at`.
    std::array<size_t, kReachBytes> before;
    size_t beforeCount = 0;
    for (size_t i = from; i < at;) {
        before[beforeCount++] = i;
        i += Utf8_DecodeOne(text.substr(i)).length;
        if (i > at)
            at = before[--beforeCount];  // `at` lies inside that character: it is the one meant
    }

    // Forwards: at most as many characters as are shown, and whether the line goes on after them.
    std::array<size_t, kPackQuotedCharacters + 1> after;  // the starts from `at`, then the end
    size_t afterCount = 0;
    size_t end = at;
    while (afterCount < kPackQuotedCharacters && !QuoteLineEndsAt(text, end)) {
        after[afterCount++] = end;
        end += Utf8_DecodeOne(text.substr(end)).length;
    }
    after[afterCount] = end;
    const bool lineGoesOn = !QuoteLineEndsAt(text, end);

    size_t takeBefore = beforeCount;
    size_t takeAfter = afterCount;
    if (!startInReach || lineGoesOn || beforeCount + afterCount > kPackQuotedCharacters) {
        takeBefore = std::min(beforeCount, kPackQuotedCharacters - std::min(afterCount, kPackQuotedCharacters / 2));
        takeAfter = std::min(afterCount, kPackQuotedCharacters - takeBefore);
    }
    const bool cutBefore = takeBefore < beforeCount || !startInReach;
    const bool cutAfter = takeAfter < afterCount || lineGoesOn;
    const size_t shownStart = takeBefore > 0 ? before[beforeCount - takeBefore] : at;
    const size_t shownEnd = after[takeAfter];

    const std::string lead = cutBefore ? "..." : "";
    const std::string shownBefore = ShownCode(text.substr(shownStart, at - shownStart));
    std::string quoted =
        "\n    " + lead + shownBefore + ShownCode(text.substr(at, shownEnd - at)) + (cutAfter ? "..." : "");
    if (!cutBefore && !cutAfter)
        return quoted;
    // The caret under the character at `at`: a blank for each character shown before it, a tab
    // for a tab, so that the two lines stay aligned whatever a tab's width.
    quoted += "\n    " + std::string(lead.size(), ' ');
    for (const char c : shownBefore) {
        if (!IsContinuation(c))
            quoted += c == '\t' ? '\t' : ' ';
    }
    return quoted + "^";
}

}  // namespace packgame
