// Surfaces, screen saves and image saves from scripts: PNG files read back with libpng, pixels
// read from surfaces, nested targets and the refusals of bad sizes, names and ids.
#include "Function/ResourceScriptTestSupport.h"

#include <gmock/gmock.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Graphics/Graphics_Surface.h"
#include "Graphics_API/Graphics_Device.h"
#include "Graphics/Graphics_Interface.h"

namespace {

using ::testing::HasSubstr;

// A PNG file as 8-bit RGBA, read with libpng; width 0 when there is no readable file.
struct PngFile {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;

    // The pixel at (x, y) as 0xRRGGBBAA.
    uint32_t At(uint32_t x, uint32_t y) const
    {
        // The widening to size_t keeps the index from wrapping at 32 bits. There is no bounds
        // check: x must be below width and y below height, so a test makes sure of the image size
        // before it looks at pixels.
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        // Put together byte by byte, the value is the same on any host byte order: the bytes FF 00
        // 00 FF, opaque red, give 0xFF0000FF.
        return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
    }
};

PngFile ReadPng(const std::string& path)
{
    PngFile file;
    png_image image{};
    // libpng's simplified API wants the version filled in and the rest zeroed before the first
    // call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return file;
    // Set after the header is read and before the size is taken: libpng converts whatever the file
    // holds to this format, and PNG_IMAGE_SIZE depends on it. A 20 x 10 image needs 20 * 10 * 4 =
    // 800 bytes.
    image.format = PNG_FORMAT_RGBA;
    file.rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks for rows packed without padding, which is the layout At() indexes.
    if (!png_image_finish_read(&image, nullptr, file.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        // A fresh object, because file.rgba has already been resized and may be partly filled.
        return PngFile{};
    }
    // The size is set last, so a nonzero width means that all pixels were decoded.
    file.width = image.width;
    file.height = image.height;
    return file;
}

class SurfaceBuiltins : public ResourceScriptTest {
protected:
    void TearDown() override
    {
        // A test can end with targets still set, as the nesting test does with eight, so the stack
        // is unwound until nothing is left to reset. The surfaces are freed after that, when none
        // of them is a target any more.
        while (GR_Surface_ResetTarget()) {
        }
        GR_Surface_FreeAll();
        ResourceScriptTest::TearDown();
    }

    // A missing file gives width 0, so the tests also use this to check that a refused save wrote
    // nothing.
    PngFile Saved(const char* name) const { return ReadPng(m_areas.Save() + "/" + name); }
};

TEST_F(SurfaceBuiltins, SurfaceSaveWritesTheSurfaceSizeAndPixels)
{
    // The part asks for columns 15 to 24 of a surface 20 wide, starting 4 rows above its top.
    Draw("s = surface_create(20, 10); surface_set_target(s); draw_clear(make_colour_rgb(255, 0, 0));"
         "draw_set_colour(make_colour_rgb(0, 0, 255)); draw_rectangle(0, 0, 3, 3, false); surface_reset_target();"
         "surface_save(s, 'surf.png'); surface_save_part(s, 'part.png', 15, -4, 10, 8);");
    EXPECT_EQ(TakeError(), "");
    const PngFile whole = Saved("surf.png");
    ASSERT_EQ(whole.width, 20u);
    ASSERT_EQ(whole.height, 10u);
    EXPECT_EQ(whole.At(10, 5), 0xFF0000FFu);
    EXPECT_EQ(whole.At(1, 1), 0x0000FFFFu);
    const PngFile part = Saved("part.png");
    ASSERT_EQ(part.width, 10u);  // the part beyond the right edge is transparent
    ASSERT_EQ(part.height, 8u);
    // Opaque red here shows that the top of -4 was moved to 0, while the height stayed 8. The
    // pixel at column 9 below would be surface column 24, past the last one, 19.
    EXPECT_EQ(part.At(0, 0), 0xFF0000FFu);
    EXPECT_EQ(part.At(9, 0), 0u);
}

TEST_F(SurfaceBuiltins, ScreenSavesHaveTheWindowSizeAndClipParts)
{
    // Unlike a surface part, a screen part shrinks to what is on the screen: columns -10 to 19
    // leave 0 to 19, so 20 of the 30. The last save needs a screen no wider than 100 pixels, so
    // that nothing of its rectangle is left.
    Draw("draw_clear(make_colour_rgb(0, 255, 0)); screen_save('screen.png'); screen_save_part('part.png', -10, 0, 30, "
         "20); screen_save_part('none.png', 100, 0, 30, 20);");
    const PngFile screen = Saved("screen.png");
    EXPECT_EQ(screen.width, static_cast<uint32_t>(g_GraphicsDevice.screenWidth));
    EXPECT_EQ(screen.height, static_cast<uint32_t>(g_GraphicsDevice.screenHeight));
    // Guards the two comparisons above against passing with zero on both sides.
    EXPECT_GT(screen.width, 0u);
    const PngFile part = Saved("part.png");
    EXPECT_EQ(part.width, 20u);
    EXPECT_EQ(part.height, 20u);
    EXPECT_EQ(part.At(0, 0), 0x00FF00FFu);
    EXPECT_EQ(Saved("none.png").width, 0u);
    Draw("screen_save('');");
    EXPECT_THAT(TakeError(), HasSubstr("Trying to save screen to empty image file name."));
}

// A NaN or infinite corner or side names no rectangle: the part saves write no file and the
// sprites and backgrounds taken from surfaces or the screen get no image. Corners and sides at
// the ends of the int32 range clip as any others.
TEST_F(SurfaceBuiltins, RectanglesWithNaNOrInfinityReadNothing)
{
    // The scripts read these two as variables of the instance and negate inf for the negative
    // case.
    SetVariable("nan", ScriptValue::Real(std::nan("")));
    SetVariable("inf", ScriptValue::Real(HUGE_VAL));
    // s and t stay set for all the scripts below. t starts with one frame, which the frame counts
    // in the table build on.
    Draw("s = surface_create(8, 8); surface_set_target(s); draw_clear(make_colour_rgb(255, 0, 0));"
         "surface_reset_target(); t = sprite_create_from_surface(s, 0, 0, 4, 4, false, false, 0, 0);");
    ASSERT_EQ(TakeError(), "");
    // The int32 rows would go wrong with plain int32 sums: 2147483647 + 4 overflows. In the last
    // row, -2147483648 + 2147483647 is -1, so the rectangle ends left of the screen.
    const char* const saves[] = {
        "surface_save_part(s, 'f.png', nan, 0, 4, 4);",
        "surface_save_part(s, 'f.png', 0, -inf, 4, 4);",
        "surface_save_part(s, 'f.png', 0, 0, inf, 4);",
        "surface_save_part(s, 'f.png', 0, 0, 4, nan);",
        "surface_save_part(s, 'f.png', 2147483647, 0, 4, 4);",
        "surface_save_part(s, 'f.png', 0, 0, -2147483648, 4);",
        "screen_save_part('f.png', nan, 0, 4, 4);",
        "screen_save_part('f.png', 0, inf, 4, 4);",
        "screen_save_part('f.png', 0, 0, 4, -inf);",
        "screen_save_part('f.png', -2147483648, 0, 2147483647, 4);",
    };
    for (const char* save : saves) {
        SCOPED_TRACE(save);
        Draw(save);
        EXPECT_EQ(TakeError(), "");
        EXPECT_EQ(Saved("f.png").width, 0u);
        // Removed so that a file written by one case cannot fail the cases after it.
        std::remove((m_areas.Save() + "/f.png").c_str());
    }
    // A refused sprite or background shows as 0 frames or width 0, and a refused addition leaves t
    // at 1 frame. The last row must stay last: columns 6 to 9 overlap the 8 wide surface in part,
    // which is enough to add a frame and raise the count to 2.
    CheckCases({
        {"r = sprite_get_number(sprite_create_from_surface(s, nan, 0, 4, 4, false, false, 0, 0));", 0, ""},
        {"r = sprite_get_number(sprite_create_from_surface(s, 0, 0, 4, -inf, false, false, 0, 0));", 0, ""},
        {"r = sprite_get_number(sprite_create_from_screen(inf, 0, 4, 4, false, false, 0, 0));", 0, ""},
        {"r = background_get_width(background_create_from_surface(s, 0, nan, 4, 4, false, false));", 0, ""},
        {"r = background_get_width(background_create_from_screen(0, 0, nan, 4, false, false));", 0, ""},
        {"sprite_add_from_surface(t, s, -2147483648, 0, 2147483647, 4, false, false); r = sprite_get_number(t);", 1, ""},
        {"sprite_add_from_surface(t, s, 0, inf, 4, 4, false, false); r = sprite_get_number(t);", 1, ""},
        {"sprite_add_from_surface(t, s, 6, 0, 4, 4, false, false); r = sprite_get_number(t);", 2, ""},
    });
}

TEST_F(SurfaceBuiltins, SpritesAndBackgroundsMadeAtRunTimeSaveTheirImages)
{
    // Frame 0 is the blue left block and frame 1 the yellow block at x 8, so the colours tell the
    // frames apart.
    Draw("draw_clear(make_colour_rgb(0, 0, 255)); draw_set_colour(make_colour_rgb(255, 255, 0));"
         "draw_rectangle(8, 0, 15, 7, false);"
         "s = sprite_create_from_screen(0, 0, 8, 8, false, false, 0, 0); sprite_add_from_screen(s, 8, 0, 8, 8, false, "
         "false); sprite_save(s, 1, 'frame.png'); sprite_save_strip(s, 'strip.png');"
         "b = background_create_color(32, 16, make_colour_rgb(10, 20, 30)); background_save(b, 'back.png');");
    EXPECT_EQ(TakeError(), "");
    // The new sprite takes the highest index.
    EXPECT_EQ(WorldReal(m_self, "s"), Sprite_Count() - 1);
    const PngFile frame = Saved("frame.png");
    ASSERT_EQ(frame.width, 8u);
    EXPECT_EQ(frame.At(3, 3), 0xFFFF00FFu);
    const PngFile strip = Saved("strip.png");
    ASSERT_EQ(strip.width, 16u);
    ASSERT_EQ(strip.height, 8u);
    EXPECT_EQ(strip.At(3, 3), 0x0000FFFFu);
    // Frames lie side by side in the strip, 2 * 8 = 16 wide: column 11 is column 3 of frame 1.
    EXPECT_EQ(strip.At(11, 3), 0xFFFF00FFu);
    const PngFile back = Saved("back.png");
    ASSERT_EQ(back.width, 32u);
    ASSERT_EQ(back.height, 16u);
    // 10, 20, 30 in hex are 0A, 14, 1E, with full alpha. The far corner shows that the fill
    // reaches the whole image.
    EXPECT_EQ(back.At(31, 15), 0x0A141EFFu);
}

// Images from the data file have no run-time bitmaps: nothing is written, a console line says so.
TEST_F(SurfaceBuiltins, DataFileImagesAreNotSaved)
{
    Sprite_Install(0, std::make_unique<CSprite>(), "spr_data");
    testing::internal::CaptureStdout();
    Draw("sprite_save(0, 0, 'data.png'); sprite_save_strip(0, 'strip.png');");
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_THAT(console, HasSubstr("sprite_save() failed - no bitmap data available"));
    EXPECT_EQ(Saved("data.png").width, 0u);
    EXPECT_EQ(Saved("strip.png").width, 0u);
    EXPECT_EQ(TakeError(), "");
}

TEST_F(SurfaceBuiltins, PixelsTargetsAndRefusals)
{
    // Script colours hold red in the lowest byte: 255 + 128 * 256 + 0 * 65536 = 33023.
    EXPECT_EQ(Result("s = surface_create(8, 8); surface_set_target(s); draw_clear_alpha(make_colour_rgb(255, 128, 0), "
                     "0.5); surface_reset_target(); r = surface_getpixel(s, 1, 1);"),
              33023);
    // The extended form carries alpha in the top byte; 0.5 * 255 = 127.5 is cut to 127.
    EXPECT_EQ(Result("r = surface_getpixel_ext(s, 1, 1) >> 24;"), 127);
    // On an 8 wide surface, 8 is the first column past the right edge. Reads outside give 0 and no
    // failure.
    EXPECT_EQ(Result("r = surface_getpixel(s, 8, 0) + surface_getpixel(s, -1, 0);"), 0);
    // The rows run in order on the same s. The successful resize answers 1 and the width is read
    // after it, so 1 * 100 + 16 = 116. 100000 * 100000 is far beyond int32 and must be refused,
    // not wrapped into a valid size.
    CheckCases({
        {"r = surface_create(0, 10);", 0, "Invalid surface dimensions"},
        {"r = surface_create(8193, 10);", 0, "Invalid surface dimensions"},
        {"r = surface_create(100000 * 100000, 10);", 0, "Invalid surface dimensions"},
        {"r = surface_resize(s, 8193, 10);", 0, "Invalid surface dimensions"},
        {"r = surface_resize(s, 0, 10);", 0, "Invalid surface dimensions"},
        {"r = surface_resize(s, 'a', 10);", 0, "Invalid arguments"},
        {"r = surface_resize(999, 10, 10);", 0, "Surface does not exist"},
        {"r = surface_resize(s, 16, 4) * 100 + surface_get_width(s);", 116, ""},
        {"surface_save(s, ''); r = 0;", 0, "Trying to save surface to empty image file name."},
        {"draw_surface(999, 0, 0); r = 0;", 0, "Trying to use non-existing surface."},
        {"r = surface_getpixel(999, 0, 0);", 0, "Trying to use non-existing surface."},
        {"surface_copy(s, 0, 0, 999); r = 0;", 0, "Trying to use non-existing surface."},
        {"r = surface_get_width(999) + surface_get_texture(999);", -2, ""},
    });
}

TEST_F(SurfaceBuiltins, TheNinthNestedTargetIsRefused)
{
    // Each accepted target adds 1 to r, so 8 means that all eight were pushed. They are left set
    // on purpose, for the ninth to meet a full stack.
    EXPECT_EQ(Result("s = surface_create(4, 4); r = 0; for (i = 0; i < 8; i += 1) { t[i] = surface_create(4, 4); r += "
                     "surface_set_target(t[i]); }"),
              8);
    EXPECT_EQ(TakeError(), "");
    EXPECT_EQ(Result("r = surface_set_target(s);"), 0);
    EXPECT_THAT(TakeError(), HasSubstr("surface stack is full"));
    EXPECT_EQ(Result("r = surface_set_target(t[7]);"), 1);  // already the target: nothing pushed
}

TEST_F(SurfaceBuiltins, SurfaceCopyClipsToBothSurfaces)
{
    // The first copy puts big at 4 to 19, of which small can take 4 to 7. The second covers
    // columns -2 to 1 and rows 0 to 1, leaving columns 0 and 1.
    Draw("big = surface_create(16, 16); small = surface_create(8, 8); surface_set_target(big);"
         "draw_clear(make_colour_rgb(255, 0, 0)); surface_reset_target(); surface_set_target(small); "
         "draw_clear(make_colour_rgb(0, 0, 255)); surface_reset_target(); surface_copy(small, 4, 4, big);"
         "surface_copy_part(small, -2, 0, big, 0, 0, 4, 2);");
    EXPECT_EQ(TakeError(), "");
    // Red is 255 and blue 0xFF0000 here, as red is the low byte: (7, 7) was copied over, while (3,
    // 3) lies just outside the copy.
    EXPECT_EQ(Result("r = surface_getpixel(small, 7, 7);"), 255);
    EXPECT_EQ(Result("r = surface_getpixel(small, 3, 3);"), 0xFF0000);
    // Checks both sides of the clipped edge at once: red at column 1 gives 255 * 10, and the
    // untouched blue at column 2 adds 1, so 2551.
    EXPECT_EQ(Result("r = surface_getpixel(small, 1, 1) * 10 + (surface_getpixel(small, 2, 1) == 16711680);"), 2551);
}

}  // namespace
