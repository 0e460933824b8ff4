// The "FONT" chunk reader over hand-made chunks: fields, the packed first word, glyph order, the
// character map, and damaged chunks, which are refused and leave the table as it was.
#include <gtest/gtest.h>

#include <functional>

#include "Font/Font_Class.h"
#include "Font/FontChunk.h"

namespace {

// Loads hand-made chunks into the process-wide font table and questions it through the Font_
// functions. The table is cleared on both sides of each test, so ids start at 0 and nothing leaks
// into the next one.
class FontLoadTest : public ::testing::Test {
protected:
    void SetUp() override { Font_Init(); }
    void TearDown() override { Font_Init(); }

    // Captures what the loader prints, so that a damaged chunk's message can be checked and an
    // unexpected refusal shows its reason.
    bool Load(CFontChunk& chunk)
    {
        testing::internal::CaptureStdout();
        const bool ok = chunk.Load();
        m_output = testing::internal::GetCapturedStdout();
        return ok;
    }

    std::string m_output;
};

TEST_F(FontLoadTest, EntriesKeepTheirFieldsNamesAndEmptySlots)
{
    FontEntryDesc a;
    a.name = "fnt_title";
    a.face = "DejaVu Sans";
    a.size = 18;
    // Any value but 0 should count as bold, hence 5 rather than 1.
    a.bold = 5;
    // The word is 0x02010020: the low 16 bits are the first character, the next byte the charset,
    // and the top byte the antialias level plus one.
    a.firstWord = 32 | 1u << 16 | 2u << 24;  // first 32, charset 1, antialias 2 - 1
    a.last = 300;
    a.page = TexturePageEntry{{16, 8, 100, 50, 0, 0, 100, 50, 100, 50}, 3};
    a.xscale = 2.0f;
    a.yscale = 0.5f;
    // Out of order in the file: lookups still find every glyph.
    a.glyphs = {Glyph('c', 20, 0, 9, 14, 10), Glyph('a', 0, 0, 8, 11, 9), Glyph('b', 10, 0, 8, 17, 9, -1)};
    FontEntryDesc b;
    b.name = "fnt_plain";
    // Without a face or a page the entry keeps offset 0 in those words, which has to come back as
    // a null pointer.
    b.face = "";
    b.hasPage = false;
    // The nullptr leaves the middle index empty without closing the gap, so `b` gets id 2 and the
    // count is 3.
    CFontChunk chunk({&a, nullptr, &b});
    ASSERT_TRUE(Load(chunk)) << m_output;

    ASSERT_EQ(3, Font_Count());
    EXPECT_FALSE(Font_Exists(1));
    EXPECT_STREQ("<undefined>", Font_GetName(1));
    EXPECT_EQ(0, Font_Find("fnt_title"));
    EXPECT_EQ(2, Font_Find("fnt_plain"));
    EXPECT_EQ(-1, Font_Find("FNT_PLAIN"));

    CFontCX* title = Font_Get(0);
    ASSERT_NE(nullptr, title);
    EXPECT_STREQ("DejaVu Sans", title->GetFontName());
    EXPECT_EQ(18, title->GetSize());
    EXPECT_TRUE(title->GetBold());
    EXPECT_FALSE(title->GetItalic());
    EXPECT_EQ(32, title->GetFirst());
    EXPECT_EQ(1, title->GetCharset());
    EXPECT_EQ(1, title->GetAntialias());
    EXPECT_EQ(300, title->GetLast());
    EXPECT_FLOAT_EQ(2.0f, title->GetXScale());
    EXPECT_FLOAT_EQ(0.5f, title->GetYScale());
    EXPECT_FLOAT_EQ(0.5f, title->GetInset());
    // The heights are 14, 11 and 17; the tallest belongs to 'b', which is neither first nor last
    // in the file or in character order.
    EXPECT_EQ(17, title->GetMaxGlyphHeight()) << "the tallest glyph";
    ASSERT_NE(nullptr, title->GetPageEntry());
    EXPECT_EQ(3, title->GetPageEntry()->texture);
    for (char16_t c : {u'a', u'b', u'c'}) {
        const FontGlyph* glyph = title->FindGlyph(c);
        ASSERT_NE(nullptr, glyph) << static_cast<int>(c);
        EXPECT_EQ(c, glyph->character);
    }
    EXPECT_EQ(-1, title->FindGlyph('b')->offset);
    EXPECT_EQ(nullptr, title->FindGlyph('d'));
    EXPECT_EQ(9, title->GlyphAdvance('a'));
    EXPECT_EQ(0, title->GlyphAdvance('z'));
    // The advances are 9 for 'a', 9 for 'b', 0 for the missing 'z' and 10 for 'c', 28 together.
    EXPECT_EQ(28, title->StringWidth(u"abzc")) << "missing characters take no room";
    EXPECT_EQ(0, title->StringWidth(nullptr));

    const CFontCX* plain = Font_Get(2);
    ASSERT_NE(nullptr, plain);
    EXPECT_EQ(nullptr, plain->GetFontName());
    EXPECT_EQ(0, plain->GetCharset());
    // The plain entry's first word is just 32, so its top byte is 0; one less comes out as 3, not
    // as -1.
    EXPECT_EQ(3, plain->GetAntialias());
    EXPECT_EQ(nullptr, plain->GetPageEntry());
    EXPECT_EQ(0, plain->GetMaxGlyphHeight());

    // The character map at the chunk's end; indices outside it stand for themselves.
    EXPECT_EQ(1000u, Font_MapCharacter(0));
    EXPECT_EQ(1255u, Font_MapCharacter(255));
    EXPECT_EQ(256u, Font_MapCharacter(256));
    EXPECT_EQ(static_cast<uint32_t>(-1), Font_MapCharacter(-1));
}

TEST_F(FontLoadTest, DamagedChunksAreRefusedAndTheTableIsKept)
{
    FontEntryDesc good;
    good.name = "fnt_kept";
    // Loaded first, so that id 0 is taken. A loader that cleared or filled the table before it had
    // checked the whole chunk would lose this font.
    CFontChunk kept({&good});
    ASSERT_TRUE(Load(kept)) << m_output;

    struct Case {
        const char* what;
        std::function<void(CFontChunk&)> damage;
        const char* message;
    };
    const size_t past = 1u << 30;
    // Each case spoils one word or cuts the chunk short. In an entry the face name is at byte 4
    // and the page at byte 28, the eighth word. The offset `end` - 8 leaves room for only two
    // words of an entry, and an `end` of `countAt` + 8 stops right after the count and one entry
    // offset.
    const Case cases[] = {
        {"count past the chunk", [](CFontChunk& c) { c.bytes.Set(c.countAt, 100000); }, "font list"},
        {"entry outside the chunk",
         [&](CFontChunk& c) { c.bytes.Set(c.countAt + 4, static_cast<uint32_t>(c.end - 8)); }, "font entry"},
        {"name outside the image", [&](CFontChunk& c) { c.bytes.Set(c.at[0].entry, past); }, "font name"},
        {"face name outside the image", [&](CFontChunk& c) { c.bytes.Set(c.at[0].entry + 4, past); }, "font face name"},
        {"page entry outside the image", [&](CFontChunk& c) { c.bytes.Set(c.at[0].entry + 28, past); },
         "font page entry"},
        {"glyph count past the chunk", [](CFontChunk& c) { c.bytes.Set(c.at[0].glyphCount, 0x40000000); },
         "font glyphs do not fit"},
        {"glyph outside the image", [&](CFontChunk& c) { c.bytes.Set(c.at[0].firstGlyph, past); }, "font glyph"},
        {"glyph without a record", [](CFontChunk& c) { c.bytes.Set(c.at[0].firstGlyph, 0); }, "has no record"},
        {"no room for the character map", [](CFontChunk& c) { c.end = c.countAt + 8; }, "character map"},
    };
    for (const Case& test : cases) {
        // Built afresh for each case, because the damage is done to the chunk's own bytes. The
        // glyphs are needed so that there is a first glyph offset to spoil.
        FontEntryDesc d;
        d.name = "fnt_damaged";
        d.glyphs = {Glyph('a', 0, 0, 4, 4, 5), Glyph('b', 4, 0, 4, 4, 5)};
        CFontChunk chunk({&d});
        test.damage(chunk);
        EXPECT_FALSE(Load(chunk)) << test.what;
        EXPECT_NE(std::string::npos, m_output.find(test.message)) << test.what << ": " << m_output;
        EXPECT_NE(std::string::npos, m_output.find("FONT")) << test.what << ": " << m_output;
        EXPECT_EQ(0, Font_Find("fnt_kept")) << test.what;
        EXPECT_EQ(-1, Font_Find("fnt_damaged")) << test.what;
    }
}

TEST_F(FontLoadTest, DeletedAndReplacedIdsAnswerAsNamed)
{
    FontEntryDesc d;
    d.name = "fnt_a";
    // The same description four times gives ids 0 to 3 one name, so the search by name further
    // down has several candidates.
    CFontChunk chunk({&d, &d, &d, &d});
    ASSERT_TRUE(Load(chunk)) << m_output;
    EXPECT_TRUE(Font_Delete(3));
    EXPECT_FALSE(Font_Exists(3));
    EXPECT_STREQ("<undefined>", Font_GetName(3));
    EXPECT_EQ(nullptr, Font_Get(3));
    EXPECT_FALSE(Font_Delete(3));
    EXPECT_FALSE(Font_Delete(-1));
    EXPECT_EQ(nullptr, Font_Get(4));
    EXPECT_EQ(0, Font_Find("fnt_a")) << "the lowest id of that name";

    testing::internal::CaptureStdout();
    // Id 4 lies past the table and cannot be replaced, whereas the deleted id 3 still has its
    // slot. Replacing it succeeds even though the file is missing, and leaves a font without
    // glyphs.
    EXPECT_FALSE(Font_Replace(4, "missing.ttf", 12, false, false, 32, 127));
    EXPECT_TRUE(Font_Replace(3, "missing.ttf", 12, false, false, 32, 127));
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, output.find("FreeType :: unable to find font file missing.ttf")) << output;
    EXPECT_TRUE(Font_Exists(3)) << "replacing brings the slot back";
    EXPECT_STREQ("__newfont3", Font_GetName(3));
    EXPECT_EQ(0, Font_Get(3)->GetGlyphCount());
}

}  // namespace
