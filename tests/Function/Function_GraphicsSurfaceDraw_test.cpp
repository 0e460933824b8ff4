// Surfaces drawn on the back buffer in each form of draw_surface, and display resets that free
// every surface.
#include "Function/GraphicsScriptTestSupport.h"

#include <cmath>
#include <string>
#include <vector>

#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_Interface.h"
#include "Graphics/PixelColours.h"

namespace {

// Each test sends script text through Draw and then checks the screen's pixels or the script's
// variables. Variables such as s outlive a single Draw call, so a surface made by MakeHalves can
// be used by later scripts in the same test. The fixture's own job is to leave no target set and
// no surface alive for the next test.
class SurfaceDraw : public GraphicsScriptTest {
protected:
    void TearDown() override
    {
        if (m_started) {
            // A test that stops early can leave targets set, so they are reset one by one until
            // the call reports that none is left, and only then are the surfaces freed.
            while (GR_Surface_ResetTarget()) {
            }
            GR_Surface_FreeAll();
        }
        GraphicsScriptTest::TearDown();
    }

    // An 8 x 8 surface s, red in columns 0..3 and blue in columns 4..7.
    void MakeHalves()
    {
        // Script colours are 0xBBGGRR, so 255 is red and 16711680 (0xFF0000) is blue. The draw
        // colour goes back to white and the target is reset so that later drawing is neither blue
        // nor sent into s.
        Draw("s = surface_create(8, 8); surface_set_target(s); draw_clear(255); draw_set_colour(16711680);"
             "draw_rectangle(4, 0, 8, 8, false); draw_set_colour(16777215); surface_reset_target();");
        // A failed ASSERT here returns from this helper only; the calling test carries on.
        ASSERT_EQ(TakeError(), "");
    }
};

TEST_F(SurfaceDraw, EachFormPlacesScalesCutsTintsAndTiles)
{
    MakeHalves();
    // Probes sit on both sides of an expected edge. Stretching to 16 x 4 doubles the columns,
    // giving red at x 10..17, blue at 18..25 and nothing below row 13. Tiling from x = 2 puts
    // column (x - 2) mod 8 of s at x: 63 gives 5, blue, and 58 gives 0, red. A blue tint
    // multiplies red to black and leaves blue as it was.
    const ScreenCase cases[] = {
        {"draw_surface(s, 10, 10);", {{11, 11, kRgbRed}, {16, 17, kRgbBlue}, {19, 11, kRgbBlack}, {11, 19, kRgbBlack}}},
        {"draw_surface_ext(s, 10, 10, 2, 2, 0, 16777215, 1);",
         {{12, 12, kRgbRed}, {24, 24, kRgbBlue}, {27, 12, kRgbBlack}}},
        {"draw_surface_ext(s, 10, 10, 1, 1, 0, 16711680, 1);", {{11, 11, kRgbBlack}, {16, 11, kRgbBlue}}},
        {"draw_surface_ext(s, 10, 10, 1, 1, 0, 16777215, 0.5);", {{11, 11, 0x800000}, {16, 11, 0x000080}}},
        {"draw_surface_stretched(s, 10, 10, 16, 4);", {{11, 11, kRgbRed}, {24, 13, kRgbBlue}, {11, 15, kRgbBlack}}},
        {"draw_surface_stretched_ext(s, 10, 10, 16, 4, 255, 1);", {{11, 11, kRgbRed}, {24, 13, kRgbBlack}}},
        {"draw_surface_part(s, 4, 0, 4, 8, 10, 10);", {{11, 11, kRgbBlue}, {15, 11, kRgbBlack}}},
        {"draw_surface_part_ext(s, 2, 0, 4, 8, 10, 10, 2, 1, 16777215, 1);",
         {{11, 11, kRgbRed}, {16, 11, kRgbBlue}, {19, 11, kRgbBlack}}},
        {"draw_surface_general(s, 0, 0, 4, 8, 10, 10, 1, 1, 0, 16777215, 16777215, 16777215, 16777215, 1);",
         {{11, 11, kRgbRed}, {15, 11, kRgbBlack}}},
        {"draw_surface_tiled(s, 2, 0);",
         {{1, 1, kRgbBlue}, {3, 1, kRgbRed}, {7, 40, kRgbBlue}, {63, 63, kRgbBlue}, {58, 63, kRgbRed}}},
        {"draw_surface_tiled_ext(s, 0, 0, 2, 2, 16777215, 1);", {{1, 1, kRgbRed}, {9, 1, kRgbBlue}, {17, 60, kRgbRed}}},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.source);
        // The black probes need a screen without the previous case's drawing, while s has to
        // survive the restart, as it is made only once before the loop.
        RestartScene();
        Draw(c.source);
        EXPECT_EQ(TakeError(), "");
        ExpectProbes(c.probes, 3);
    }
}

// A NaN or infinite position, size, scale or angle draws nothing, in each form.
TEST_F(SurfaceDraw, NaNOrInfinityDrawsNothing)
{
    MakeHalves();
    SetVariable("nan", ScriptValue::Real(std::nan("")));
    SetVariable("inf", ScriptValue::Real(HUGE_VAL));
    const char* const cases[] = {
        "draw_surface(s, nan, 10);",
        "draw_surface(s, 10, -inf);",
        "draw_surface_ext(s, 10, 10, inf, 1, 0, 16777215, 1);",
        "draw_surface_ext(s, 10, 10, 1, 1, nan, 16777215, 1);",
        "draw_surface_stretched(s, 10, 10, inf, 8);",
        "draw_surface_stretched_ext(s, nan, 10, 8, 8, 16777215, 1);",
        "draw_surface_part(s, 0, 0, inf, 8, 10, 10);",
        "draw_surface_part(s, nan, 0, 4, 8, 10, 10);",
        "draw_surface_part_ext(s, 0, 0, 4, 8, 10, 10, 1, inf, 16777215, 1);",
        "draw_surface_general(s, 0, 0, 4, inf, 10, 10, 1, 1, 0, 16777215, 16777215, 16777215, 16777215, 1);",
        "draw_surface_general(s, 0, 0, 4, 8, 10, 10, 1, 1, -inf, 16777215, 16777215, 16777215, 16777215, 1);",
        "draw_surface_tiled(s, nan, 0);",
        "draw_surface_tiled_ext(s, 0, 0, inf, 1, 16777215, 1);",
    };
    for (const char* source : cases) {
        SCOPED_TRACE(source);
        RestartScene();
        // The whole screen is compared with this copy, so a stray pixel anywhere fails the case,
        // not just one at a chosen probe.
        const std::vector<uint32_t> blank = Screen();
        Draw(source);
        EXPECT_EQ(TakeError(), "");
        EXPECT_TRUE(Screen() == blank);
    }
}

// Each way the display is reset (at a frame's start on request, and at once by the mode builtins)
// frees every surface, also one that is the target; surfaces made afterwards draw.
TEST_F(SurfaceDraw, EveryDisplayResetFreesTheSurfaces)
{
    for (const char* reset : {"", "display_set_frequency(60);", "display_set_colordepth(32);"}) {
        SCOPED_TRACE(reset);
        MakeHalves();
        // t is left as the target on purpose, so that the reset meets a surface still in use.
        Draw("t = surface_create(4, 4); surface_set_target(t);");
        // The empty string stands for the requested reset, which is made from C++ and not by a
        // script builtin.
        if (reset[0] == '\0')
            EXPECT_TRUE(GR_ResetDisplay());
        else
            Draw(reset);
        RestartScene();
        // The sum is 0 only if both surfaces are gone.
        Draw("r = surface_exists(s) + surface_exists(t);");
        EXPECT_EQ(WorldReal(m_self, "r"), 0);
        Draw("draw_surface(s, 0, 0);");
        EXPECT_NE(TakeError().find("Trying to use non-existing surface."), std::string::npos);
        ExpectProbes({{2, 2, kRgbBlack}}, 3);
        // s gets a new surface here, and the probes below show that drawing reaches the screen
        // again and not the freed target.
        MakeHalves();
        Draw("draw_surface(s, 0, 0);");
        ExpectProbes({{2, 2, kRgbRed}, {6, 2, kRgbBlue}}, 3);
    }
}

}  // namespace
