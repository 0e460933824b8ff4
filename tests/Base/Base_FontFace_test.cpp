/*
 * Checks font faces by drawing into small zeroed bitmaps and looking at which pixels were
 * coloured. MakeFace creates a face, Canvas supplies the bitmap, and Inked reduces the drawing to
 * a box, which the tests compare with the metrics and measured width of the same face. Apart from
 * the line ends and the colour bytes, ink is held to ranges and not to exact pixels, so small
 * differences in rasterising do not fail a test.
 */
#include "Base/Base_FontFace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <utility>

#include "Base/Base_Bitmap.h"

namespace {

// A height below zero sizes the em square, one above zero sizes the whole cell, and 0 picks the
// default height. The two fixed false values are bold and italic; a test that needs them calls
// FontFace_Create itself. The returned pointer owns the face.
FontFacePtr MakeFace(int height, bool underline = false, bool strikeOut = false, const char* name = "DejaVu Sans")
{
    return FontFacePtr(FontFace_Create({height, false, false, underline, strikeOut, name}));
}

// A zeroed 32-bit canvas.
struct Canvas {
    explicit Canvas(int width = 40, int height = 40, int type = kBitmapType32)
    {
        // Type and size are set before a scanline is first asked for, because the layout of the
        // rows depends on both.
        bitmap.SetPixelType(type);
        bitmap.SetWidth(width);
        bitmap.SetHeight(height);
        bitmap.GetScanline(0, nullptr, nullptr);
    }
    // The box of pixels whose colour bytes are not zero: {left, top, right, bottom}, right and
    // bottom exclusive; all -1 when there are none.
    struct Box {
        int left = -1, top = -1, right = -1, bottom = -1;
        bool Empty() const { return left < 0; }
    };
    // Scans the whole bitmap and widens the box around each coloured pixel. Types other than
    // 24-bit are read as four bytes a pixel, so an 8-bit canvas must not be passed through here.
    // The flag is set to true but not reset, so the caller has to start it at false.
    Box Inked(bool* alphaTouched = nullptr)
    {
        Box box;
        const int bytes = bitmap.GetPixelType() == kBitmapType24 ? 3 : 4;
        for (int y = 0; y < bitmap.GetHeight(); ++y) {
            uint8_t* row = nullptr;
            bitmap.GetScanline(y, &row, nullptr);
            for (int x = 0; x < bitmap.GetWidth(); ++x) {
                const uint8_t* pixel = row + x * bytes;
                // This comes before the colour test, which skips the rest of the loop: a pixel
                // with nothing but its fourth byte set must still be noticed.
                if (bytes == 4 && pixel[3] != 0 && alphaTouched)
                    *alphaTouched = true;
                if (pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0)
                    continue;
                if (box.Empty()) {
                    // The first coloured pixel starts the box, since taking the minimum with -1
                    // would keep left and top at -1. A pixel at (5, 3) gives {5, 3, 6, 4}.
                    box = {x, y, x + 1, y + 1};
                    continue;
                }
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
        }
        return box;
    }
    TBitmap bitmap;
};

TEST(FontFaceMetrics, HeightsAreTakenAsGdiTakesThem)
{
    FontFacePtr em = MakeFace(-20);
    ASSERT_NE(em, nullptr);
    const FontMetrics emMetrics = FontFace_GetMetrics(em.get());
    EXPECT_GT(emMetrics.ascent, 0);
    EXPECT_GT(emMetrics.descent, 0);
    EXPECT_EQ(emMetrics.height, emMetrics.ascent + emMetrics.descent);
    EXPECT_GT(emMetrics.height, 20);  // the cell holds more than the em square
    EXPECT_LT(emMetrics.height, 28);
    EXPECT_GT(emMetrics.averageWidth, 5);
    EXPECT_LT(emMetrics.averageWidth, 20);

    // A positive height covers ascent and descent together, so the reported height may differ from
    // it by no more than a pixel of rounding.
    for (int cell : {12, 24, 40}) {
        FontFacePtr face = MakeFace(cell);
        ASSERT_NE(face, nullptr);
        EXPECT_NEAR(FontFace_GetMetrics(face.get()).height, cell, 1) << cell;
    }
    FontFacePtr byDefault = MakeFace(0);
    EXPECT_NEAR(FontFace_GetMetrics(byDefault.get()).height, kFontFaceDefaultHeight, 1);
    // INT_MIN has no positive counterpart in an int, so plain negation would overflow. A face must
    // still come back, with its size held down to the maximum.
    FontFacePtr huge = MakeFace(INT_MIN);
    ASSERT_NE(huge, nullptr);
    EXPECT_LE(FontFace_GetMetrics(huge.get()).ascent, kFontFaceMaxHeight * 2);
}

TEST(FontFaceDraw, LetterInksPixelsInsideItsCell)
{
    FontFacePtr face = MakeFace(-24);
    ASSERT_NE(face, nullptr);
    const FontMetrics metrics = FontFace_GetMetrics(face.get());
    for (int type : {kBitmapType32, kBitmapType24}) {
        Canvas canvas(40, 40, type);
        ASSERT_TRUE(FontFace_DrawText(face.get(), &canvas.bitmap, 5, 3, "A", 0x00FFFFFF));
        bool alphaTouched = false;
        const Canvas::Box box = canvas.Inked(&alphaTouched);
        ASSERT_FALSE(box.Empty()) << type;
        EXPECT_GE(box.left, 5);
        // One pixel of slack is allowed to the right of the measured width, for ink at the edge of
        // the letter.
        EXPECT_LE(box.right, 5 + FontFace_MeasureText(face.get(), "A") + 1);
        EXPECT_GE(box.top, 3);
        EXPECT_LE(box.bottom, 3 + metrics.ascent);  // a capital sits on the baseline
        // Ink taller than half the ascent shows that a letter was drawn and not just a speck.
        EXPECT_GT(box.bottom - box.top, metrics.ascent / 2);
        // Drawing must leave the fourth byte at zero. On the 24-bit canvas the flag cannot be set,
        // so the check counts for 32-bit only.
        EXPECT_FALSE(alphaTouched);
    }
}

TEST(FontFaceDraw, ColourIsBlueGreenRedInPixelOrder)
{
    FontFacePtr face = MakeFace(-30);
    Canvas canvas;
    // The colour value carries blue in bits 16 to 23, while a pixel stores blue in its first byte,
    // so only byte 0 of a pixel may change.
    ASSERT_TRUE(FontFace_DrawText(face.get(), &canvas.bitmap, 2, 2, "I", 0x00FF0000));  // pure blue
    bool sawFull = false;
    for (int y = 0; y < 40; ++y) {
        uint8_t* row = nullptr;
        canvas.bitmap.GetScanline(y, &row, nullptr);
        for (int x = 0; x < 40; ++x) {
            EXPECT_EQ(row[x * 4 + 1], 0);
            EXPECT_EQ(row[x * 4 + 2], 0);
            // Edge pixels may be blended to lower values, so a single fully covered pixel is
            // enough.
            sawFull |= row[x * 4] == 255;
        }
    }
    EXPECT_TRUE(sawFull);
}

TEST(FontFaceDraw, UnderlineAndStrikeOutMarkEvenASpace)
{
    struct Case {
        bool underline;
        bool strikeOut;
    };
    for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        FontFacePtr face = MakeFace(-24, c.underline, c.strikeOut);
        const FontMetrics metrics = FontFace_GetMetrics(face.get());
        Canvas canvas;
        // Spaces have no ink of their own, so whatever shows up comes from the underline or the
        // strike-out.
        ASSERT_TRUE(FontFace_DrawText(face.get(), &canvas.bitmap, 0, 0, "  ", 0x00FFFFFF));
        const Canvas::Box box = canvas.Inked();
        if (!c.underline && !c.strikeOut) {
            EXPECT_TRUE(box.Empty());
            continue;
        }
        ASSERT_FALSE(box.Empty());
        EXPECT_EQ(box.left, 0);
        // The lines run over the full advance of both spaces, from the drawing position to the
        // measured width.
        EXPECT_EQ(box.right, FontFace_MeasureText(face.get(), "  "));
        if (c.underline) {
            EXPECT_GE(box.top, metrics.ascent);  // below the baseline
        } else {
            EXPECT_LT(box.bottom, metrics.ascent);  // above it
        }
    }
}

TEST(FontFaceDraw, TextIsClippedToTheBitmap)
{
    FontFacePtr face = MakeFace(-40, true, true);
    Canvas canvas(8, 8);
    // The text holds a two-byte UTF-8 letter and 0xFF, a byte that cannot occur in UTF-8. At the
    // extreme positions, adding a glyph offset in plain int could overflow. Text that falls wholly
    // outside still counts as drawn, so the result is true.
    for (auto [x, y] : {std::pair{-20, -20}, std::pair{6, 6}, std::pair{INT_MIN, INT_MIN}, std::pair{INT_MAX, 0}})
        EXPECT_TRUE(FontFace_DrawText(face.get(), &canvas.bitmap, x, y, "W\xC3\xA9\xFF", 0x00FFFFFF));
    // The canvas is not cleared between positions, so this only asks that at least one of them
    // left ink in the 8 x 8 pixels.
    EXPECT_FALSE(canvas.Inked().Empty());
}

TEST(FontFaceDraw, OnlyTrueColourBitmapsAreDrawnInto)
{
    FontFacePtr face = MakeFace(-12);
    Canvas palette(8, 8, kBitmapType8);
    EXPECT_FALSE(FontFace_DrawText(face.get(), &palette.bitmap, 0, 0, "A", 0xFFFFFF));
    Canvas canvas;
    EXPECT_FALSE(FontFace_DrawText(face.get(), &canvas.bitmap, 0, 0, nullptr, 0xFFFFFF));
    EXPECT_FALSE(FontFace_DrawText(nullptr, &canvas.bitmap, 0, 0, "A", 0xFFFFFF));
    EXPECT_FALSE(FontFace_DrawText(face.get(), nullptr, 0, 0, "A", 0xFFFFFF));
    TBitmap empty;  // no size: no image can be made
    EXPECT_FALSE(FontFace_DrawText(face.get(), &empty, 0, 0, "A", 0xFFFFFF));
}

TEST(FontFaceCreate, UnknownFamilyUsesDejaVuSans)
{
    FontFacePtr unknown = MakeFace(-12, false, false, "Surely Not Installed");
    ASSERT_NE(unknown, nullptr);
    // Only the file name is compared, as the folder depends on where the fonts are installed.
    EXPECT_EQ(std::filesystem::path(FontFace_GetFile(unknown.get())).filename(), "DejaVuSans.ttf");
}

TEST(FontFaceCreate, StylesMissingFromTheFilesAreSynthesised)
{
    // The maths face comes upright only: bold widens the stem, italic slants it.
    int widths[3] = {};
    for (int style = 0; style < 3; ++style) {
        // Style 0 is plain, 1 bold and 2 italic, so widths[0] is the measure for the other two.
        FontFacePtr face(FontFace_Create({-40, style == 1, style == 2, false, false, "DejaVu Math TeX Gyre"}));
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(std::filesystem::path(FontFace_GetFile(face.get())).filename(), "DejaVuMathTeXGyre.ttf");
        Canvas canvas(60, 60);
        ASSERT_TRUE(FontFace_DrawText(face.get(), &canvas.bitmap, 10, 0, "l", 0x00FFFFFF));
        const Canvas::Box box = canvas.Inked();
        ASSERT_FALSE(box.Empty());
        widths[style] = box.right - box.left;
    }
    EXPECT_GT(widths[1], widths[0]);
    // The slant shifts the top of the tall letter against its foot, so it must gain more than a
    // single pixel.
    EXPECT_GT(widths[2], widths[0] + 1);
}

}  // namespace
