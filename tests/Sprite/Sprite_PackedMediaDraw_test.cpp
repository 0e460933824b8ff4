// A game packed by packgame, loaded with its texture pages on the device: backgrounds and sprites
// draw from their page entries, and scripts name those entries only by handle.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "Background/Background_Table.h"
#include "Code/Code_Function.h"
#include "Graphics/Graphics_TextureDraw.h"
#include "Graphics/TextureTestSupport.h"
#include "Runner/ImageBuilder.h"
#include "Runner/Runner_GameInfo.h"
#include "Runner/Runner_Load.h"
#include "Sprite/Sprite_Draw.h"
#include "Sprite/Sprite_Table.h"
#include "Support/SupportTestFolder.h"
#include "packgame/Pack_Game.h"
#include "packgame/Pack_Png.h"

namespace {

using packgame::SPackImage;

// Bytes are stored red, green, blue, alpha, whereas the device reads back 0xAARRGGBB, so Filled(8,
// 8, 255, 0, 0) is expected as 0xFFFF0000.
SPackImage Filled(int width, int height, uint8_t r, uint8_t g, uint8_t b)
{
    SPackImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image.Pixel(x, y);
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = 255;
        }
    }
    return image;
}

// Runs a whole pack and load round trip per test: PackAndLoad writes game.json, packs it to
// data.win, reads that back and feeds it to the loader, which fills the global sprite and
// background tables. Image files must be in m_folder before that call.
class PackedMediaDraw : public TextureDrawTest {
protected:
    // The global tables are emptied before the base class tears down its part. m_image is a
    // member, so the loaded bytes outlive all of these steps.
    void TearDown() override
    {
        Sprite_FreeTable();
        Background_Init();
        Runner_ClearImage();
        Code_Function_Free();
        g_GameInfo = GameInfo{};
        TextureDrawTest::TearDown();
    }

    bool PackAndLoad(const std::string& media)
    {
        // The media text is spliced in as further members of the JSON object after a comma, so it
        // must hold at least one member and no trailing comma.
        CScratchFolder::WriteFile(m_folder / "game.json", R"({"name": "g", "rooms": [{"name": "rm"}], )" + media + "}");
        packgame::SPackRequest request;
        request.gameDir = m_folder.Path();
        request.outFile = m_folder / "data.win";
        std::string error;
        // ASSERT macros need a void function, so a packing error is recorded with ADD_FAILURE and
        // reported to the caller as false.
        if (!packgame::Pack_Game(request, error)) {
            ADD_FAILURE() << error;
            return false;
        }
        std::ifstream in(request.outFile, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        m_image = std::make_unique<HeapImage>(bytes);
        testing::internal::CaptureStdout();
        // The header is read first, and the chunks are processed only if it was accepted. The
        // captured output goes to m_output for the caller's failure message.
        const bool ok = Runner_ReadHeader(m_image->Data(), m_image->Size()) &&
                        Runner_ProcessChunks(m_image->Data(), m_image->Size());
        m_output = testing::internal::GetCapturedStdout();
        return ok;
    }

    CScratchFolder m_folder;
    std::unique_ptr<HeapImage> m_image;
    std::string m_output;
};

}  // namespace

TEST_F(PackedMediaDraw, BackgroundsAndSpritesDrawFromTheirPages)
{
    // Three different colours let a pixel tell which image, and which frame of the sprite, was
    // drawn.
    ASSERT_TRUE(packgame::Pack_WritePng(m_folder / "tile.png", Filled(8, 8, 255, 0, 0)));
    ASSERT_TRUE(packgame::Pack_WritePng(m_folder / "s0.png", Filled(6, 4, 0, 255, 0)));
    ASSERT_TRUE(packgame::Pack_WritePng(m_folder / "s1.png", Filled(6, 4, 0, 0, 255)));
    ASSERT_TRUE(PackAndLoad(R"("backgrounds": [{"name": "bg_tile", "image": "tile.png"}],
        "sprites": [{"name": "spr", "frames": ["s0.png", "s1.png"], "origin": [3, 2]}])"))
        << m_output;

    const int32_t bg = Background_Find("bg_tile");
    ASSERT_EQ(bg, 0);
    CBackgroundImage* background = Background_Get(bg);
    EXPECT_EQ(background->GetWidth(), 8);
    ASSERT_NE(background->GetPageEntry(), nullptr);
    background->DrawTiled(0, 0, 1, 1, true, true, 0, 0, 64, 64, 0xFFFFFF, 1);
    FlushAll();
    // The 8 x 8 tile repeats eight times each way, so all 4096 pixels must be lit, up to the far
    // corner at (63, 63).
    EXPECT_EQ(LitArea().count, 64 * 64);
    EXPECT_EQ(Pixel(63, 63), 0xFFFF0000u);

    // Back to black, so that the red tiles cannot hide where the sprites did or didn't draw.
    Graphics::Clear(0xFF000000u, 1);
    Sprite_ResetCullRect();
    CSprite* sprite = Sprite_Get(Sprite_Find("spr"));
    ASSERT_NE(sprite, nullptr);
    sprite->Draw(1, 20, 20);
    sprite->DrawExt(0, 40, 40, 2, 2, 0, 0xFFFFFF, 1);
    FlushAll();
    // With origin (3, 2), the 6 x 4 frame drawn at (20, 20) covers x 17 to 22 and y 18 to 21. Both
    // corners are checked, then the first pixel beyond.
    EXPECT_EQ(Pixel(17, 18), 0xFF0000FFu);
    EXPECT_EQ(Pixel(22, 21), 0xFF0000FFu);
    EXPECT_EQ(Pixel(23, 22), 0xFF000000u);
    // Scaling also scales the origin: the left edge is 40 - 3 * 2 = 34 and the top 40 - 2 * 2 =
    // 36. The 12 x 8 result ends at (45, 43).
    EXPECT_EQ(Pixel(34, 36), 0xFF00FF00u);
    EXPECT_EQ(Pixel(45, 43), 0xFF00FF00u);

    // Scripts get handles of the page entries; those name the entries, nothing else does.
    TextureRef ref;
    ASSERT_TRUE(GR_Texture_Resolve(background->GetTexture(), &ref));
    EXPECT_EQ(ref.entry, background->GetPageEntry());
    ASSERT_TRUE(GR_Texture_Resolve(sprite->GetTexture(1), &ref));
    EXPECT_EQ(ref.entry, sprite->GetPageEntry(1));
    // An entry's memory address passed as a number must not resolve, nor may a number 1000 past a
    // real handle.
    const auto address = static_cast<int64_t>(reinterpret_cast<intptr_t>(sprite->GetPageEntry(1)));
    EXPECT_FALSE(GR_Texture_Resolve(address, &ref));
    EXPECT_FALSE(GR_Texture_Resolve(sprite->GetTexture(1) + 1000, &ref));
}
