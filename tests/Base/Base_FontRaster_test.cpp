/*
 * Checks the font rasteriser on a real font, from opening a face to reading its glyphs and
 * metrics. The fixture gives each test its own library and a face that already has a character map
 * and a size. Glyph tests then load a glyph, may embolden or slant its outline, render it and read
 * the result, in that order, because the changes act on the outline. Calls that return a status
 * give 0 for success.
 */
#include "Base/Base_FontRaster.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Base/Base_FontFiles.h"

namespace {

struct LibraryDeleter {
    void operator()(FontRasterLibrary* library) const { FontRaster_DeleteLibrary(library); }
};
using LibraryPtr = std::unique_ptr<FontRasterLibrary, LibraryDeleter>;

// A library and DejaVu Sans opened on it, its em square 16 pixels high.
class FontRasterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FontRasterLibrary* library = nullptr;
        ASSERT_EQ(FontRaster_NewLibrary(&library), 0);
        // The library is handed to its owner at once, so it is still freed if a later assertion
        // leaves SetUp early. The same holds for the face below.
        m_library.reset(library);
        FontFile file;
        ASSERT_TRUE(FontFiles_Resolve("DejaVu Sans", false, false, &file));
        m_path = file.path;
        FontRasterFace* face = nullptr;
        ASSERT_EQ(FontRaster_OpenFile(m_library.get(), m_path.c_str(), &face), 0);
        m_face.reset(face);
        ASSERT_EQ(FontRaster_SelectUnicode(face), 0);
        ASSERT_EQ(FontRaster_SetPixelSize(face, 16), 0);
    }

    // The order of these members matters: they are destroyed from last to first, so the face is
    // closed before the library it was opened on is deleted.
    LibraryPtr m_library;
    std::string m_path;
    FontRasterFacePtr m_face;
};

TEST_F(FontRasterTest, FilesThatAreNoFontsAreRefusedWithoutAFace)
{
    // A run of equal bytes has no valid font header, so the open must fail on the content and not
    // on a missing file.
    const std::vector<uint8_t> garbage(256, 0x5A);
    // A stale pointer, which a failed open must clear.
    int stale = 0;
    FontRasterFace* face = reinterpret_cast<FontRasterFace*>(&stale);
    EXPECT_NE(FontRaster_OpenFile(m_library.get(), "/nonexistent/font.ttf", &face), 0);
    EXPECT_EQ(face, nullptr);
    face = reinterpret_cast<FontRasterFace*>(&stale);
    EXPECT_NE(FontRaster_OpenMemory(m_library.get(), garbage.data(), garbage.size(), &face), 0);
    EXPECT_EQ(face, nullptr);
    // Both release functions must accept null.
    FontRaster_CloseFace(nullptr);
    FontRaster_DeleteLibrary(nullptr);
}

TEST_F(FontRasterTest, FaceFromBytesMeasuresAsTheFaceFromItsFile)
{
    std::ifstream in(m_path, std::ios::binary);
    // The bytes are declared before the face opened on them, so they still exist when that face is
    // closed.
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    FontRasterFace* opened = nullptr;
    ASSERT_EQ(FontRaster_OpenMemory(m_library.get(), bytes.data(), bytes.size(), &opened), 0);
    const FontRasterFacePtr fromBytes(opened);
    // The size is given in 64ths of a pixel: 16 * 64 = 1024 is the same 16 pixels that SetUp chose
    // for the other face, so the metrics must agree.
    ASSERT_EQ(FontRaster_SetCharSize(fromBytes.get(), 16 * 64), 0);

    FontRasterSizeMetrics file{};
    FontRasterSizeMetrics memory{};
    ASSERT_TRUE(FontRaster_GetSizeMetrics(m_face.get(), &file));
    ASSERT_TRUE(FontRaster_GetSizeMetrics(fromBytes.get(), &memory));
    EXPECT_GT(file.ascender, 0);
    EXPECT_LT(file.descender, 0);
    // The descender is negative, so subtracting it adds the depth below the baseline to the
    // ascent.
    EXPECT_GE(file.height, file.ascender - file.descender);
    EXPECT_GT(file.maxAdvance, 0);
    EXPECT_EQ(memory.ascender, file.ascender);
    EXPECT_EQ(memory.descender, file.descender);
    EXPECT_EQ(memory.height, file.height);
}

TEST_F(FontRasterTest, CellSizingFitsAscentAndDescentIntoTheHeight)
{
    FontRasterSizeMetrics em{};
    // 32 * 64 = 2048 stands for 32 pixels. The metrics are read before the next request, which
    // replaces the size of the same face.
    ASSERT_EQ(FontRaster_RequestSize(m_face.get(), FontRasterSizing::Em, 32 * 64), 0);
    ASSERT_TRUE(FontRaster_GetSizeMetrics(m_face.get(), &em));
    FontRasterSizeMetrics cell{};
    ASSERT_EQ(FontRaster_RequestSize(m_face.get(), FontRasterSizing::Cell, 32 * 64), 0);
    ASSERT_TRUE(FontRaster_GetSizeMetrics(m_face.get(), &cell));
    // DejaVu's ascent and descent together exceed its em square, so the same height is smaller as a cell.
    EXPECT_LT(cell.ascender, em.ascender);
    // The tolerance is 128 units, or two pixels, which leaves room for rounding the ascender and
    // the descender.
    EXPECT_NEAR(static_cast<double>(cell.ascender - cell.descender), 32.0 * 64, 2.0 * 64);
}

TEST_F(FontRasterTest, RenderedCharacterHasCoverageAndAdvance)
{
    ASSERT_EQ(FontRaster_LoadChar(m_face.get(), 'H', kFontRasterLoadRender), 0);
    const FontRasterGlyph glyph = FontRaster_GetGlyph(m_face.get());
    EXPECT_GT(glyph.advance, 0);
    EXPECT_GT(glyph.width, 0);
    EXPECT_GT(glyph.bearingY, 0);
    ASSERT_EQ(glyph.bitmap.pixels, FontRasterPixels::Gray);
    ASSERT_NE(glyph.bitmap.buffer, nullptr);
    EXPECT_GT(glyph.bitmap.rows, 0u);
    EXPECT_GT(glyph.bitmap.width, 0u);
    // A gray pixel takes one byte, so a row cannot be shorter than the width; it may be longer
    // through padding.
    EXPECT_GE(glyph.bitmap.pitch, static_cast<int>(glyph.bitmap.width));
    EXPECT_EQ(glyph.bitmap.grays, 256u);
    EXPECT_GT(glyph.bitmap.top, 0);
}

TEST_F(FontRasterTest, OutlineIsLoadedUnrenderedUntilAsked)
{
    const unsigned index = FontRaster_CharIndex(m_face.get(), 'H');
    ASSERT_NE(index, 0u);
    // Index 0 means that the font has no glyph for the character; 0x10FFFF is the last Unicode
    // code point and is not assigned to a character.
    EXPECT_EQ(FontRaster_CharIndex(m_face.get(), 0x10FFFF), 0u);
    ASSERT_EQ(FontRaster_LoadGlyph(m_face.get(), index, kFontRasterLoadNoBitmap), 0);
    EXPECT_EQ(FontRaster_GetGlyph(m_face.get()).format, FontRasterFormat::Outline);
    // Rendering changes the format of the loaded glyph from outline to bitmap.
    ASSERT_EQ(FontRaster_Render(m_face.get()), 0);
    const FontRasterGlyph rendered = FontRaster_GetGlyph(m_face.get());
    EXPECT_EQ(rendered.format, FontRasterFormat::Bitmap);
    EXPECT_EQ(rendered.bitmap.pixels, FontRasterPixels::Gray);
}

TEST_F(FontRasterTest, EmboldenWidensAndSlantLeansWithTheSameAdvance)
{
    const unsigned index = FontRaster_CharIndex(m_face.get(), 'H');
    ASSERT_EQ(FontRaster_LoadGlyph(m_face.get(), index, kFontRasterLoadDefault), 0);
    ASSERT_EQ(FontRaster_Render(m_face.get()), 0);
    // Only the advance and the bitmap width of this copy are used later, not its buffer, since the
    // face loads the glyph again below.
    const FontRasterGlyph plain = FontRaster_GetGlyph(m_face.get());

    // The glyph is loaded afresh for each variant, because rendering has turned the outline into a
    // bitmap and the plain shape must be the starting point.
    ASSERT_EQ(FontRaster_LoadGlyph(m_face.get(), index, kFontRasterLoadDefault), 0);
    FontRaster_Embolden(m_face.get());
    ASSERT_EQ(FontRaster_Render(m_face.get()), 0);
    const FontRasterGlyph bold = FontRaster_GetGlyph(m_face.get());
    EXPECT_GT(bold.advance, plain.advance);
    EXPECT_GT(bold.bitmap.width, plain.bitmap.width);

    ASSERT_EQ(FontRaster_LoadGlyph(m_face.get(), index, kFontRasterLoadDefault), 0);
    FontRaster_Slant(m_face.get());
    ASSERT_EQ(FontRaster_Render(m_face.get()), 0);
    const FontRasterGlyph slanted = FontRaster_GetGlyph(m_face.get());
    // Slanting moves points sideways by their height, so the ink gets wider while the distance to
    // the next character stays.
    EXPECT_EQ(slanted.advance, plain.advance);
    EXPECT_GT(slanted.bitmap.width, plain.bitmap.width);
}

TEST_F(FontRasterTest, CharacterMapIsWalkedInRisingOrder)
{
    unsigned index = 0;
    unsigned long code = FontRaster_FirstChar(m_face.get(), &index);
    ASSERT_NE(index, 0u);
    int count = 0;
    bool sawA = false;
    // Index 0 ends the walk. The limit of 100000 stops a walk that never ends, and the last check
    // of the test then fails.
    while (index != 0 && count < 100000) {
        sawA = sawA || code == 'A';
        const unsigned long next = FontRaster_NextChar(m_face.get(), code, &index);
        // At the end there is no next character, so the returned code is compared only while the
        // index is valid.
        if (index != 0) {
            EXPECT_GT(next, code);
        }
        code = next;
        ++count;
    }
    EXPECT_TRUE(sawA);
    EXPECT_GT(count, 1000);
    EXPECT_LT(count, 100000);
}

TEST_F(FontRasterTest, ScalableFaceStatesItsLines)
{
    FontRasterLines lines{};
    ASSERT_TRUE(FontRaster_GetLines(m_face.get(), &lines));
    // Positions are measured upwards from the baseline: the underline lies below it and is
    // negative, the strike-out above it and is positive.
    EXPECT_GT(lines.underlineThickness, 0);
    EXPECT_LT(lines.underlinePosition, 0);
    // This is asserted first, because the strike-out position is only meaningful when the face has
    // one.
    ASSERT_TRUE(lines.hasStrikeOut);
    EXPECT_GT(lines.strikeOutPosition, 0);
}

}  // namespace
