// The motion actions that need the room's size, in a packed game: wrapping by the room and the
// sprite's scaled size in the direction of motion, and random placement with at most 99 tries.
#include <gtest/gtest.h>

#include <cmath>

#include "Function/GameRoomTestSupport.h"
#include "Sprite/SpriteShapes.h"
#include "Support/Support_Random.h"

namespace {

// The Game room world with the Action family registered and a 16 x 16 sprite at index 0.
class ActionMotionRoomTest : public GameRoomTest {
protected:
    void SetUp() override
    {
        int32_t id = -1;
        if (!Code_Function_Find("action_wrap", &id))
            InitActionFunctions();
        GameRoomTest::SetUp();
        Sprite_Install(0, BoxSprite16());
    }
};

TEST_F(ActionMotionRoomTest, WrapsInTheDirectionOfMotionByTheRoomAndTheScaledSprite)
{
    const float w = static_cast<float>(m_room->width);
    const float h = static_cast<float>(m_room->height);
    struct Case {
        double direction;
        int32_t sprite;  // -1 none, else 16 x 16 at a scale of 2
        float x, y, hspeed, vspeed, endX, endY;
    };
    const Case cases[] = {
        {0, 0, -1, 5, -1, 0, w + 31, 5},      // left out, moving left: by the room and 32
        {0, -1, -1, 5, -1, 0, w - 1, 5},      // without a sprite by the room alone
        {0, 0, w, 5, 1, 0, -32, 5},           // at the room's width moving right
        {0, 0, -1, 5, 1, 0, -1, 5},           // out on the left but moving right: stays
        {0, 0, -1, -1, -1, -1, w + 31, -1},   // horizontal only
        {1, 0, -1, -1, -1, -1, -1, h + 31},   // vertical only
        {1.6, 0, -1, h, -1, 1, w + 31, -32},  // 1.6 rounds to 2: both
        {3, 0, -1, -1, -1, -1, -1, -1},       // any other direction wraps nothing
        {-1, 0, -1, -1, -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        m_self->SetSpriteIndex(c.sprite);
        m_self->SetXScale(2);
        m_self->SetYScale(2);
        m_self->SetPosition(c.x, c.y);
        m_self->SetHSpeed(c.hspeed);
        m_self->SetVSpeed(c.vspeed);
        CallOnSelf("action_wrap", {R(c.direction)});
        EXPECT_FLOAT_EQ(m_self->i_x, c.endX) << c.direction << " from " << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(m_self->i_y, c.endY) << c.direction << " from " << c.x << "," << c.y;
    }
}

TEST_F(ActionMotionRoomTest, RandomPlacesAreOnTheGridInsideTheRoom)
{
    Random_Seed(11);
    for (int k = 0; k < 30; ++k) {
        CallOnSelf("action_move_random", {R(31.6), R(32.4)});  // rounded to 32
        EXPECT_EQ(std::fmod(m_self->i_x, 32.0f), 0) << m_self->i_x;
        EXPECT_EQ(std::fmod(m_self->i_y, 32.0f), 0) << m_self->i_y;
        EXPECT_GE(m_self->i_x, 0);
        EXPECT_LT(m_self->i_x, m_room->width);
        EXPECT_GE(m_self->i_y, 0);
        EXPECT_LT(m_self->i_y, m_room->height);
    }
}

TEST_F(ActionMotionRoomTest, NoFreePlaceLeavesSelfAfterNinetyNineTries)
{
    // Exactly 99 tries of two draws each, one try fewer than move_random.
    EXPECT_EQ(DrawsWithoutAFreePlace("action_move_random"), 198);
    EXPECT_EQ(DrawsWithoutAFreePlace("move_random"), 200);
}

}  // namespace
