// Multisampling as display_reset asks for it: the sample counts display_aa answers, the frame and
// the surfaces made after the reset drawn with several samples a pixel and read back resolved,
// and levels that ask for none or that the device cannot do.
#include "Function/ResourceScriptTestSupport.h"

#include <iostream>
#include <iterator>
#include <string>

#include "Graphics/Graphics_Frame.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics_API/Graphics_Device.h"
#include "Graphics_API/Graphics_Display.h"
#include "Graphics_API/SavedImageSupport.h"
#include "Graphics/Graphics_Interface.h"
#include "Variable/BuiltinVariableSupport.h"

namespace {

// A white triangle on black whose long edge runs from (64, 0) to (0, 40): no pixel along it is
// wholly inside or outside.
constexpr const char* kTriangle = "draw_clear(c_black); draw_set_colour(c_white); draw_triangle(0, 0, 64, 0, 0, 40, false);";

// Sets `mid` to the number of pixels within a pixel of the edge whose red lies strictly between
// black's and white's, read with `reader`(x, y) (a function of two arguments).
std::string EdgeCount(const std::string& reader)
{
    return "mid = 0; for (i = 0; i < 64; i += 1) { yy = (2560 - i * 40) div 64;"
           " for (j = yy - 1; j <= yy + 1; j += 1) if (j >= 0) { r = colour_get_red(" +
           reader + "); if (r > 0 && r < 255) mid += 1; } }";
}

class Multisampling : public ResourceScriptTest {
protected:
    void TearDown() override
    {
        while (GR_Surface_ResetTarget()) {
        }
        // The next tests draw with one sample a pixel again.
        if (m_started && (g_GraphicsDevice.samples != 0 || g_GraphicsDevice.multisample != 0)) {
            Display_SetAntialiasing(0);
            GR_DisplayResetRequest = 1;
            NextFrame();
        }
        GR_Surface_FreeAll();
        ResourceScriptTest::TearDown();
    }

    // Ends the frame and starts the next, with the reset a display change asked for between
    // them, as the frame loop makes it.
    static void NextFrame()
    {
        GraphicsDeviceTest::EndScene();
        if (GR_DisplayResetRequest) {
            GR_ResetDisplay();
            GR_DisplayResetRequest = 0;
        }
        GraphicsDeviceTest::BeginScene();
    }

    // Pixels of a saved PNG file whose red lies strictly between 0 and 255; -1 when it cannot be read.
    int32_t BlendedInFile(const char* name) const
    {
        const SavedImage image = ReadSavedImage(m_areas.Save() + "/" + name);
        if (image.words.empty())
            return -1;
        int32_t blended = 0;
        for (const uint32_t word : image.words) {
            const uint32_t red = (word >> 16) & 0xFF;
            blended += red > 0 && red < 255 ? 1 : 0;
        }
        return blended;
    }

    int32_t Mid(const std::string& source)
    {
        Draw(source.c_str());
        EXPECT_EQ(TakeError(), "");
        return static_cast<int32_t>(WorldReal(m_self, "mid"));
    }
};

TEST_F(Multisampling, DisplayAaAnswersTheSampleCountsMeasuredOnThisDevice)
{
    int32_t mask = -1;
    {
        CBuiltinTable table;
        mask = static_cast<int32_t>(BuiltinReal(m_self, "display_aa"));
    }
    std::cout << "display_aa " << mask << ", GL_MAX_SAMPLES " << GLDevice_MaxSamples() << "\n";
    EXPECT_EQ(mask, GLDevice_MultisampleMask());
    EXPECT_EQ(mask & ~(2 | 4 | 8 | 16), 0);
    for (int32_t n = 2; n <= 16; n *= 2) {
        if (mask & n)
            EXPECT_LE(n, GLDevice_MaxSamples()) << n;
    }
    // 3 is no sample count (and 0.7 no vertical sync): the next frame draws with one sample.
    Draw("display_reset(3.9, 0.7);");
    NextFrame();
    EXPECT_EQ(g_GraphicsDevice.samples, 0);
    EXPECT_EQ(Mid(std::string(kTriangle) + EdgeCount("draw_getpixel(i, j)")), 0);
}

TEST_F(Multisampling, DisplayResetSmoothsTheNextFramesAndTheSurfacesMadeAfterIt)
{
    if ((GLDevice_MultisampleMask() & 4) == 0)
        GTEST_SKIP() << "the device draws no 4 samples a pixel";
    // One sample a pixel: the edge has only the two colours.
    Draw("before = surface_create(64, 64);");
    EXPECT_EQ(Mid(std::string(kTriangle) + EdgeCount("draw_getpixel(i, j)")), 0);
    Draw("screen_save('flat.png');");
    EXPECT_EQ(BlendedInFile("flat.png"), 0);

    Draw("display_reset(4, 0);");
    NextFrame();
    EXPECT_EQ(g_GraphicsDevice.samples, 4);
    Draw("gone = surface_exists(before);");
    EXPECT_EQ(WorldReal(m_self, "gone"), 0);
    // The frame: edge pixels between the two colours, the inside and the outside unchanged.
    EXPECT_GT(Mid(std::string(kTriangle) + EdgeCount("draw_getpixel(i, j)")), 32);
    Draw("inside = draw_getpixel(4, 4); outside = draw_getpixel(60, 60); screen_save('smooth.png');");
    EXPECT_EQ(static_cast<uint32_t>(WorldReal(m_self, "inside")) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(static_cast<uint32_t>(WorldReal(m_self, "outside")) & 0xFFFFFF, 0u);
    EXPECT_GT(BlendedInFile("smooth.png"), 32);

    // A surface made now: read itself, saved, copied, and drawn onto the screen.
    Draw("s = surface_create(64, 64); surface_set_target(s);");
    Draw(kTriangle);
    Draw("surface_reset_target();");
    EXPECT_GT(Mid(EdgeCount("surface_getpixel(s, i, j)")), 32);
    Draw("surface_save(s, 'surface.png'); t = surface_create(64, 64); surface_copy(t, 0, 0, s);");
    EXPECT_GT(BlendedInFile("surface.png"), 32);
    EXPECT_GT(Mid(EdgeCount("surface_getpixel(t, i, j)")), 32);
    EXPECT_GT(Mid("draw_clear(c_black); draw_surface_ext(s, 0, 0, 1, 1, 0, c_white, 1);" +
                  EdgeCount("draw_getpixel(i, j)")),
              32);
    // Drawing into it again after it was read shows in the next read.
    Draw("surface_set_target(s); draw_clear(c_white); surface_reset_target(); w = surface_getpixel(s, 60, 60);");
    EXPECT_EQ(static_cast<uint32_t>(WorldReal(m_self, "w")) & 0xFFFFFF, 0xFFFFFFu);

    // Back to one sample a pixel.
    Draw("display_reset(0, 0);");
    NextFrame();
    EXPECT_EQ(g_GraphicsDevice.samples, 0);
    EXPECT_EQ(Mid(std::string(kTriangle) + EdgeCount("draw_getpixel(i, j)")), 0);
}

TEST_F(Multisampling, ALevelTheDeviceCannotDoFallsBackToNone)
{
    int32_t level = 0;
    for (int32_t n : {16, 8, 2}) {
        if ((GLDevice_MultisampleMask() & n) == 0) {
            level = n;
            break;
        }
    }
    if (level == 0)
        GTEST_SKIP() << "the device does every sample count";
    testing::internal::CaptureStdout();
    Draw(("display_reset(" + std::to_string(level) + ", 0);").c_str());
    NextFrame();
    const std::string lines = testing::internal::GetCapturedStdout();
    for (const char* line : {"--Reset Begin\n", "Check Display Mode\n", "Execute Reset()\n", "--Reset End\n"})
        EXPECT_NE(lines.find(line), std::string::npos) << line << lines;
    EXPECT_EQ(g_GraphicsDevice.multisample, 0);
    EXPECT_EQ(g_GraphicsDevice.samples, 0);
    // The game goes on drawing, with one sample a pixel.
    EXPECT_EQ(Mid(std::string(kTriangle) + EdgeCount("draw_getpixel(i, j)")), 0);
    Draw("inside = draw_getpixel(4, 4);");
    EXPECT_EQ(static_cast<uint32_t>(WorldReal(m_self, "inside")) & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace
