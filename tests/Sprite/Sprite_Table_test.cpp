// The sprite table's indexes, names and copies, and the box and mask settings of a sprite.
#include <gtest/gtest.h>

#include "Sprite/SpriteChunk.h"
#include "Sprite/SpriteShapes.h"

namespace {

class SpriteTableTest : public ::testing::Test {
protected:
    // The table is shared by the whole program, so it is emptied after each test to let the next
    // one count its indexes from 0.
    void TearDown() override { Sprite_FreeTable(); }
};

TEST_F(SpriteTableTest, DeletedSlotsStayEmptyAndNewSpritesAppend)
{
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(i, Sprite_AddEmpty());
    EXPECT_STREQ("__newsprite5", Sprite_GetName(5));
    EXPECT_EQ(5, Sprite_Get(5)->index);
    EXPECT_STREQ("__newsprite5", Sprite_Get(5)->name);
    EXPECT_TRUE(Sprite_Delete(5));
    EXPECT_FALSE(Sprite_Exists(5));
    EXPECT_STREQ("<undefined>", Sprite_GetName(5));
    EXPECT_FALSE(Sprite_Delete(5));
    EXPECT_EQ(-1, Sprite_Find("__newsprite5"));
    // Indexes are not reused: with slot 5 empty the count is still 6, so the new sprite gets 6 and
    // the count becomes 7.
    EXPECT_EQ(6, Sprite_AddEmpty()) << "the next sprite takes the old count, not the empty slot";
    EXPECT_EQ(7, Sprite_Count());
    // The bad indexes are one below the range, the count itself as the first index past the end,
    // and the lowest integer.
    for (int32_t bad : {-1, 7, INT32_MIN}) {
        EXPECT_FALSE(Sprite_Exists(bad));
        EXPECT_EQ(nullptr, Sprite_Get(bad));
        EXPECT_STREQ("<undefined>", Sprite_GetName(bad));
        EXPECT_FALSE(Sprite_Delete(bad));
    }
    EXPECT_EQ(-1, Sprite_Find(nullptr));
}

TEST_F(SpriteTableTest, InstalledSpritesGrowTheTableWithEmptySlots)
{
    // Installing at 3 in an empty table makes the count 4 and leaves 0 to 2 empty. The table takes
    // ownership, and the returned pointer is the one Sprite_Get gives.
    CSprite* sprite = Sprite_Install(3, std::make_unique<CSprite>(), "spr_lent");
    ASSERT_NE(nullptr, sprite);
    EXPECT_EQ(4, Sprite_Count());
    EXPECT_FALSE(Sprite_Exists(2));
    EXPECT_EQ(sprite, Sprite_Get(3));
    EXPECT_EQ(3, Sprite_Find("spr_lent"));
    // Names are compared with regard to case.
    EXPECT_EQ(-1, Sprite_Find("SPR_LENT"));
    EXPECT_EQ(nullptr, Sprite_Install(-1, std::make_unique<CSprite>()));
}

TEST_F(SpriteTableTest, DuplicatesCopyFramesMasksAndSettings)
{
    SpriteEntryDesc d;
    d.name = "spr_source";
    d.frameCount = 2;
    d.xOrigin = 3;
    d.precise = 1;
    // One mask serves both frames. The highest bit of a byte is the leftmost pixel, so 0x80 makes
    // pixel 0 solid and pixel 1 clear, as checked on the copy below.
    d.maskBits = {std::vector<uint8_t>{0x80, 0, 0, 0, 0, 0, 0, 0}};
    CSpriteChunk chunk({&d});
    testing::internal::CaptureStdout();
    ASSERT_TRUE(chunk.Load());
    testing::internal::GetCapturedStdout();

    const int32_t copy = Sprite_Duplicate(0);
    ASSERT_EQ(1, copy);
    const CSprite* source = Sprite_Get(0);
    const CSprite* dup = Sprite_Get(copy);
    EXPECT_STREQ("__newsprite1", dup->name);
    EXPECT_EQ(1, dup->index);
    EXPECT_EQ(source->frameCount, dup->frameCount);
    EXPECT_EQ(3, dup->xOrigin);
    EXPECT_EQ(source->GetPageEntry(1), dup->GetPageEntry(1)) << "data-file entries are shared";
    ASSERT_TRUE(dup->HasMasks()) << "the loaded masks travel with the copy";
    // The mask pointers must differ: the copy has its own mask bytes, so deleting the source
    // further down cannot take them away.
    EXPECT_NE(source->FrameMask(0), dup->FrameMask(0));
    EXPECT_EQ(1, dup->FrameMask(0)[0]);
    EXPECT_EQ(0, dup->FrameMask(0)[1]);

    Sprite_Delete(0);
    EXPECT_EQ(1, Sprite_Get(copy)->FrameMask(0)[0]) << "the copy outlives its source";
    EXPECT_EQ(-1, Sprite_Duplicate(0));
}

TEST_F(SpriteTableTest, AssignCopiesIntoAnyIndexOfTheTable)
{
    // In these shapes a slash starts a new row, so this sprite is 2 x 2 and spr_c is 2 x 1. The
    // height of 2 checked at index 3 therefore shows that the copy took place.
    Sprite_Install(0, ShapeSprite("#./.#"), "spr_a");
    Sprite_AddEmpty();
    Sprite_Install(3, ShapeSprite("##"), "spr_c");  // slot 2 empty
    EXPECT_TRUE(Sprite_Assign(2, 0));
    ASSERT_TRUE(Sprite_Exists(2));
    // Assigning to an empty slot makes a sprite there, named after its index.
    EXPECT_STREQ("__newsprite2", Sprite_GetName(2));
    EXPECT_EQ(2, Sprite_Get(2)->width);
    EXPECT_TRUE(Sprite_Assign(3, 0));
    EXPECT_STREQ("spr_c", Sprite_GetName(3)) << "an assigned sprite keeps its own name";
    EXPECT_EQ(2, Sprite_Get(3)->height);

    const struct {
        int32_t destination, source;
    } refused[] = {{1, 7}, {1, -1}, {4, 0}, {-1, 0}};
    // Index 4 equals the count and is refused: assigning does not grow the table, whereas
    // installing does.
    for (const auto& c : refused)
        EXPECT_FALSE(Sprite_Assign(c.destination, c.source)) << c.destination << " <- " << c.source;
    Sprite_Delete(0);
    EXPECT_FALSE(Sprite_Assign(1, 0)) << "an empty source slot";
    EXPECT_EQ(1, Sprite_Get(1)->width) << "unchanged";
}

TEST_F(SpriteTableTest, VectorAndSkeletonSpritesAreNotCopied)
{
    Sprite_Install(0, ShapeSprite("##"));
    auto vector = std::make_unique<CSprite>();
    vector->kind = CSprite::kKindVector;
    Sprite_Install(1, std::move(vector));
    // True here does not mean that anything was copied: a vector source is accepted and the
    // destination left alone. Duplicating the same sprite reports -1 instead and adds no slot.
    EXPECT_TRUE(Sprite_Assign(0, 1));
    EXPECT_EQ(2, Sprite_Get(0)->width) << "the destination stays as it was";
    EXPECT_TRUE(Sprite_Get(0)->HasMasks());
    EXPECT_EQ(-1, Sprite_Duplicate(1));
    EXPECT_EQ(2, Sprite_Count());
}

TEST_F(SpriteTableTest, BoxSettingsFollowTheMode)
{
    auto sprite = ShapeSprite("..../....");
    sprite->bboxLeft = 1;
    sprite->bboxRight = 2;
    sprite->SetBbox(0, 0, 3, 1);
    EXPECT_EQ(1, sprite->bboxLeft) << "automatic mode ignores a set box";
    // Box edges are inclusive, so the full image of a 4 x 2 frame is 0 to 3 across and 0 to 1
    // down.
    sprite->SetBboxMode(CSprite::kBboxFullImage);
    EXPECT_EQ(0, sprite->bboxLeft);
    EXPECT_EQ(3, sprite->bboxRight);
    EXPECT_EQ(1, sprite->bboxBottom);
    sprite->SetBboxMode(CSprite::kBboxManual);
    sprite->SetBbox(1, 0, 2, 1);
    EXPECT_EQ(1, sprite->bboxLeft);
    // An unknown mode is ignored, and the manual mode set before it stays.
    sprite->SetBboxMode(7);
    EXPECT_EQ(CSprite::kBboxManual, sprite->bboxMode);
    sprite->SetBboxMode(CSprite::kBboxAutomatic);
    EXPECT_EQ(1, sprite->bboxLeft) << "data-file frames keep the box they came with";
    // The radius reaches the far corner of the 4 x 2 frame: 4 * 4 + 2 * 2 = 20, whose root of
    // about 4.47 is rounded up to 5.
    EXPECT_EQ(5, sprite->boundingRadius) << "ceil(sqrt(16 + 4)) from the origin (0, 0)";
    sprite->transparent = 0;
    sprite->ComputeBoundingBox();
    EXPECT_EQ(0, sprite->bboxLeft) << "an opaque sprite's box is the whole frame";
}

TEST_F(SpriteTableTest, CollisionMaskOnDataFileFramesLeavesTheWholeFrameSolid)
{
    auto sprite = ShapeSprite("#./..");
    const IntRect box = Rect(0, 0, 1, 1);
    // Only pixel (0, 0) is solid, so the point at (1, 1) misses. The same call hits further down,
    // once the masks are gone and the whole frame counts as solid.
    EXPECT_FALSE(sprite->CollisionPoint(0, &box, 0, 0, 1, 1, 0, 1, 1));
    sprite->SetCollisionMask(true, 2, Rect(0, 0, 0, 0), 1, 0);
    EXPECT_FALSE(sprite->HasMasks());
    EXPECT_EQ(0, sprite->bboxRight) << "manual box taken";
    EXPECT_TRUE(sprite->CollisionPoint(0, &box, 0, 0, 1, 1, 0, 1, 1));
    // Turning precise off and on must also work for a sprite without masks.
    sprite->SetPrecise(false);
    sprite->SetPrecise(true);
    EXPECT_EQ(1, sprite->precise);
}

TEST_F(SpriteTableTest, PreciseSwitchesKeepLoadedMasks)
{
    auto sprite = ShapeSprite("#./..");
    sprite->SetPrecise(false);
    sprite->SetPrecise(true);
    EXPECT_TRUE(sprite->HasMasks()) << "masks of data-file frames cannot be made again";
}

TEST_F(SpriteTableTest, MasksOfAnotherSizeAreRefused)
{
    auto sprite = ShapeSprite("##/##");
    // The first mask fits the four pixels of a 2 x 2 frame and the second does not. One bad size
    // refuses the whole set, and since the first new mask is all zeros, the 1 read below shows
    // that not even that one was taken.
    std::vector<std::vector<uint8_t>> masks = {std::vector<uint8_t>(4, 0), std::vector<uint8_t>(6, 1)};
    EXPECT_FALSE(sprite->SetMasks(std::move(masks)));
    EXPECT_EQ(1, sprite->FrameMask(0)[3]) << "the old masks stay";
}

}  // namespace
