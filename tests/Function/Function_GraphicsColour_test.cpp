// Colour arithmetic, draw state, clears and pixel reads, driven from scripts.
#include "Function/Function_Graphics.h"
#include "Function/Function_GraphicsTyped.h"
#include "Function/GraphicsScriptTestSupport.h"

#include <gmock/gmock.h>

#include "Graphics/Graphics_TextureDraw.h"
#include "Graphics/Graphics_Window.h"
#include "Room/Room_Draw.h"

namespace {

using ::testing::HasSubstr;

class GraphicsColourBuiltins : public GraphicsScriptTest {
protected:
    void TearDown() override
    {
        GR_SetCornerIds(false);
        GR_Window_ResetViewMappings();
        Room_SetCurrentView(0);
        GraphicsScriptTest::TearDown();
    }

    // Runs `source`, which sets r, and answers r.
    double Result(const char* source)
    {
        Draw(source);
        return WorldReal(m_self, "r");
    }

    // A filled rectangle in the draw colour and alpha over the middle of the screen, (16, 16) to
    // (47, 47), drawn under the state the scripts before it set.
    void Square() { Draw("draw_rectangle(16, 16, 47, 47, false);"); }
};

struct ResultCase {
    const char* source;  // sets r
    double expected;
};

TEST_F(GraphicsColourBuiltins, ColourArithmetic)
{
    const ResultCase cases[] = {
        {"r = make_colour_rgb(255, 128, 0);", 33023},
        {"r = make_color(255, 0, 0);", 255},
        {"r = make_colour(256, 0, 0);", 256},                            // spills into green, not masked
        {"r = make_color_rgb(0.9, 0, 0);", 0},                           // truncated
        {"r = make_colour_rgb(-1.9, 0, 0);", -1},                        // truncated toward zero
        {"r = make_colour_rgb(0, 0, -1);", -65536},                      // negative stays negative
        {"r = make_colour_rgb(0, 0, 40000);", -1673527296},              // wraps to 32 bits
        {"r = make_colour_rgb(100000 * 100000, 0, 0);", -2147483648.0},  // out of range: integer indefinite
        {"r = color_get_red(-1);", -1},                                  // the sign of the colour is kept
        {"r = colour_get_red(258);", 2},
        {"r = color_get_red(254.5);", 254},  // halves to even
        {"r = color_get_red(255.5);", 0},
        {"r = color_get_green(65280);", 255},
        {"r = colour_get_green(-256);", -1},
        {"r = color_get_blue(16711680);", 255},
        {"r = colour_get_blue(make_colour_rgb(1, 2, 3));", 3},
        {"r = make_colour_hsv(0, 255, 255);", 255},                                   // red
        {"r = make_color_hsv(85, 255, 255);", 65280},                                 // 120 degrees: green
        {"r = make_colour_hsv(170, 255, 255);", 16711680},                            // 240 degrees: blue
        {"r = make_colour_hsv(300, 255, 255) == make_colour_hsv(44, 255, 255);", 1},  // low byte of the hue
        {"r = make_colour_hsv(300, 255, 255) == make_colour_hsv(0, 255, 255);", 0},
        {"r = make_colour_hsv(123, 0, 200);", 200 * 65793},  // grey whatever the hue
        {"r = make_colour_hsv(7, 0, 200);", 200 * 65793},
        {"r = make_colour_hsv(0, 256, 255);", 16777215},  // saturation byte 0
        {"r = color_get_hue(255);", 0},
        {"r = colour_get_hue(65280);", 85},
        {"r = colour_get_hue(16711680);", 170},
        {"r = color_get_saturation(0);", 0},
        {"r = colour_get_saturation(255);", 255},
        {"r = color_get_value(0);", 0},
        {"r = colour_get_value(8421504);", 128},
        {"r = merge_colour(0, 16777215, 0.5);", 8421504},  // 127.5 rounds to 128
        {"r = merge_color(255, 16711680, 0);", 255},
        {"r = merge_color(255, 16711680, 1);", 16711680},
        {"r = merge_colour(0, 16777215, 0.25);", 4210752},  // 63.75 rounds to 64 per channel
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(Result(c.source), c.expected);
        EXPECT_EQ(TakeError(), "");
    }
}

TEST_F(GraphicsColourBuiltins, DrawStateReadsBackWhatWasSet)
{
    const ResultCase cases[] = {
        {"draw_set_colour(1193046); r = draw_get_colour();", 1193046},
        {"draw_set_color(-1); r = draw_get_color();", 16777215},  // only the low 24 bits
        {"draw_set_colour(255); draw_set_alpha(0.2); r = draw_get_colour();", 255},
        {"draw_set_alpha(0.5); r = draw_get_alpha();", static_cast<float>(127 / 255.0)},
        {"draw_set_alpha(0.5); draw_set_colour(65280); r = draw_get_alpha();", static_cast<float>(127 / 255.0)},
        {"draw_set_alpha(2); r = draw_get_alpha();", 1},
        {"draw_set_alpha(-1); r = draw_get_alpha();", 0},
        {"r = draw_get_alpha_test();", 0},
        {"draw_set_alpha_test(0.5); r = draw_get_alpha_test();", 0},  // must be above 0.5
        {"draw_set_alpha_test(0.6); r = draw_get_alpha_test();", 1},
        {"draw_set_alpha_test_ref_value(127.5); r = draw_get_alpha_test_ref_value();", 128},
        {"draw_set_alpha_test_ref_value(-1); r = draw_get_alpha_test_ref_value();", 4294967295.0},  // unsigned
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.source);
        RestartScene();
        EXPECT_EQ(Result(c.source), c.expected);
        EXPECT_EQ(TakeError(), "");
    }
}

TEST_F(GraphicsColourBuiltins, BlendFactorsAndWriteMaskReachTheDrawingLayer)
{
    struct Case {
        const char* source;
        uint32_t source_factor, destination_factor, mask;
    };
    const Case cases[] = {
        {"draw_set_blend_mode(bm_add);", 5, 2, 15},
        {"draw_set_blend_mode(2);", 5, 4, 15},
        {"draw_set_blend_mode(bm_subtract);", 1, 4, 15},
        {"draw_set_blend_mode(bm_add); draw_set_blend_mode(7);", 5, 6, 15},  // unknown: normal
        {"draw_set_blend_mode(1.5);", 5, 4, 15},                             // rounds to 2
        {"draw_set_blend_mode_ext(bm_one, 11);", 2, 11, 15},
        {"draw_set_blend_mode_ext(99, 0);", 99, 0, 15},  // passed on as they are
        {"draw_set_colour_write_enable(0.5, 1, 1, 1);", 5, 6, 14},
        {"draw_set_color_write_enable(1, 0, 0.51, 0);", 5, 6, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        RestartScene();
        Draw(c.source);
        EXPECT_EQ(GR_Settings.blendSource, c.source_factor);
        EXPECT_EQ(GR_Settings.blendDestination, c.destination_factor);
        EXPECT_EQ(GR_Settings.colourWriteMask, c.mask);
        EXPECT_EQ(TakeError(), "");
    }
}

// Each case runs its source (and draws the middle square when asked) on a black screen, then
// probes the middle (32, 32) and a corner (4, 4).
TEST_F(GraphicsColourBuiltins, ClearsBlendingMaskAndAlphaOnTheScreen)
{
    struct Case {
        const char* source;
        bool square;
        uint32_t middle, corner;  // 0xAARRGGBB
        bool alpha;               // compare the alpha channel too
    };
    const Case cases[] = {
        {"draw_clear(c_red);", false, 0xFFFF0000, 0xFFFF0000, true},
        {"draw_clear(-1);", false, 0xFFFFFFFF, 0xFFFFFFFF, true},
        {"draw_clear_alpha(65280, 0.5);", false, 0x7F00FF00, 0x7F00FF00, true},
        {"draw_clear_alpha(16711680, 2);", false, 0xFF0000FF, 0xFF0000FF, true},
        {"draw_clear_alpha(16711680, -1);", false, 0x000000FF, 0x000000FF, true},
        // Normal blending, an unknown mode as normal, and the draw alpha.
        {"draw_clear(8421504); draw_set_colour(c_red);", true, 0xFF0000, 0x808080, false},
        {"draw_clear(8421504); draw_set_colour(c_red); draw_set_blend_mode(7);", true, 0xFF0000, 0x808080, false},
        {"draw_set_alpha(0.5);", true, 0x7F7F7F, 0x000000, false},
        {"draw_clear(8421504); draw_set_alpha(-1);", true, 0x808080, 0x808080, false},
        // Additive over a drawn colour, saturating; max and subtract; explicit factors.
        {"draw_clear(128); draw_set_colour(make_colour_rgb(100, 50, 0)); draw_set_blend_mode(bm_add);", true, 0xE43200,
         0x800000, false},
        {"draw_clear(200); draw_set_colour(make_colour_rgb(100, 0, 0)); draw_set_blend_mode(bm_add);", true, 0xFF0000,
         0xC80000, false},
        {"draw_clear(make_colour_rgb(100, 100, 100)); draw_set_colour(c_red); draw_set_blend_mode(bm_max);", true,
         0xFF6464, 0x646464, false},
        {"draw_clear(make_colour_rgb(200, 200, 200)); draw_set_colour(c_red); draw_set_blend_mode(bm_subtract);", true,
         0x00C8C8, 0xC8C8C8, false},
        {"draw_clear(128); draw_set_colour(100); draw_set_blend_mode_ext(bm_one, bm_one);", true, 0xE40000, 0x800000,
         false},
        // The write mask: a channel is written only when its flag is above 0.5.
        {"draw_clear(make_colour_rgb(100, 100, 100)); draw_set_colour_write_enable(0.5, 1, 1, 1);", true, 0x64FFFF,
         0x646464, false},
        {"draw_clear(make_colour_rgb(100, 100, 100)); draw_set_colour_write_enable(1, 0, 0.6, 1);", true, 0xFF64FF,
         0x646464, false},
        // The alpha test drops what is not above the reference.
        {"draw_set_alpha(0.5); draw_set_alpha_test(1); draw_set_alpha_test_ref_value(200);", true, 0x000000, 0x000000,
         false},
        {"draw_set_alpha(0.9); draw_set_alpha_test(1); draw_set_alpha_test_ref_value(200);", true, 0xE5E5E5, 0x000000,
         false},
        {"draw_set_alpha(0.5); draw_set_alpha_test(0.5); draw_set_alpha_test_ref_value(200);", true, 0x7F7F7F, 0x000000,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        RestartScene();
        Draw(c.source);
        if (c.square)
            Square();
        EXPECT_TRUE(NearPixel(Pixel(32, 32), c.middle, 1, c.alpha)) << "middle";
        EXPECT_TRUE(NearPixel(Pixel(4, 4), c.corner, 1, c.alpha)) << "corner";
        EXPECT_EQ(TakeError(), "");
    }
}

TEST_F(GraphicsColourBuiltins, PixelReads)
{
    Draw("draw_clear(make_colour_rgb(10, 20, 30)); draw_set_colour(c_red);");
    Square();
    const ResultCase cases[] = {
        {"r = draw_getpixel(20, 20);", 255},
        {"r = draw_getpixel_ext(20, 20);", 0xFF0000FFu},  // opaque: 255 in the top byte
        {"r = draw_getpixel(4, 60);", 30 * 65536 + 20 * 256 + 10},
        {"r = draw_getpixel_ext(4.4, 59.6);", 0xFF000000u + 30 * 65536 + 20 * 256 + 10},
        {"r = draw_getpixel(63, 63);", 30 * 65536 + 20 * 256 + 10},
        {"r = draw_getpixel(64, 10);", 0},  // right of the screen
        {"r = draw_getpixel_ext(10, 64);", 0},
        {"r = draw_getpixel(100000, 100000);", 0},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(Result(c.source), c.expected);
        EXPECT_EQ(TakeError(), "");
    }
}

// Room points go through the view being drawn when its mapping is in use.
TEST_F(GraphicsColourBuiltins, PixelReadsThroughTheCurrentView)
{
    Draw("draw_clear(0); draw_set_colour(c_red); draw_rectangle(40, 40, 55, 55, false);");
    // View (100, 100, 32 x 32) shown in the port (0, 0, 64 x 64): room (124, 124) is pixel (48, 48).
    GR_Window_SetViewMapping(0, 0, 0, 64, 64, 100, 100, 32, 32, 0, -1);
    EXPECT_EQ(Result("r = draw_getpixel(124, 124);"), 255);
    EXPECT_EQ(Result("r = draw_getpixel(48, 48);"), 0);  // maps above and left of the screen
    // Turned half round about the port's middle: room (108, 108) is pixel (48, 48).
    GR_Window_SetViewMapping(0, 0, 0, 64, 64, 100, 100, 32, 32, 180, -1);
    EXPECT_EQ(Result("r = draw_getpixel(108, 108);"), 255);
    // Another view being drawn, with no mapping: the point itself.
    Room_SetCurrentView(3);
    EXPECT_EQ(Result("r = draw_getpixel(48, 48);"), 255);
    EXPECT_EQ(Result("r = draw_getpixel(124, 124);"), 0);
    EXPECT_EQ(TakeError(), "");
}

TEST_F(GraphicsColourBuiltins, CornerIdSwitchChecksItsArguments)
{
    EXPECT_EQ(Result("r = shader_enable_corner_id(1);"), -1);
    EXPECT_TRUE(GR_GetCornerIds());
    EXPECT_EQ(TakeError(), "");

    EXPECT_EQ(Result("r = shader_enable_corner_id(\"no\");"), -1);
    EXPECT_THAT(TakeError(), HasSubstr("draw_enable_corner_id: Illegal argument type"));
    EXPECT_TRUE(GR_GetCornerIds());  // unchanged

    ScriptValue result = ScriptValue::Real(0);
    ScriptValue args[2] = {ScriptValue::Real(0), ScriptValue::Real(0)};
    F_ShaderEnableCornerId(&result, m_self, m_self, 2, args);
    EXPECT_EQ(result.real, -1);
    EXPECT_THAT(TakeError(), HasSubstr("draw_enable_corner_id: Illegal argument count"));
    EXPECT_TRUE(GR_GetCornerIds());

    EXPECT_EQ(Result("r = shader_enable_corner_id(0.5);"), -1);  // must be above 0.5
    EXPECT_FALSE(GR_GetCornerIds());
    EXPECT_EQ(TakeError(), "");
}

TEST_F(GraphicsColourBuiltins, ColourOfAnotherKindIsATypeError)
{
    Run("draw_set_colour(\"blue\");", m_self);
    EXPECT_THAT(TakeError(), ::testing::StartsWith("FATAL: "));
}

TEST_F(GraphicsColourBuiltins, FastPaths)
{
    EXPECT_EQ(Graphic_MakeColour(255, 0, 0), 255);
    EXPECT_EQ(Graphic_MakeColour(256, 0, 0), 256);  // not masked
    EXPECT_EQ(Graphic_MakeColour(255, 128, 0), 33023);
    EXPECT_EQ(Graphic_MakeColour(0, 0, -1), -65536);
    EXPECT_EQ(Graphic_MakeColour(INT32_MAX, INT32_MAX, INT32_MAX), 2147417855);  // wraps, no overflow

    Graphic_DrawSetColour(0x123456);
    Graphic_DrawSetAlpha(0.5f);
    EXPECT_EQ(GR_GetColour() & 0xFFFFFF, 0x123456u);
    EXPECT_EQ(GR_GetDrawAlphaByte(), 127u);
    Graphic_DrawSetAlpha(3.0f);
    EXPECT_EQ(GR_GetDrawAlphaByte(), 255u);
    Graphic_DrawSetBlendMode(1);
    EXPECT_EQ(GR_Settings.blendSource, 5u);
    EXPECT_EQ(GR_Settings.blendDestination, 2u);
    Graphic_DrawSetBlendMode(-4);
    EXPECT_EQ(GR_Settings.blendDestination, 6u);
}

}  // namespace
