// The motion builtins that need the room's size, in a packed game: wrapping around the room with a
// margin and random placement on a grid, including a room with no free place.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Base/Base_CommandLineOptions.h"
#include "Function/FunctionTestSupport.h"
#include "Function/GameRoomTestSupport.h"
#include "Function/GameWorldTestSupport.h"
#include "Run/RunTestSupport.h"
#include "Function/Function_DataInterface.h"
#include "Sprite/Sprite_Table.h"
#include "Support/Support_Random.h"

namespace {

using GameMotionRoomTest = GameRoomTest;

TEST_F(GameMotionRoomTest, WrapsWithAMarginOnStrictTests)
{
    const float w = static_cast<float>(m_room->width);
    const float h = static_cast<float>(m_room->height);
    struct Case {
        double horizontal, vertical, margin;
        float x, y, endX, endY;
    };
    const Case cases[] = {
        {1, 0, 10, -11, 5, w + 9, 5},                                       // left of -margin: to the right side
        {1, 0, 10, w + 11, 5, -9, 5},                                       // right of size + margin: to the left side
        {1, 0, 10, -10, 5, -10, 5},                                         // exactly on -margin: stays
        {1, 0, 10, w + 10, 5, w + 10, 5},  {0, 1, 0, -11, -1, -11, h - 1},  // only vertically
        {0.4, 0.6, 0, -11, h + 1, -11, 1},
    };
    for (const Case& c : cases) {
        m_self->SetPosition(c.x, c.y);
        CallOnSelf("move_wrap", {R(c.horizontal), R(c.vertical), R(c.margin)});
        EXPECT_FLOAT_EQ(m_self->i_x, c.endX) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(m_self->i_y, c.endY) << c.x << "," << c.y;
    }
}

TEST_F(GameMotionRoomTest, RandomPlacesAreOnTheGridAndInsideTheRoom)
{
    Random_Seed(99);
    for (int k = 0; k < 50; ++k) {
        CallOnSelf("move_random", {R(32), R(32)});
        const float x = m_self->i_x, y = m_self->i_y;
        EXPECT_EQ(std::fmod(x, 32.0f), 0) << x;
        EXPECT_EQ(std::fmod(y, 32.0f), 0) << y;
        EXPECT_GE(x, 0);
        EXPECT_LT(x, m_room->width);
        EXPECT_GE(y, 0);
        EXPECT_LT(y, m_room->height);
    }
}

TEST_F(GameMotionRoomTest, NoFreePlaceLeavesSelfAfterAHundredTries)
{
    // Exactly 100 tries of two draws each.
    EXPECT_EQ(DrawsWithoutAFreePlace("move_random"), 200);
}

}  // namespace
