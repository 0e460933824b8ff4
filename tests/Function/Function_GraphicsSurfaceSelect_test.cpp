// The surface builtins with a compiled program installed use the natively built game's surface
// table (freed ids come back, four target slots), without one the surface module; both draw the
// same, and a display reset frees the surfaces of either.
#include "Function/GraphicsScriptTestSupport.h"

#include "Code/Code_Compiled.h"
#include "Function/Function_GraphicsSurface.h"
#include "Graphics/Graphics_Interface.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_SurfaceTable.h"
#include "Platform/MemoryManager.h"
#include "Graphics/PixelColours.h"

#include <cmath>
#include <string>

namespace {

// The parameter: whether a compiled program is installed.
class SurfaceSelect : public GraphicsScriptTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        GraphicsScriptTest::SetUp();
        if (GetParam())
            Code_SetCompiledProgram(&m_program);
    }
    void TearDown() override
    {
        if (m_started) {
            while (SurfaceTable_ResetTarget() || GR_Surface_ResetTarget()) {
            }
            SurfaceTable_FreeAll();
            GR_Surface_FreeAll();
        }
        Code_SetCompiledProgram(nullptr);
        GraphicsScriptTest::TearDown();
    }

    CompiledProgram m_program{};
};

TEST_P(SurfaceSelect, IdsComeFromTheSelectedTable)
{
    Draw("a = surface_create(8, 8); b = surface_create(8, 8); surface_free(a); c = surface_create(4, 2);"
         "w = surface_get_width(c); e = surface_exists(a); far = surface_set_target_ext(4, b);");
    EXPECT_EQ(TakeError(), "");
    const bool compiled = GetParam();
    EXPECT_EQ(WorldReal(m_self, "c") == WorldReal(m_self, "a"), compiled);  // the freed id comes back
    EXPECT_EQ(WorldReal(m_self, "w"), 4);
    EXPECT_EQ(WorldReal(m_self, "e"), compiled ? 1 : 0);
    EXPECT_EQ(WorldReal(m_self, "far"), 0);
    // Each mode leaves the other table alone.
    const int32_t b = static_cast<int32_t>(WorldReal(m_self, "b"));
    EXPECT_EQ(SurfaceTable_Exists(b), compiled);
    EXPECT_EQ(GR_Surface_Exists(b), !compiled);
}

TEST_P(SurfaceSelect, SurfacesAreDrawnIntoAndOntoTheScreen)
{
    Draw("s = surface_create(8, 8); r = surface_set_target(s); draw_clear(255); draw_set_colour(16711680);"
         "draw_rectangle(4, 0, 8, 8, false); draw_set_colour(16777215); surface_reset_target();"
         "p = surface_getpixel(s, 1, 1);");
    ASSERT_EQ(TakeError(), "");
    EXPECT_EQ(WorldReal(m_self, "r"), 1);
    EXPECT_EQ(WorldReal(m_self, "p"), 255);
    Draw("draw_surface(s, 10, 10); draw_surface_stretched(s, 30, 30, 16, 4);");
    ExpectProbes({{11, 11, kRgbRed}, {16, 17, kRgbBlue}, {19, 11, kRgbBlack}, {31, 31, kRgbRed}, {44, 33, kRgbBlue}},
                 3);
}

TEST_P(SurfaceSelect, ADisplayResetFreesEverySurface)
{
    Draw("s = surface_create(8, 8); t = surface_create(4, 4); surface_set_target(t);");
    EXPECT_TRUE(GR_ResetDisplay());
    RestartScene();
    Draw("r = surface_exists(s) + surface_exists(t);");
    EXPECT_EQ(WorldReal(m_self, "r"), 0);
    Draw("draw_surface(s, 0, 0);");
    EXPECT_NE(TakeError().find("Trying to use non-existing surface."), std::string::npos);
}

// surface_copy and surface_copy_part from an 8 x 8 blue surface onto an 8 x 8 red one: each case
// and the rectangle of the destination it turns blue (none when left == right). A NaN or infinite
// corner or side copies nothing; corners and sides at or beyond the ends of the int32 range clip
// as any others (a source corner before 0 is taken as 0), as ordinary partly outside copies do.
TEST_P(SurfaceSelect, CopiesClipAndNaNOrInfinityCopiesNothing)
{
    struct CopyCase {
        const char* source;
        int32_t left, top, right, bottom;
    };
    const CopyCase cases[] = {
        {"surface_copy(d, nan, 0, s);", 0, 0, 0, 0},
        {"surface_copy(d, 0, -inf, s);", 0, 0, 0, 0},
        {"surface_copy(d, inf, inf, s);", 0, 0, 0, 0},
        {"surface_copy_part(d, nan, 0, s, 0, 0, 8, 8);", 0, 0, 0, 0},
        {"surface_copy_part(d, 0, 0, s, nan, 0, 8, 8);", 0, 0, 0, 0},
        {"surface_copy_part(d, 0, 0, s, 0, -inf, 8, 8);", 0, 0, 0, 0},
        {"surface_copy_part(d, 0, 0, s, 0, 0, inf, 8);", 0, 0, 0, 0},
        {"surface_copy_part(d, 0, 0, s, 0, 0, 8, nan);", 0, 0, 0, 0},
        {"surface_copy(d, -2147483648, 0, s);", 0, 0, 0, 0},
        {"surface_copy(d, 0, -2147483647, s);", 0, 0, 0, 0},
        {"surface_copy(d, 2147483647, 2147483646, s);", 0, 0, 0, 0},
        {"surface_copy(d, -big, big, s);", 0, 0, 0, 0},
        {"surface_copy_part(d, -1, 0, s, 0, 0, -2147483648, 8);", 0, 0, 0, 0},
        {"surface_copy_part(d, -2147483648, 0, s, 2147483647, 0, 8, 8);", 0, 0, 0, 0},
        {"surface_copy_part(d, -2147483647, 0, s, 0, 0, 2147483647, 8);", 0, 0, 0, 0},
        {"surface_copy_part(d, 0, 0, s, 2147483646, 0, 2147483647, 8);", 0, 0, 0, 0},
        {"surface_copy_part(d, 0, 0, s, -2147483648, -big, 2147483647, big);", 0, 0, 8, 8},
        {"surface_copy(d, 5, -6, s);", 5, 0, 8, 2},
        {"surface_copy_part(d, -2, 1, s, 0, 0, 4, 2);", 0, 1, 2, 3},
        {"surface_copy_part(d, 6, 6, s, -3, 0, 8, 8);", 6, 6, 8, 8},
    };
    SetVariable("nan", ScriptValue::Real(std::nan("")));
    SetVariable("inf", ScriptValue::Real(HUGE_VAL));
    SetVariable("big", ScriptValue::Real(1e300));
    Draw("d = surface_create(8, 8); s = surface_create(8, 8); surface_set_target(s); draw_clear(16711680);"
         "surface_reset_target();");
    ASSERT_EQ(TakeError(), "");
    const auto destination = static_cast<int32_t>(WorldReal(m_self, "d"));
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.source);
        Draw("surface_set_target(d); draw_clear(255); surface_reset_target();");
        Draw(c.source);
        EXPECT_EQ(TakeError(), "");
        uint32_t* pixels = Graphic_SurfaceGrabRect(destination, 0, 0, 8, 8);
        ASSERT_NE(pixels, nullptr);
        for (int32_t y = 0; y < 8; ++y) {
            for (int32_t x = 0; x < 8; ++x) {
                const bool copied = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
                EXPECT_EQ(pixels[y * 8 + x], copied ? 0xFF0000FFu : 0xFFFF0000u) << x << "," << y;
            }
        }
        MemoryManager::Free(pixels);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, SurfaceSelect, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Compiled" : "Runner"; });

}  // namespace
