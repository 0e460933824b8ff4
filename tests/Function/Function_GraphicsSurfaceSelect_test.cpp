// The surface builtins with a compiled program installed use the natively built game's surface
// table (freed ids come back, four target slots), without one the surface module; both draw the
// same, and a display reset frees the surfaces of either.
#include "Function/GraphicsScriptTestSupport.h"

#include "Code/Code_Compiled.h"
#include "Graphics/Graphics_Interface.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_SurfaceTable.h"

#include <string>

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;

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
    ExpectProbes({{11, 11, kRed}, {16, 17, kBlue}, {19, 11, kBlack}, {31, 31, kRed}, {44, 33, kBlue}}, 3);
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

INSTANTIATE_TEST_SUITE_P(Modes, SurfaceSelect, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Compiled" : "Runner"; });

}  // namespace
