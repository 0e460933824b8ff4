// Cutting UTF-8 text into lines, and measuring it.
#include "Graphics/Graphics_Text.h"

#include "Font/Font_Class.h"
#include "Support/Support_String.h"
#include "Support/Support_Utf8.h"

#include <algorithm>
#include <string>

namespace {

constexpr char16_t kCarriageReturn = 13;
constexpr char16_t kLineFeed = 10;
constexpr char16_t kSpace = ' ';

// Cuts a line [start, end) of the buffer; an empty line is kept only when `keepEmpty`.
void CutLine(TextLayout* layout, size_t start, size_t end, bool keepEmpty)
{
    layout->buffer[end] = 0;
    if (end > start || keepEmpty)
        layout->lines.push_back(layout->buffer.data() + start);
}

void LayoutPlain(TextLayout* layout, size_t n)
{
    std::vector<char16_t>& text = layout->buffer;
    size_t s = 0;
    while (s < n) {
        size_t p = s;
        while (p < n && text[p] != kCarriageReturn && text[p] != kLineFeed)
            ++p;
        CutLine(layout, s, p, true);
        s = p + 1;
    }
}

// The end of a line whose last character lies before i, without its trailing spaces.
size_t DropTrailingSpaces(const std::vector<char16_t>& text, size_t s, size_t i)
{
    while (i > s && text[i - 1] == kSpace)
        --i;
    return i;
}

void LayoutWrapped(TextLayout* layout, size_t n, int32_t width, CFontCX* font)
{
    std::vector<char16_t>& text = layout->buffer;
    size_t s = 0;
    while (s < n) {
        size_t i = s;
        while (i < n && text[i] == kSpace)
            ++i;
        int32_t sum = 0;
        while (i < n && sum < width && text[i] != kCarriageReturn) {
            sum += font->GlyphAdvance(text[i]);
            ++i;
        }
        if (sum > width)
            --i;
        size_t p;
        bool byReturn = false;
        if (i < n && text[i] == kCarriageReturn) {
            p = i;
            byReturn = true;
        } else if (i == s) {
            break;  // not even one character fits
        } else if (i == n || text[i] == kSpace) {
            p = DropTrailingSpaces(text, s, i);
        } else {
            size_t j = i;
            while (j > s + 1 && text[j - 1] != kSpace)
                --j;
            if (j > s + 1) {
                p = DropTrailingSpaces(text, s, j - 1);
            } else {
                // No space before the word: it is kept whole, however wide.
                while (i < n && text[i] != kSpace)
                    ++i;
                p = i;
            }
        }
        CutLine(layout, s, p, byReturn);
        s = p + 1;
    }
}

}  // namespace

void GR_Text_Layout(const char* text, int32_t width, TextLayout* layout)
{
    layout->buffer.clear();
    layout->lines.clear();
    if (text == nullptr)
        return;
    // The "#" conversion works on a copy: the caller's text stays as it was.
    std::string copy(text);
    String_HashToNewline(copy.data());
    const char* cursor = copy.c_str();
    while (*cursor != 0)
        layout->buffer.push_back(Utf8_To16(Utf8NextCodepoint(&cursor)));
    const size_t n = layout->buffer.size();
    layout->buffer.push_back(0);
    if (width < 0 || width == kTextNoWrap)
        LayoutPlain(layout, n);
    else
        LayoutWrapped(layout, n, width, GR_Text_SelectFont());
}

int32_t GR_Text_Width(const char* text, int32_t width)
{
    TextLayout layout;
    GR_Text_Layout(text, width, &layout);
    CFontCX* font = GR_Text_SelectFont();
    int32_t widest = 0;
    for (const char16_t* line : layout.lines)
        widest = std::max(widest, font->StringWidth(line));
    return widest;
}

int32_t GR_Text_Height(const char* text, int32_t separation, int32_t width)
{
    TextLayout layout;
    GR_Text_Layout(text, width, &layout);
    if (layout.lines.empty())
        return 0;
    const int32_t lineHeight = GR_Text_SelectFont()->GetMaxGlyphHeight();
    const int64_t step = separation < 0 ? lineHeight : separation;
    // A script's separation can be any int: the sum is taken in 64 bits and capped.
    const int64_t height = lineHeight + step * static_cast<int64_t>(layout.lines.size() - 1);
    return static_cast<int32_t>(std::min<int64_t>(height, INT32_MAX));
}
