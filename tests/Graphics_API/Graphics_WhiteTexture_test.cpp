// The 1 x 1 white texture: a texture-table slot made at graphics start-up after the table is
// emptied, freed at shutdown only while its id still names it.
#include "Graphics_API/GraphicsDeviceFixture.h"

#include "Graphics/Graphics_Texture.h"

#include <vector>

using GraphicsWhiteTexture = GraphicsDeviceTest;

TEST_F(GraphicsWhiteTexture, StartUpMakesTheSlotAndShutdownFreesIt)
{
    const int32_t id = g_GraphicsDevice.whiteTexture;
    ASSERT_TRUE(GR_Texture_Exists(id));
    const TextureSlot* slot = GR_Texture_GetSlot(id);
    ASSERT_NE(slot->device, nullptr);
    EXPECT_EQ(slot->width, 1);
    EXPECT_EQ(slot->height, 1);
    // Drawn with it, a quad takes the vertex colour unchanged.
    Quad(slot->device, 0, 0, 8, 8, 0xFF4080C0u);
    FlushAll();
    EXPECT_EQ(Pixel(4, 4), 0xFF4080C0u);

    // Start-up empties the table: textures of the earlier run are gone and white is slot 0 again.
    const uint32_t red = 0xFFFF0000u;
    const int32_t other = GR_Texture_CreateFromPixels(1, 1, &red, sizeof(red));
    ASSERT_TRUE(GR_Texture_Exists(other));
    GR_D3D_Finish_Frame(false);
    GR_Shutdown();
    EXPECT_FALSE(GR_Texture_Exists(id));
    EXPECT_EQ(g_GraphicsDevice.whiteTexture, -1);
    GR_Texture_Free(other);
    ASSERT_TRUE(GR_D3D_Init(s_window, kSize, kSize, 0));
    GR_D3D_Start_Frame();
    EXPECT_EQ(GR_Texture_Count(), 1);
    EXPECT_EQ(g_GraphicsDevice.whiteTexture, 0);
    EXPECT_TRUE(GR_Texture_Exists(0));
}

// Once the table was emptied (or the white slot freed and reused) the id no longer names the white
// texture: shutdown leaves the slot now at that id alone.
TEST_F(GraphicsWhiteTexture, ShutdownSparesASlotThatReusedTheId)
{
    const uint32_t grey = 0xFF808080u;
    for (bool emptyTable : {true, false}) {
        SCOPED_TRACE(emptyTable ? "table emptied" : "slot freed");
        const int32_t white = g_GraphicsDevice.whiteTexture;
        if (emptyTable)
            GR_Texture_FreeAll();
        else
            GR_Texture_Free(white);
        // Known by its slot, not by an address a new texture may get again.
        EXPECT_EQ(g_GraphicsDevice.whiteTexture, -1);
        const int32_t reused = GR_Texture_CreateFromPixels(2, 2, std::vector<uint32_t>(4, grey).data(), 16);
        EXPECT_EQ(reused, emptyTable ? 0 : white);
        GR_D3D_Finish_Frame(false);
        GR_Shutdown();
        EXPECT_TRUE(GR_Texture_Exists(reused));
        GR_Texture_Free(reused);
        ASSERT_TRUE(GR_D3D_Init(s_window, kSize, kSize, 0));
        GR_D3D_Start_Frame();
        EXPECT_TRUE(GR_Texture_Exists(g_GraphicsDevice.whiteTexture));
    }
}
