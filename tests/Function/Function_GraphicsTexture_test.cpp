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
