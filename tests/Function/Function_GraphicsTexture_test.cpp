// Texture builtins from scripts: where a frame lies on its page, and which handles name slots.
#include "Function/ResourceScriptTestSupport.h"

#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_Texture.h"

namespace {

class TextureBuiltins : public ResourceScriptTest {
protected:
    void TearDown() override
    {
        GR_Surface_FreeAll();
        ResourceScriptTest::TearDown();
        if (m_slot >= 0)
            GR_Texture_Free(m_slot);
        GR_Texture_UnregisterEntry(&m_entry);
    }

    // Sprite 0: one 32 x 32 frame at (64, 0) on a 256 x 256 page.
    void InstallPagedSprite()
    {
        m_slot = GR_Texture_CreateRenderTarget(256, 256, true);
        ASSERT_GE(m_slot, 0);
        m_entry = TexturePageEntry{{64, 0, 32, 32, 0, 0, 32, 32, 32, 32}, static_cast<int16_t>(m_slot)};
        GR_Texture_RegisterEntry(&m_entry);
        auto sprite = std::make_unique<CSprite>();
        sprite->frameCount = 1;
        sprite->width = 32;
        sprite->height = 32;
        sprite->pageEntries.push_back(&m_entry);
        Sprite_Install(0, std::move(sprite), "spr_paged");
    }

    int32_t m_slot = -1;
    TexturePageEntry m_entry{};
};

TEST_F(TextureBuiltins, UvsOfAFrameOnItsPage)
{
    InstallPagedSprite();
    Draw("u = sprite_get_uvs(0, 0); a = u[0]; b = u[1]; c = u[2]; d = u[3];");
    EXPECT_EQ(WorldReal(m_self, "a"), 0.25);
    EXPECT_EQ(WorldReal(m_self, "b"), 0);
    EXPECT_EQ(WorldReal(m_self, "c"), 0.375);
    EXPECT_EQ(WorldReal(m_self, "d"), 0.125);
    EXPECT_EQ(TakeError(), "");
}

// Page entries are not slots; surfaces' textures are; numbers that name nothing answer defaults.
TEST_F(TextureBuiltins, OnlySlotsAreTextures)
{
    InstallPagedSprite();
    EXPECT_EQ(Result("t = sprite_get_texture(0, 0); r = texture_exists(t) * 10 + texture_get_width(t);"), 1);
    EXPECT_EQ(Result("s = surface_create(16, 16); r = texture_exists(surface_get_texture(s)) * 10 + "
                     "texture_get_width(surface_get_texture(s));"),
              11);
    EXPECT_EQ(Result("r = texture_exists(16385) + texture_exists(1073741824 + 5) + texture_exists(-1);"), 0);
    EXPECT_EQ(Result("r = texture_get_height(123456789);"), 1);
    Draw("b = background_create_color(8, 8, 255); u = background_get_uvs(b, 0); r = u[0] + u[1] + u[2] + u[3];");
    EXPECT_EQ(WorldReal(m_self, "r"), 2);  // a run-time image is a slot: the whole texture
    EXPECT_EQ(Result("r = sprite_get_texture(7, 0);"), 0);
    EXPECT_NE(TakeError().find("Trying to get texture from non-existing sprite."), std::string::npos);
}

}  // namespace

namespace {

// A 2 x 2 surface texture (red column, blue column) stretched over a 32 x 32 strip of two
// triangles with u running to `uMax`: sampling by interpolation and by repetition as set.
class TextureSampling : public TextureBuiltins {
protected:
    void TearDown() override
    {
        Draw("texture_set_interpolation(false); texture_set_repeat(false);");
        TextureBuiltins::TearDown();
    }

    void DrawStrip(const char* settings, double uMax)
    {
        RestartScene();
        const std::string u = std::to_string(uMax);
        const std::string source = std::string(settings) +
                                   "s = surface_create(2, 2); surface_set_target(s); draw_clear(255);"
                                   "draw_set_colour(16711680); draw_rectangle(1, 0, 2, 2, false); draw_set_colour(16777215);"
                                   "surface_reset_target();"
                                   "draw_primitive_begin_texture(pr_trianglestrip, surface_get_texture(s));"
                                   "draw_vertex_texture(0, 0, 0, 0); draw_vertex_texture(32, 0, " +
                                   u + ", 0); draw_vertex_texture(0, 32, 0, 1); draw_vertex_texture(32, 32, " + u +
                                   ", 1); draw_primitive_end(); surface_free(s);";
        Draw(source.c_str());
        EXPECT_EQ(TakeError(), "");
    }
};

constexpr uint32_t kScreenRed = 0xFF0000;
constexpr uint32_t kScreenBlue = 0x0000FF;

TEST_F(TextureSampling, InterpolationBlendsNeighbouringTexels)
{
    DrawStrip("texture_set_interpolation(false);", 1);
    EXPECT_TRUE(NearPixel(Pixel(15, 8), kScreenRed, 2, false));
    EXPECT_TRUE(NearPixel(Pixel(16, 8), kScreenBlue, 2, false));
    DrawStrip("texture_set_interpolation(true);", 1);
    EXPECT_TRUE(NearPixel(Pixel(2, 8), kScreenRed, 2, false));  // the edge clamps
    // Between the texel centres both colours show.
    for (int32_t x : {15, 16}) {
        const uint32_t pixel = Pixel(x, 8);
        EXPECT_GT((pixel >> 16) & 0xFF, 0x40u) << x;
        EXPECT_GT(pixel & 0xFF, 0x40u) << x;
    }
}

TEST_F(TextureSampling, RepetitionWrapsCoordinatesBeyondOne)
{
    // u runs 0..2: past the middle, repeated it starts over with red; clamped it stays blue.
    DrawStrip("texture_set_repeat(true);", 2);
    EXPECT_TRUE(NearPixel(Pixel(4, 8), kScreenRed, 2, false));
    EXPECT_TRUE(NearPixel(Pixel(12, 8), kScreenBlue, 2, false));
    EXPECT_TRUE(NearPixel(Pixel(20, 8), kScreenRed, 2, false));
    EXPECT_TRUE(NearPixel(Pixel(28, 8), kScreenBlue, 2, false));
    DrawStrip("texture_set_repeat(false);", 2);
    EXPECT_TRUE(NearPixel(Pixel(4, 8), kScreenRed, 2, false));
    EXPECT_TRUE(NearPixel(Pixel(20, 8), kScreenBlue, 2, false));
    EXPECT_TRUE(NearPixel(Pixel(28, 8), kScreenBlue, 2, false));
}

}  // namespace
