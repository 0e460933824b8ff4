// Instances of a skeleton sprite: their skeleton state, made on first use, copied and freed with
// them, answers the collision tests with its bounding boxes and gives the frame count.
#include <memory>
#include <string>

#include "Run/RunCommandsSupport.h"
#include "Sprite/Skeleton/Skeleton_Instance.h"
#include "Sprite/Skeleton/Skeleton_Sprite.h"
#include "Sprite/Skeleton/SkeletonFixture.h"
#include "Sprite/SpriteShapes.h"
#include "Sprite/Sprite_Table.h"

namespace {

// The arm skeleton as sprite 1 (its page has no texture here: nothing of drawing is tested).
std::unique_ptr<CSprite> ArmSprite()
{
    auto sprite = std::make_unique<CSprite>();
    const std::string json = SkeletonFixtureText("arm.json");
    const std::string atlas = SkeletonFixtureText("arm.atlas");
    sprite->skeleton = new CSkeletonSprite();
    sprite->skeleton->Load(json.data(), json.size(), atlas.data(), atlas.size(), nullptr, "");
    sprite->kind = CSprite::kKindSkeleton;
    sprite->frameCount = CSprite::kSkeletonFrames;
    sprite->width = sprite->height = 40;
    sprite->bboxRight = sprite->bboxBottom = 39;
    return sprite;
}

class InstanceSkeletonTest : public CommandsWorldTest {
protected:
    void SetUp() override
    {
        CommandsWorldTest::SetUp();
        Sprite_Install(1, ArmSprite(), "spr_arm");
        Sprite_Install(2, ShapeSprite("####/####/####/####"), "spr_block");
        m_arm = MakeObject("arm", -1);
        m_block = MakeObject("block", -1);
        Object_FindByIndex(m_arm)->spriteIndex = 1;
        Object_FindByIndex(m_block)->spriteIndex = 2;
        Prepare();
    }

    int32_t m_arm = -1;
    int32_t m_block = -1;
};

TEST_F(InstanceSkeletonTest, TheBoundingBoxFollowsThePosedBoundsAndPreciseTestsUseThePolygons)
{
    CGameInstance* arm = Create(m_arm, 100, 100);
    ASSERT_NE(arm->GetSkeleton(), nullptr);
    ASSERT_TRUE(arm->GetSkeleton()->SetAnimation("up"));
    // Standing up from (100, 100): the box (96, 60)-(104, 100).
    EXPECT_TRUE(arm->ContainsPoint(100, 80, 1));
    EXPECT_EQ(arm->i_bbox[0], 96);
    EXPECT_EQ(arm->i_bbox[1], 60);
    EXPECT_EQ(arm->i_bbox[2], 104);
    EXPECT_EQ(arm->i_bbox[3], 100);
    // Turned a quarter and twice as long (the root's y axis runs along the arm), it lies to the left.
    arm->i_imageangle = 90;
    arm->i_imagescaley = 2;
    const struct {
        float x, y;
        bool inside;
    } points[] = {{10, 100, false}, {70, 100, true}, {30, 100, true}, {100, 80, false}, {70, 106, false}};
    for (const auto& p : points)
        EXPECT_EQ(arm->ContainsPoint(p.x, p.y, 1), p.inside) << p.x << "," << p.y;
    EXPECT_EQ(arm->i_bbox[0], 20);
    EXPECT_FALSE(arm->IntersectsLine(10, 90, 10, 110, 1));
    EXPECT_TRUE(arm->IntersectsLine(50, 90, 50, 110, 1));
    EXPECT_TRUE(arm->IntersectsRectangle(45, 98, 55, 102, 1));
    EXPECT_FALSE(arm->IntersectsRectangle(45, 110, 55, 120, 1));
    EXPECT_TRUE(arm->IntersectsEllipse(40, 90, 60, 110, 1));
    EXPECT_FALSE(arm->IntersectsEllipse(0, 90, 18, 110, 1));
}

TEST_F(InstanceSkeletonTest, SkeletonsMeetEachOtherAndSpriteMasksByTheirPolygons)
{
    CGameInstance* a = Create(m_arm, 100, 100);
    CGameInstance* b = Create(m_arm, 100, 100);
    CGameInstance* block = Create(m_block, 110, 70);  // solid (110..113, 70..73)
    a->GetSkeleton()->SetAnimation("up");
    b->GetSkeleton()->SetAnimation("up");
    b->i_imageangle = 90;  // crossing a's foot
    EXPECT_TRUE(a->Collides(b, 1));
    b->i_x = 200;
    EXPECT_FALSE(a->Collides(b, 1));
    EXPECT_FALSE(a->Collides(block, 1));
    EXPECT_FALSE(block->Collides(a, 1));
    block->i_x = 101;
    block->bboxDirty = 1;
    EXPECT_TRUE(a->Collides(block, 1));
    EXPECT_TRUE(block->Collides(a, 1));
}

TEST_F(InstanceSkeletonTest, CopiesKeepTheStateAndDestroyingFreesIt)
{
    CGameInstance* a = Create(m_arm, 100, 100);
    ASSERT_TRUE(a->GetSkeleton()->SetAnimation("left"));
    a->GetSkeleton()->drawCollision = true;
    // Instances outside the room, in no object's lists.
    std::unique_ptr<CGameInstance> copy(new CGameInstance(0, 0, 999990, m_block, false));
    EXPECT_EQ(copy->GetSkeleton(), nullptr);
    copy->CopyFrom(*a, false);
    ASSERT_NE(copy->skeleton, nullptr);
    EXPECT_NE(copy->skeleton.get(), a->skeleton.get());
    EXPECT_EQ(copy->GetSkeleton()->GetAnimation(0), "left");
    EXPECT_TRUE(copy->GetSkeleton()->drawCollision);
    copy->Destroy();
    EXPECT_EQ(copy->skeleton, nullptr);
    // A sprite that is not a skeleton drops the state.
    std::unique_ptr<CGameInstance> other(new CGameInstance(0, 0, 999991, m_arm, false));
    ASSERT_NE(other->GetSkeleton(), nullptr);
    other->i_spriteindex = 2;
    EXPECT_EQ(other->GetSkeleton(), nullptr);
    EXPECT_EQ(other->skeleton, nullptr);
}

TEST_F(InstanceSkeletonTest, TheFrameCountIsTheAnimationsDurationInFrames)
{
    CGameInstance* a = Create(m_arm, 0, 0);
    EXPECT_EQ(a->GetImageNumber(), 30);  // the first animation, one second at 30 frames a second
    CGameInstance* block = Create(m_block, 0, 0);
    EXPECT_EQ(block->GetImageNumber(), 1);
}

}  // namespace
