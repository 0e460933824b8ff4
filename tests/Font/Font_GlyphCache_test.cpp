// FreeType fonts added at run time: the glyph table, lazy rendering into the glyph cache (also when
// only measuring), eviction of the cell rendered longest ago, fonts too large for the usual cache
// texture, and font files that cannot be used.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Font/Font_Class.h"
#include "Font/Font_Table.h"
#include "LoadSave/LoadSaveTestAreas.h"
#include "Graphics/Graphics_Interface.h"

namespace {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Copies a real font into the save area, so that tests add it by a relative name as a game would.
// The font table is shared by the whole process, hence Font_Init both before and after each test.
class GlyphCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Font_Init();
        // If the system font is not installed, the read gives an empty string and the copy holds
        // no font; the tests then fail at their glyph or cache checks, not here.
        std::ifstream in(kDejaVu, std::ios::binary);
        CLoadSaveTestAreas::Put(m_areas.Save() + "/fonts/dejavu.ttf",
                                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    void TearDown() override { Font_Init(); }

    // Adds the font quietly; the printed lines land in m_output.
    CFontCX* Add(const char* file, int32_t size)
    {
        testing::internal::CaptureStdout();
        // The id is kept so that a test can ask for the font's name or delete it; the captured
        // text serves both as the checked output and as the explanation when a check fails.
        m_id = Font_Add(file, size, false, false, 32, 127);
        m_output = testing::internal::GetCapturedStdout();
        return Font_Get(m_id);
    }

    CLoadSaveTestAreas m_areas;
    std::string m_output;
    int32_t m_id = -1;
};

TEST_F(GlyphCacheTest, GlyphsAreRenderedOnFirstLookupAlsoWhenMeasuring)
{
    CFontCX* font = Add("fonts/dejavu.ttf", 12);
    ASSERT_NE(nullptr, font) << m_output;
    EXPECT_STREQ("fonts/dejavu.ttf", font->GetFontName());
    const GlyphCache* cache = font->GetGlyphCache();
    ASSERT_NE(nullptr, cache);
    EXPECT_EQ(512, cache->TextureWidth());
    // Two texels are kept free at each edge and two between cells, and whole rows are multiplied
    // by whole columns. A cell 14 wide and 18 high, for example, would give 508 / 20 = 25 rows of
    // 508 / 16 = 31 columns, 775 cells.
    EXPECT_EQ((512 - 4) / (cache->CellHeight() + 2) * ((512 - 4) / (cache->CellWidth() + 2)), cache->CellCount());
    EXPECT_GT(font->GetMaxGlyphHeight(), 12);

    // Record 0 is a space that is never rendered; the face's own space may follow it.
    const FontGlyph& space = font->GetGlyph(0);
    EXPECT_EQ(' ', space.character);
    // Cells start at 2, so an x of 0 shows that the space holds no cell, while its shift still
    // moves the pen.
    EXPECT_EQ(0, space.x);
    EXPECT_GT(space.shift, 0);
    for (int32_t i = 1; i < font->GetGlyphCount(); ++i)
        ASSERT_LE(font->GetGlyph(i - 1).character, font->GetGlyph(i).character) << "sorted by character";

    const uint16_t a = 'A';
    int32_t index = -1;
    // Searches the records by index because FindGlyph would render the glyph, and the next check
    // needs it not yet cached.
    for (int32_t i = 0; i < font->GetGlyphCount() && index < 0; ++i)
        index = font->GetGlyph(i).character == a ? i : -1;
    ASSERT_GE(index, 0);
    EXPECT_TRUE(font->GetGlyph(index).NotCached());
    EXPECT_GT(font->StringWidth(u"A"), 0);
    EXPECT_FALSE(font->GetGlyph(index).NotCached()) << "measuring rendered the glyph";
    const FontGlyph& glyph = font->GetGlyph(index);
    EXPECT_TRUE(glyph.x >= 2 && glyph.x + cache->CellWidth() <= 512) << glyph.x;
    EXPECT_TRUE(glyph.y >= 2 && glyph.y + cache->CellHeight() <= 512) << glyph.y;
}

TEST_F(GlyphCacheTest, AFullCacheReusesTheCellRenderedLongestAgo)
{
    CFontCX* font = Add("fonts/dejavu.ttf", 12);
    ASSERT_NE(nullptr, font) << m_output;
    const int32_t cells = font->GetGlyphCache()->CellCount();
    // The loop below needs `cells` + 1 characters from record 1 onwards and may skip one more
    // space. That reaches index `cells` + 2 at most, so the count has to be greater than that; the
    // loop has no bound of its own.
    ASSERT_GT(font->GetGlyphCount(), cells + 2);
    // Distinct characters (records 1 onwards), rendered in order until every cell is taken.
    std::vector<uint16_t> characters;
    for (int32_t i = 1; static_cast<int32_t>(characters.size()) < cells + 1; ++i) {
        const uint16_t c = font->GetGlyph(i).character;
        if (c != ' ')
            characters.push_back(c);
    }
    for (int32_t i = 0; i < cells; ++i)
        ASSERT_NE(nullptr, font->FindGlyph(characters[static_cast<size_t>(i)]));
    // These repeated lookups find glyphs that are already cached. They must not make them younger:
    // the cell to be reused is the one rendered longest ago, not the one looked up longest ago.
    const FontGlyph* first = font->FindGlyph(characters[0]);
    // The position is copied because `first` points at the live record, which changes when the
    // glyph loses its cell.
    const int16_t firstX = first->x;
    const int16_t firstY = first->y;
    const FontGlyph* second = font->FindGlyph(characters[1]);
    const int16_t secondX = second->x;
    const int16_t secondY = second->y;

    // The one character more than there are cells, so rendering it has to take a cell from another
    // glyph.
    const FontGlyph* extra = font->FindGlyph(characters.back());
    ASSERT_NE(nullptr, extra);
    EXPECT_TRUE(first->NotCached()) << "the first glyph rendered gave its cell away";
    EXPECT_EQ(firstX, extra->x);
    EXPECT_EQ(firstY, extra->y);
    EXPECT_FALSE(second->NotCached());

    // The record stays at the same address through eviction and a second rendering. The new cell
    // comes from the second glyph, by now the oldest, and not from `extra`, which was rendered
    // last.
    ASSERT_EQ(first, font->FindGlyph(characters[0]));
    EXPECT_FALSE(first->NotCached()) << "rendered again";
    EXPECT_EQ(secondX, first->x) << "into the next cell rendered longest ago";
    EXPECT_EQ(secondY, first->y);
    EXPECT_TRUE(second->NotCached());
}

TEST_F(GlyphCacheTest, LargeFontsGetALargerCacheOrNoGlyphs)
{
    struct Case {
        int32_t size;
        bool glyphs;
    };
    // Size 12 fits the usual texture, 400 needs larger cells and must still get at least one, and
    // 6000 is refused. The refused font still exists as an object, only without glyphs or cache.
    for (const Case test : {Case{12, true}, Case{400, true}, Case{6000, false}}) {
        CFontCX* font = Add("fonts/dejavu.ttf", test.size);
        ASSERT_NE(nullptr, font) << test.size;
        EXPECT_EQ(test.glyphs, font->GetGlyphCount() > 0) << test.size << ": " << m_output;
        if (test.glyphs) {
            const GlyphCache* cache = font->GetGlyphCache();
            ASSERT_NE(nullptr, cache);
            EXPECT_GE(cache->CellCount(), 1) << test.size;
            // The 4 is the free edge of two texels on both sides, so even a single cell must leave
            // room for it.
            EXPECT_LE(cache->CellHeight() + 4, cache->TextureHeight()) << test.size;
            EXPECT_LE(cache->CellWidth() + 4, cache->TextureWidth()) << test.size;
            EXPECT_GT(font->StringWidth(u"WW"), 0);
        } else {
            EXPECT_NE(std::string::npos, m_output.find("too large for the glyph cache")) << m_output;
            EXPECT_EQ(nullptr, font->GetGlyphCache());
            EXPECT_EQ(0, font->StringWidth(u"WW"));
            font->DrawString(0, 0, u"WW", 0xFFFFFF, 1.0);  // draws nothing
        }
        // Removes the font before the next size is added, so that each size starts without the one
        // before it.
        Font_Delete(m_id);
    }
}

TEST_F(GlyphCacheTest, UnusableFontFilesGiveFontsThatMeasureNothing)
{
    CLoadSaveTestAreas::Put(m_areas.Save() + "/broken.ttf", "not a font at all");
    struct Case {
        const char* file;
        const char* message;
    };
    // Two different failures: a file that is not there, and one that is found but is no font. Both
    // still take an id and yield a font object, so callers get zero widths instead of a null
    // pointer.
    const Case cases[] = {
        {"nowhere.ttf", "FreeType :: unable to find font file nowhere.ttf"},
        {"broken.ttf", ":: Unable to open font file broken.ttf"},
    };
    for (const Case& test : cases) {
        CFontCX* font = Add(test.file, 20);
        ASSERT_NE(nullptr, font) << test.file;
        // The name is built from the id, so it does not depend on the file having been read.
        EXPECT_STREQ(("__newfont" + std::to_string(m_id)).c_str(), Font_GetName(m_id));
        EXPECT_NE(std::string::npos, m_output.find(test.message)) << m_output;
        EXPECT_EQ(0, font->GetGlyphCount());
        EXPECT_EQ(0, font->StringWidth(u"abc"));
        EXPECT_EQ(nullptr, font->GetDeviceTexture());
    }
}

}  // namespace
