// A game folder's sprites packed by packgame and read back by the loader: names, sizes, boxes,
// frames on the texture pages and collision masks made from the frames' alpha.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Runner/LoaderTestSupport.h"
#include "Sprite/Skeleton/Skeleton_Sprite.h"
#include "Sprite/Sprite_Class.h"
#include "Sprite/Sprite_Table.h"
#include "Sprite/SpriteShapes.h"
#include "Support/SupportTestFolder.h"
#include "TestPaths.h"
#include "packgame/Pack_Game.h"
#include "packgame/Pack_Png.h"

namespace {

using packgame::SPackImage;

// Opaque inside [left, right] x [top, bottom], clear elsewhere.
SPackImage BlockImage(int width, int height, int left, int top, int right, int bottom)
{
    SPackImage image(width, height);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            uint8_t* p = image.Pixel(x, y);
            p[0] = 200;
            p[3] = 255;
        }
    }
    return image;
}

class SpritePackedTest : public LoaderTest {
protected:
    void SetUp() override
    {
        m_beforeMainPass = [] { Runner_SetTextureCreator([](const void*, size_t, int32_t, uint32_t) { return 0; }); };
    }
    void TearDown() override
    {
        Sprite_FreeTable();
        LoaderTest::TearDown();
    }

    std::vector<uint8_t> Pack(const std::string& sprites)
    {
        CScratchFolder::WriteFile(m_folder / "game.json",
                                  R"({"name": "g", "rooms": [{"name": "rm"}], "sprites": )" + sprites + "}");
        packgame::SPackRequest request;
        request.gameDir = m_folder.Path();
        request.outFile = m_folder / "data.win";
        std::string error;
        EXPECT_TRUE(packgame::Pack_Game(request, error)) << error;
        std::ifstream in(request.outFile, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    CScratchFolder m_folder;
};

TEST_F(SpritePackedTest, SpritesComeBackWithTheirFramesBoxesAndMasks)
{
    ASSERT_TRUE(packgame::Pack_WritePng(m_folder / "a0.png", BlockImage(10, 8, 0, 0, 3, 3)));
    ASSERT_TRUE(packgame::Pack_WritePng(m_folder / "a1.png", BlockImage(10, 8, 2, 1, 5, 4)));
    ASSERT_TRUE(packgame::Pack_WritePng(m_folder / "b.png", BlockImage(10, 8, 6, 4, 9, 7)));
    ASSERT_TRUE(Load(Pack(R"([
        {"name": "spr_a", "frames": ["a0.png", "a1.png"], "origin": [1, 2], "precise": true},
        {"name": "spr_b", "frames": ["b.png"], "bbox_mode": 2, "bbox": [5, 3, 9, 7]}])")))
        << m_output;

    ASSERT_EQ(2, Sprite_Count());
    const int32_t ia = Sprite_Find("spr_a");
    const int32_t ib = Sprite_Find("spr_b");
    ASSERT_EQ(0, ia);
    ASSERT_EQ(1, ib);
    CSprite* a = Sprite_Get(ia);
    CSprite* b = Sprite_Get(ib);
    EXPECT_EQ(10, a->width);
    EXPECT_EQ(8, a->height);
    EXPECT_EQ(1, a->xOrigin);
    EXPECT_EQ(2, a->yOrigin);
    EXPECT_EQ(1, a->precise);
    EXPECT_EQ(0, b->precise);
    EXPECT_EQ(2, a->frameCount);
    // The automatic box holds the opaque pixels of both frames.
    EXPECT_EQ(0, a->bboxLeft);
    EXPECT_EQ(0, a->bboxTop);
    EXPECT_EQ(5, a->bboxRight);
    EXPECT_EQ(4, a->bboxBottom);
    EXPECT_EQ(CSprite::kBboxManual, b->bboxMode);
    EXPECT_EQ(5, b->bboxLeft);
    EXPECT_EQ(3, b->bboxTop);
    // Corner (10, 8) from the origin (1, 2): ceil(sqrt(81 + 36)) = 11.
    EXPECT_EQ(11, a->boundingRadius);

    // Frames sit on the texture pages, whole frames.
    for (int32_t frame = 0; frame < 2; ++frame) {
        ASSERT_NE(nullptr, a->GetPageEntry(frame));
        const IntRect bounds = a->GetFrameBounds(frame);
        EXPECT_EQ(0, bounds.left);
        EXPECT_EQ(10, bounds.right);
        EXPECT_EQ(8, bounds.bottom);
    }

    // Precise: one mask per frame from its alpha; not precise: one mask of the box.
    ASSERT_EQ(2, a->MaskCount());
    EXPECT_EQ(1, a->FrameMask(0)[3 * 10 + 3]);
    EXPECT_EQ(0, a->FrameMask(0)[1 * 10 + 4]);
    EXPECT_EQ(1, a->FrameMask(1)[1 * 10 + 4]);
    EXPECT_EQ(0, a->FrameMask(1)[0]);
    ASSERT_EQ(1, b->MaskCount());
    EXPECT_EQ(1, b->FrameMask(0)[3 * 10 + 5]);
    EXPECT_EQ(0, b->FrameMask(0)[3 * 10 + 4]);

    // a at (0, 0) with origin (1, 2): frame 0's block covers room (-1..2, -2..1), frame 1's
    // (1..4, -1..2); b's box mask at (0, 0) covers (5..9, 3..7), moved to (-4, -4) (1..5, -1..3).
    const IntRect boxA = Rect(-1, -2, 8, 5);
    const IntRect boxB = Rect(-10, -10, 20, 20);
    EXPECT_FALSE(a->CollisionSprite(0, &boxA, 0, 0, 1, 1, 0, b, 0, &boxB, 0, 0, 1, 1, 0));
    EXPECT_FALSE(a->CollisionSprite(1, &boxA, 0, 0, 1, 1, 0, b, 0, &boxB, 0, 0, 1, 1, 0));
    EXPECT_TRUE(a->CollisionSprite(1, &boxA, 0, 0, 1, 1, 0, b, 0, &boxB, -4, -4, 1, 1, 0));
}

// A skeleton sprite comes back as a skeleton whose texts read (they were scrambled on the way),
// sized as its JSON says, beside a bitmap sprite packed after it.
TEST_F(SpritePackedTest, SkeletonSpritesComeBackWithTheirSkeletonAndSize)
{
    for (const char* file : {"arm.json", "arm.atlas", "arm.png"})
        std::filesystem::copy_file(std::string(TestPath_Fixtures()) + "/skeleton/" + file, m_folder / file);
    ASSERT_TRUE(Load(Pack(R"([
        {"name": "spr_arm", "skeleton": {"json": "arm.json", "atlas": "arm.atlas", "page": "arm.png"}},
        {"name": "spr_page", "frames": ["arm.png"]}])")))
        << m_output;
    ASSERT_EQ(2, Sprite_Count());
    const CSprite* arm = Sprite_Get(Sprite_Find("spr_arm"));
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->kind, CSprite::kKindSkeleton);
    EXPECT_EQ(arm->width, 40);
    EXPECT_EQ(arm->height, 40);
    ASSERT_NE(arm->skeleton, nullptr);
    EXPECT_TRUE(arm->skeleton->IsLoaded());
    EXPECT_EQ(arm->skeleton->data.animations.size(), 3u);
    const CSprite* page = Sprite_Get(Sprite_Find("spr_page"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->frameCount, 1);
    EXPECT_EQ(page->width, 64);
}

}  // namespace
