// Sprite fonts: which characters their frames draw, the added space, monospaced and proportional
// advances, and the character map of the FONT chunk.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Font/FontChunk.h"
#include "Font/Font_Class.h"
#include "Graphics/Graphics_Bitmap32.h"
#include "Sprite/Sprite_Table.h"

namespace {

class SpriteFontTest : public ::testing::Test {
protected:
    void SetUp() override { Font_Init(); }
    void TearDown() override
    {
        Font_Init();
        Sprite_FreeTable();
    }

    // A sprite of `frames` 16 x 20 frames; frame i's image starts at column i + 1 and is 8 - i wide.
    int32_t MakeSprite(int32_t frames)
    {
        m_entries.resize(static_cast<size_t>(frames));
        auto sprite = std::make_unique<CSprite>();
        sprite->width = 16;
        sprite->height = 20;
        sprite->frameCount = frames;
        for (int32_t i = 0; i < frames; ++i) {
            const auto left = static_cast<int16_t>(i + 1);
            const auto w = static_cast<int16_t>(8 - i);
            m_entries[static_cast<size_t>(i)] = TexturePageEntry{{0, 0, w, 20, left, 0, w, 20, 16, 20}, -1};
            sprite->pageEntries.push_back(&m_entries[static_cast<size_t>(i)]);
        }
        Sprite_Install(0, std::move(sprite));
        return 0;
    }

    static std::u16string Characters(const CFontCX* font)
    {
        std::u16string text;
        for (int32_t i = 0; i < font->GetGlyphCount(); ++i)
            text += static_cast<char16_t>(font->GetGlyph(i).character);
        return text;
    }

    std::vector<TexturePageEntry> m_entries;
};

TEST_F(SpriteFontTest, FramesDrawTheGivenCharactersAndASpaceIsAdded)
{
    const int32_t sprite = MakeSprite(5);
    struct Case {
        const char* characters;
        int32_t frames;
        std::u16string glyphs;
    };
    const Case cases[] = {
        {"ABC", 5, u" ABC"},  // a space added
        {"AB C", 2, u"AB"},   // cut to the frames; the text has a space, so none is added
        {"\xC3\xA9Z", 5, u" Z\u00e9"},
        {"", 5, u" "},
    };
    for (const Case& test : cases) {
        MakeSprite(test.frames);
        const int32_t id = Font_AddSpriteExt(sprite, test.characters, false, 0);
        const CFontCX* font = Font_Get(id);
        ASSERT_NE(nullptr, font);
        EXPECT_EQ(test.glyphs, Characters(font)) << test.characters;
        EXPECT_EQ(20, font->GetMaxGlyphHeight());
        EXPECT_EQ(sprite, font->GetSprite());
    }
    const CFontCX* abc = Font_Get(0);
    EXPECT_EQ(' ', abc->GetFirst());
    EXPECT_EQ(' ' + 4, abc->GetLast());
    EXPECT_EQ(2, abc->GetGlyph(3).width) << "C draws frame 2";
}

TEST_F(SpriteFontTest, MonospacedAndProportionalAdvances)
{
    const int32_t sprite = MakeSprite(3);
    CFontCX* mono = Font_Get(Font_AddSpriteExt(sprite, "ABC", false, 2));
    EXPECT_EQ(18, mono->GlyphAdvance('A'));
    EXPECT_EQ(18, mono->GlyphAdvance(' ')) << "the space too";
    EXPECT_EQ(4 * 18, mono->StringWidth(u"AB C"));

    CFontCX* proportional = Font_Get(Font_AddSpriteExt(sprite, "ABC", true, 1));
    // Frame i: left i + 1, drawn width 8 - i.
    EXPECT_EQ(9, proportional->GlyphAdvance('A'));
    EXPECT_EQ(-1, proportional->FindGlyph('A')->offset);
    EXPECT_EQ(7, proportional->GlyphAdvance('C'));
    EXPECT_EQ(-3, proportional->FindGlyph('C')->offset);
    EXPECT_EQ(9, proportional->GlyphAdvance(' ')) << "the widest glyph";

    Sprite_Delete(sprite);
    proportional->DrawString(0, 0, u"ABC", 0xFFFFFF, 1.0);  // the sprite is gone: nothing is drawn
    EXPECT_EQ(24, proportional->StringWidth(u"ABC")) << "measures stay";
}

TEST_F(SpriteFontTest, ProportionalBitmapFramesMeasureTheirOpaqueColumns)
{
    // Frame 0: opaque columns 3 to 6; frame 1: one opaque pixel at column 9; frame 2: no opaque pixel.
    auto sprite = std::make_unique<CSprite>();
    sprite->width = 16;
    sprite->height = 4;
    sprite->frameCount = 3;
    const std::pair<int32_t, int32_t> opaque[] = {{3, 6}, {9, 9}, {1, 0}};
    for (const auto& [from, to] : opaque) {
        auto bitmap = std::unique_ptr<CBitmap32>(CBitmap32::CreateFilled(16, 4, 0xFFFFFF));
        bitmap->SetAlphaAll(0);
        for (int32_t x = from; x <= to; ++x)
            bitmap->GetData()[static_cast<size_t>(2 * 16 + x)] |= 0xFF000000u;
        sprite->frameBitmaps.push_back(std::move(bitmap));
    }
    Sprite_Install(0, std::move(sprite));
    CFontCX* font = Font_Get(Font_AddSpriteExt(0, "ABC", true, 2));
    ASSERT_NE(nullptr, font);
    struct Case {
        char16_t character;
        int16_t shift;
        int16_t offset;
    };
    // Right is inclusive: the advance is one less than the opaque width, plus the separation.
    for (const Case& c : {Case{u'A', 2 + 3, -3}, Case{u'B', 2 + 0, -9}, Case{u'C', 2, 0}}) {
        const FontGlyph* glyph = font->FindGlyph(c.character);
        ASSERT_NE(nullptr, glyph);
        EXPECT_EQ(c.shift, glyph->shift) << static_cast<char>(c.character);
        EXPECT_EQ(c.offset, glyph->offset) << static_cast<char>(c.character);
    }
}

TEST_F(SpriteFontTest, CharacterMapOrConsecutiveCharacters)
{
    FontEntryDesc d;
    CFontChunk chunk({&d});
    ASSERT_TRUE(chunk.Load());
    const int32_t sprite = MakeSprite(3);
    const int32_t mapped = Font_AddSprite(sprite, 10, false, 0);
    EXPECT_EQ(u" \u03F2\u03F3\u03F4", Characters(Font_Get(mapped))) << "map entries 10 to 12: 1010 to 1012";
    EXPECT_STREQ(("__newfont" + std::to_string(mapped)).c_str(), Font_GetName(mapped));
    ASSERT_TRUE(Font_ReplaceSprite(mapped, sprite, 65, false, 0));
    EXPECT_EQ(u" ABC", Characters(Font_Get(mapped)));
    EXPECT_FALSE(Font_ReplaceSprite(99, sprite, 65, false, 0));
    EXPECT_FALSE(Font_ReplaceSpriteExt(-1, sprite, "A", false, 0));
    // Past the map, the index stands for itself.
    const int32_t past = Font_AddSprite(sprite, 254, false, 0);
    EXPECT_EQ(u" \u0100\u04E6\u04E7", Characters(Font_Get(past))) << "1254, 1255, then 256";

    Font_Init();  // no chunk, no map
    EXPECT_EQ(u" ABC", Characters(Font_Get(Font_AddSprite(sprite, 65, false, 0))));
    EXPECT_EQ(0, Font_Get(Font_AddSprite(42, 65, false, 0))->GetGlyphCount()) << "no such sprite";
}

}  // namespace
