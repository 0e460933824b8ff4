// The motion builtins that need the room's size, in a packed game: wrapping around the room with a
// margin and random placement on a grid, including a room with no free place.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Base/Base_CommandLineOptions.h"
#include "Function/FunctionTestSupport.h"
#include "Function/GameWorldTestSupport.h"
#include "Run/RunTestSupport.h"
#include "Function/Function_DataInterface.h"
#include "Sprite/Sprite_Table.h"
#include "Support/Support_Random.h"

namespace {

class GameMotionRoomTest : public PackedGameTest {
protected:
    void SetUp() override
    {
        int32_t id = -1;
        if (!Code_Function_Find("move_wrap", &id))
            InitGameFunctions();
        PackedGameTest::SetUp();
        m_savedShowErrors = g_Options.showErrors;
        g_Options.showErrors = 0;
        StartGame(false);
        m_room = Run_CurrentRoom();
        ASSERT_NE(m_room, nullptr);
        m_self = m_room->AddInstance(0, 0, 0);
    }
    void TearDown() override
    {
        Sprite_FreeTable();
        g_Options.showErrors = m_savedShowErrors;
        PackedGameTest::TearDown();
    }

    void CallOnSelf(const char* name, std::vector<ScriptValue> args)
    {
        ScriptValue result = CallHandlerExactly(m_self, name, std::move(args));
        ScriptValue::Free(&result);
    }

    CGameRoom* m_room = nullptr;
    CGameInstance* m_self = nullptr;
    uint8_t m_savedShowErrors = 1;
};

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
    const int32_t index = 0;
    Sprite_Install(index, BoxSprite16());
    // A solid instance covering the whole room.
    CGameInstance* cover = m_room->AddInstance(-8, -8, 0);
    cover->SetSpriteIndex(index);
    cover->SetXScale(1000);
    cover->SetYScale(1000);
    cover->i_solid = 1;
    m_self->SetSpriteIndex(index);
    m_self->SetPosition(3, 4);

    Random_Seed(7);
    CallOnSelf("move_random", {R(0), R(0)});
    EXPECT_EQ(m_self->i_x, 3);
    EXPECT_EQ(m_self->i_y, 4);
    // Exactly 100 tries of two draws each.
    const uint32_t after = Random_Next();
    Random_Seed(7);
    for (int k = 0; k < 200; ++k)
        Random_Next();
    EXPECT_EQ(Random_Next(), after);
}

}  // namespace
