// Precise collisions through the game world: instances whose boxes overlap meet only where their
// masks do, and the shape queries see the masks too.
#include "Run/RunCommandsSupport.h"
#include "Sprite/SpriteShapes.h"
#include "Sprite/Sprite_Table.h"

namespace {

// 8 x 8 frames: a solid 4 x 4 block at the top left, and one at the bottom right.
const char* const kTopLeft = "####..../####..../####..../####..../......../......../......../........";
const char* const kBottomRight = "......../......../......../......../....####/....####/....####/....####";

class SpriteWorldCollisionTest : public CommandsWorldTest {
protected:
    void SetUp() override
    {
        CommandsWorldTest::SetUp();
        m_topLeft = Sprite_Install(1, ShapeSprite(kTopLeft), "spr_top_left");
        m_bottomRight = Sprite_Install(2, ShapeSprite(kBottomRight), "spr_bottom_right");
        m_a = MakeObject("a", -1);
        m_b = MakeObject("b", -1);
        Object_FindByIndex(m_a)->spriteIndex = 1;
        Object_FindByIndex(m_b)->spriteIndex = 2;
        Prepare();
    }

    CSprite* m_topLeft = nullptr;
    CSprite* m_bottomRight = nullptr;
    int32_t m_a = -1;
    int32_t m_b = -1;
};

TEST_F(SpriteWorldCollisionTest, OverlappingBoxesMeetOnlyWhereTheMasksDo)
{
    CGameInstance* a = Create(m_a, 0, 0);  // solid (0..3, 0..3), box (0, 0, 7, 7)
    CGameInstance* b = Create(m_b, 2, 2);  // solid (6..9, 6..9), box (2, 2, 9, 9)
    EXPECT_FALSE(a->Collides(b, 1));
    EXPECT_FALSE(Run_PlaceMeeting(a, m_b, 0, 0));
    EXPECT_TRUE(a->Collides(b, 0)) << "without precise checking the boxes decide";
    EXPECT_TRUE(Run_PlaceMeeting(a, m_b, 3, 3)) << "moved to (3, 3) the blocks share (6, 6)";
    EXPECT_FALSE(Run_PlaceMeeting(a, m_b, 2, 3)) << "at (2, 3) they only touch";

    // At (4, 4) the block covers (4..7, 4..7) and meets b's; turned a half turn about its origin it
    // lies up and to the left of (4, 4), where the boxes still overlap but b has nothing.
    a->i_x = 4;
    a->i_y = 4;
    a->bboxDirty = 1;
    EXPECT_TRUE(a->Collides(b, 1));
    a->i_imageangle = 180;
    a->bboxDirty = 1;
    EXPECT_FALSE(a->Collides(b, 1));
    EXPECT_TRUE(a->Collides(b, 0));
}

TEST_F(SpriteWorldCollisionTest, NotPreciseSpritesMeetByTheirBoxes)
{
    m_topLeft->precise = 0;
    m_bottomRight->precise = 0;
    CGameInstance* a = Create(m_a, 0, 0);
    CGameInstance* b = Create(m_b, 2, 2);
    EXPECT_TRUE(a->Collides(b, 1));
}

TEST_F(SpriteWorldCollisionTest, ShapeQueriesLookAtTheMask)
{
    CGameInstance* a = Create(m_a, 0, 0);
    EXPECT_EQ(a, Run_CollisionPoint(nullptr, 1, 1, m_a, true, false));
    EXPECT_EQ(nullptr, Run_CollisionPoint(nullptr, 5, 5, m_a, true, false)) << "inside the box, outside the mask";
    EXPECT_EQ(a, Run_CollisionPoint(nullptr, 5, 5, m_a, false, false));
    EXPECT_EQ(nullptr, Run_CollisionRectangle(nullptr, 5, 0, 7, 7, m_a, true, false));
    EXPECT_EQ(a, Run_CollisionRectangle(nullptr, 3, 5, 7, 3, m_a, true, false));
    EXPECT_EQ(nullptr, Run_CollisionLine(nullptr, 0, 7, 7, 4, m_a, true, false));
    EXPECT_EQ(a, Run_CollisionLine(nullptr, 0, 6, 6, 0, m_a, true, false));
    EXPECT_EQ(nullptr, Run_CollisionEllipse(nullptr, 4, 4, 7, 7, m_a, true, false));
    EXPECT_EQ(a, Run_CollisionEllipse(nullptr, 0, 0, 7, 7, m_a, true, false));
}

}  // namespace
