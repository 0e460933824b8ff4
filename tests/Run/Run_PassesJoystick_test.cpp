// The joystick pass on a packed game run in-process: two virtual joysticks stand for joysticks 1
// and 2, and their stick directions and buttons raise the joystick mouse events of each.
#include <SDL2/SDL.h>

#include "IO/VirtualJoysticks.h"
#include "Run/RunTestSupport.h"
#include "Variable/BuiltinVariableSupport.h"

namespace {

class RunJoystickPassTest : public PackedGameTest {
protected:
    void SetUp() override
    {
        PackedGameTest::SetUp();
        if (!m_joysticks.Start())
            GTEST_SKIP() << "a joystick is attached to this machine";
        for (int device = 0; device < 2; ++device)
            ASSERT_NE(m_joysticks.Attach(2, 8, 0), nullptr) << SDL_GetError();
    }
    void TearDown() override
    {
        m_joysticks.Stop();
        PackedGameTest::TearDown();
    }

    // Sets a stick (0 or 1): its axes and which of its buttons are held.
    void Set(size_t stick, int16_t x, int16_t y, std::initializer_list<int> held)
    {
        SDL_JoystickSetVirtualAxis(m_joysticks[stick], 0, x);
        SDL_JoystickSetVirtualAxis(m_joysticks[stick], 1, y);
        for (int button = 0; button < 8; ++button)
            SDL_JoystickSetVirtualButton(m_joysticks[stick], button, 0);
        for (int button : held)
            SDL_JoystickSetVirtualButton(m_joysticks[stick], button - 1, 1);
    }

    CBuiltinTable m_variables;  // the game's asynchronous object reads async_load
    CVirtualJoysticks m_joysticks;
};

TEST_F(RunJoystickPassTest, DirectionsAndButtonsOfBothJoysticksRaiseTheirEvents)
{
    StartGame(false, "passes");
    Frame();
    EXPECT_EQ(RunLog(), "");  // both centred, no button

    Set(0, -32768, 0, {3});
    Set(1, 0, 32767, {1});
    RunLog().clear();
    Frame();
    EXPECT_EQ(RunLog(), "left 1;button 3 of 1;down 2;button 1 of 2;");

    // The thresholds: below 20000 and above 44000 of 0..65535.
    Set(0, 44001 - 32768, 19999 - 32768, {1, 8});
    Set(1, 20000 - 32768, 44000 - 32768, {});
    RunLog().clear();
    Frame();
    EXPECT_EQ(RunLog(), "right 1;up 1;button 1 of 1;button 8 of 1;");
}

}  // namespace
