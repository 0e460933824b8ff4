// Text layout and measuring over a font whose glyphs are all 10 pixels wide: "#" and line breaks,
// wrapping by words, and the block's width and height.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Font/FontChunk.h"
#include "Font/Font_Class.h"
#include "Graphics/Graphics_Text.h"

namespace {

// Loads a one-font chunk before each test, so text widths and line breaks can be worked out by
// counting characters. The tests then go through the text functions, which measure with whichever
// font is selected: font 0 from the chunk, or the default font once that one is deleted. Selection
// and alignment are state shared beyond the fixture, so the font is selected only after the chunk
// has loaded, and teardown deselects it before resetting the font table.
class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Font_Init();
        m_desc.name = "fnt_ten";
        // The line feed has a glyph of its own because wrapped text keeps it as an ordinary
        // character; carriage return and é are left out.
        for (char16_t c : std::u16string(u" ab#\\xW\n"))
            m_desc.glyphs.push_back(Glyph(c, 0, 0, 10, 12, 10));
        // At 40 pixels, one M is already wider than the 30-pixel measure used for lines that
        // cannot fit.
        m_desc.glyphs.push_back(Glyph('M', 0, 0, 40, 12, 40));
        m_chunk = std::make_unique<CFontChunk>(std::vector<const FontEntryDesc*>{&m_desc});
        ASSERT_TRUE(m_chunk->Load());
        GR_Text_SetFont(0);
    }
    void TearDown() override
    {
        GR_Text_SetFont(-1);
        GR_Text_FreeDefaultFont();
        Font_Init();
    }

    static std::vector<std::u16string> Lines(const char* text, int32_t width)
    {
        TextLayout layout;
        GR_Text_Layout(text, width, &layout);
        std::vector<std::u16string> lines;
        // The layout hands out raw pointers; copying them into strings lets the result outlive the
        // layout and compare by content.
        for (const char16_t* line : layout.lines)
            lines.emplace_back(line);
        return lines;
    }

    // Declared before the chunk, which is given its address, so it is destroyed after it.
    FontEntryDesc m_desc;
    std::unique_ptr<CFontChunk> m_chunk;
};

TEST_F(TextLayoutTest, LinesOfBreaksHashesAndWrapping)
{
    struct Case {
        const char* text;
        int32_t width;
        std::vector<std::u16string> lines;
    };
    // A line may fill the width exactly: "ab ab" takes 50 and stays whole at 50. Unwrapped, "\r"
    // and "\n" each end a line, so the pair leaves an empty one between.
    const Case cases[] = {
        // The measure stops inside the first word and no space lies before it: words kept whole.
        {"aaaa bbbb", 35, {u"aaaa", u"bbbb"}},
        // Broken at the space, the trailing space dropped.
        {"aaaa bbbb", 55, {u"aaaa", u"bbbb"}},
        {"aaaa bbbb", 90, {u"aaaa bbbb"}},
        {"aaaa bbbb", -1, {u"aaaa bbbb"}},
        {"aaaa bbbb", kTextNoWrap, {u"aaaa bbbb"}},
        {"ab ab ab", 50, {u"ab ab", u"ab"}},
        {"    ", 20, {}},
        {"a#b", -1, {u"a", u"b"}},
        {"a\\#b", -1, {u"a#b"}},
        {"a#b", 100, {u"a", u"b"}},
        {"a##b", -1, {u"a", u"", u"b"}},
        {"a\r\nb", -1, {u"a", u"", u"b"}},
        {"a\nb", -1, {u"a", u"b"}},
        {"a\nb", 100, {u"a\nb"}},  // line feeds are not breaks in wrapped text
        {"", -1, {}},
        // Not even one character fits: that line and the rest are dropped.
        {"M a", 30, {}},
        {"a M", 30, {u"a"}},
        {"ab", 0, {}},
        // Characters without glyphs take no room.
        {"a\xC3\xA9\xC3\xA9\xC3\xA9 b", 25, {u"a\u00e9\u00e9\u00e9", u"b"}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.lines, Lines(test.text, test.width)) << "'" << test.text << "' width " << test.width;
    TextLayout layout;
    GR_Text_Layout(nullptr, -1, &layout);
    EXPECT_TRUE(layout.lines.empty());
}

TEST_F(TextLayoutTest, HashConversionLeavesTheCallersTextAlone)
{
    // A writable array, so a conversion done in place would show up in the final comparison.
    char text[] = "one#two\\#three";
    EXPECT_EQ(2u, Lines(text, -1).size());
    EXPECT_STREQ("one#two\\#three", text);
}

TEST_F(TextLayoutTest, WidthIsTheWidestLineAndHeightCountsSeparations)
{
    EXPECT_EQ(50, GR_Text_Width("ab#abxab", -1));
    // The dropped trailing space is not measured: 40, not 50.
    EXPECT_EQ(40, GR_Text_Width("aaaa bbbb", 55));
    EXPECT_EQ(0, GR_Text_Width(nullptr, -1));
    EXPECT_EQ(0, GR_Text_Width("", -1));

    // Two separations of 20 plus the last line's own 12 give 52.
    EXPECT_EQ(12 + 2 * 20, GR_Text_Height("a#b#a", 20, -1));
    EXPECT_EQ(3 * 12, GR_Text_Height("a#b#a", -1, -1)) << "a negative separation is the line height";
    EXPECT_EQ(12, GR_Text_Height("a", 20, -1));
    EXPECT_EQ(0, GR_Text_Height("    ", 20, 20));
    EXPECT_EQ(0, GR_Text_Height(nullptr, 20, -1));
}

TEST_F(TextLayoutTest, FontStateFallsBackToTheDefaultFont)
{
    EXPECT_EQ(0, GR_Text_GetFont());
    EXPECT_EQ(Font_Get(0), GR_Text_SelectFont());
    // Index 0 stays selected but now names no font, which forces the fallback.
    ASSERT_TRUE(Font_Delete(0));
    CFontCX* fallback = GR_Text_SelectFont();
    ASSERT_NE(nullptr, fallback);
    EXPECT_STREQ("debug", fallback->GetFontName());
    EXPECT_EQ(32, fallback->GetFirst());
    EXPECT_EQ(136, fallback->GetLast());
    EXPECT_GT(fallback->StringWidth(u"Hello"), 0) << "the default font measures text";
    GR_Text_SetFont(7);
    EXPECT_EQ(-1, GR_Text_GetFont());

    // 3 follows 2, so reading back 0 shows that a bad value resets the alignment rather than
    // leaving the previous one.
    for (int32_t value : {0, 1, 2, 3, -1}) {
        GR_Text_SetHAlign(value);
        GR_Text_SetVAlign(value);
        const int32_t kept = value == 1 || value == 2 ? value : 0;
        EXPECT_EQ(kept, GR_Text_GetHAlign());
        EXPECT_EQ(kept, GR_Text_GetVAlign());
    }
}

}  // namespace
