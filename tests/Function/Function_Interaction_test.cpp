// The keyboard, mouse and joystick builtins: the check rules over the latched input, clearing,
// the key map, the joystick formulas and joysticks read through SDL, key events sent to the
// game's window and the waits, which must end when the run ends.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <utility>
#include <vector>

#include "Corvantix/Corvantix_Pump.h"
#include "Corvantix/Corvantix_Window.h"
#include "Function/Function_Interaction.h"
#include "Function/FunctionTestSupport.h"
#include "Function/SDL/Function_InteractionSDL.h"
#include "IO/IO_Main.h"
#include "IO/VirtualJoysticks.h"
#include "Run/Run_State.h"
#include "Function/Function_MediaInterface.h"

namespace {

class InteractionTest : public FunctionTest {
protected:
    void SetUp() override
    {
        int32_t id = -1;
        if (!Code_Function_Find("keyboard_check", &id))
            InitInteractionFunctions();
        ResetInput();
        FunctionTest::SetUp();
    }
    void TearDown() override
    {
        FunctionTest::TearDown();
        ResetInput();
    }

    static void ResetInput()
    {
        g_IOLive = IO_LiveState{};
        IO_ClearShadow();
        IO_ResetKeyMap();
    }

    // A builtin answering a real, by name with its arguments.
    static double Call1(const char* name, double arg) { return Real(name, {R(arg)}); }
};

// Scripts are compiled against these names and counts, registered one after the other.
TEST_F(InteractionTest, TheFamilyRegistersItsKeyboardMouseAndJoystickNamesInOrder)
{
    const RegisteredBuiltin rows[] = {
        {"keyboard_get_numlock", 0},
        {"keyboard_set_numlock", 1},
        {"keyboard_key_press", 1},
        {"keyboard_key_release", 1},
        {"keyboard_set_map", 2},
        {"keyboard_get_map", 1},
        {"keyboard_unset_map", 0},
        {"keyboard_check", 1},
        {"keyboard_check_pressed", 1},
        {"keyboard_check_released", 1},
        {"keyboard_check_direct", 1},
        {"mouse_check_button", 1},
        {"mouse_check_button_pressed", 1},
        {"mouse_check_button_released", 1},
        {"mouse_wheel_up", 0},
        {"mouse_wheel_down", 0},
        {"joystick_exists", 1},
        {"joystick_direction", 1},
        {"joystick_name", 1},
        {"joystick_axes", 1},
        {"joystick_buttons", 1},
        {"joystick_has_pov", 1},
        {"joystick_check_button", 2},
        {"joystick_xpos", 1},
        {"joystick_ypos", 1},
        {"joystick_zpos", 1},
        {"joystick_rpos", 1},
        {"joystick_upos", 1},
        {"joystick_vpos", 1},
        {"joystick_pov", 1},
        {"keyboard_clear", 1},
        {"mouse_clear", 1},
        {"io_clear", 0},
        {"io_handle", 0},
        {"device_mouse_dbclick_enable", 1},
        {"keyboard_wait", 0},
        {"mouse_wait", 0},
    };
    static_assert(sizeof rows / sizeof rows[0] == 37);
    ExpectRegisteredInOrder(rows);
}

// Key 0 means "no key", key 1 "any key"; codes outside 0..255 are never held. The pressed and
// released forms apply the same rule to their own arrays.
TEST_F(InteractionTest, KeyboardChecksFollowTheNoKeyAnyKeyAndRangeRules)
{
    struct Case {
        double key;
        double none;  // with nothing held
        double held;  // with A (65) held, pressed and released
    };
    const Case cases[] = {
        {0, 1, 0},  {1, 0, 1},   {65, 0, 1},  {66, 0, 0},     {65.4, 0, 1},
        {-1, 0, 0}, {256, 0, 0}, {300, 0, 0}, {-65536, 0, 0}, {1e300, 0, 0},
    };
    for (const char* name : {"keyboard_check", "keyboard_check_pressed", "keyboard_check_released"}) {
        for (const Case& c : cases) {
            ResetInput();
            EXPECT_EQ(Call1(name, c.key), c.none) << name << "(" << c.key << ") with nothing held";
            g_IOLive.keyDown[65] = g_IOLive.keyPressed[65] = g_IOLive.keyReleased[65] = 1;
            EXPECT_EQ(Call1(name, c.key), c.held) << name << "(" << c.key << ") with A held";
        }
    }
    // Each form reads its own array only.
    ResetInput();
    g_IOLive.keyPressed[70] = 1;
    EXPECT_EQ(Call1("keyboard_check", 70), 0);
    EXPECT_EQ(Call1("keyboard_check_pressed", 70), 1);
    EXPECT_EQ(Call1("keyboard_check_released", 70), 0);
    EXPECT_EQ(Call1("keyboard_check_pressed", 1), 1);
    // Codes 0 and 1 take part in the any-key scan themselves.
    ResetInput();
    g_IOLive.keyDown[1] = 1;
    EXPECT_EQ(Call1("keyboard_check", 1), 1);
    EXPECT_EQ(Call1("keyboard_check", 0), 0);
    EXPECT_TRUE(Interaction_KeyboardCheck(1));
    EXPECT_FALSE(Interaction_KeyboardCheck(0));
}

// Button -1 is any button, 0 no button, 1..3 the buttons; device 0 only.
TEST_F(InteractionTest, MouseChecksFollowTheAnyAndNoButtonRules)
{
    struct Case {
        double button;
        double none;
        double right;  // with the right button (2) held, pressed and released
    };
    const Case cases[] = {{-1, 0, 1}, {0, 1, 0}, {1, 0, 0}, {2, 0, 1}, {3, 0, 0}, {4, 0, 0}, {-2, 0, 0}};
    for (const char* name : {"mouse_check_button", "mouse_check_button_pressed", "mouse_check_button_released"}) {
        for (const Case& c : cases) {
            ResetInput();
            EXPECT_EQ(Call1(name, c.button), c.none) << name << "(" << c.button << ") with nothing held";
            g_IOLive.buttonDown[0][1] = g_IOLive.buttonPressed[0][1] = g_IOLive.buttonReleased[0][1] = 1;
            EXPECT_EQ(Call1(name, c.button), c.right) << name << "(" << c.button << ") with the right button";
        }
    }
    // Other devices do not reach these builtins.
    ResetInput();
    g_IOLive.buttonDown[1][0] = 1;
    EXPECT_EQ(Call1("mouse_check_button", 1), 0);
    EXPECT_TRUE(Input_MouseCheckButton(1, 1));
    EXPECT_FALSE(Input_MouseCheckButton(1, 10));
    EXPECT_TRUE(Input_MouseCheckButton(0, 10));  // no device there, so no button is held

    EXPECT_EQ(Real("mouse_wheel_up"), 0);
    g_IOLive.wheelUp[0] = 1;
    EXPECT_EQ(Real("mouse_wheel_up"), 1);
    EXPECT_EQ(Real("mouse_wheel_down"), 0);
    g_IOLive.wheelDown[0] = 1;
    EXPECT_EQ(Real("mouse_wheel_down"), 1);
}

// mouse_clear truncates to find -1 (all buttons) and otherwise rounds to pick one button;
// clearing reaches the window-side state too, so the next latch does not bring it back.
TEST_F(InteractionTest, MouseClearTruncatesForAllButtonsAndRoundsForOne)
{
    struct Case {
        double button;
        bool cleared[3];
    };
    const Case cases[] = {
        {-1, {true, true, true}},   {-1.5, {true, true, true}},    {-1.9, {true, true, true}},
        {2, {false, true, false}},  {2.5, {false, true, false}},   {1.6, {false, true, false}},
        {0, {false, false, false}}, {-0.5, {false, false, false}}, {4, {false, false, false}},
    };
    for (const Case& c : cases) {
        ResetInput();
        for (int b = 0; b < 3; ++b) {
            g_IOLive.buttonDown[0][b] = g_IOLive.buttonPressed[0][b] = 1;
            g_IOShadow.buttonDown[b + 1] = 1;
        }
        CValueHolder result(Call("mouse_clear", {R(c.button)}));
        for (int b = 0; b < 3; ++b) {
            EXPECT_EQ(g_IOLive.buttonDown[0][b] == 0, c.cleared[b]) << c.button << " button " << b + 1;
            EXPECT_EQ(g_IOLive.buttonPressed[0][b] == 0, c.cleared[b]) << c.button << " button " << b + 1;
            EXPECT_EQ(g_IOShadow.buttonDown[b + 1] == 0, c.cleared[b]) << c.button << " button " << b + 1;
        }
    }
}

TEST_F(InteractionTest, KeyboardClearAndIoClearEmptyLiveAndWindowSideState)
{
    g_IOLive.keyDown[65] = g_IOLive.keyPressed[65] = g_IOLive.keyDown[66] = 1;
    g_IOShadow.keyDown[65] = g_IOShadow.keyDown[66] = 1;
    CValueHolder(Call("keyboard_clear", {R(65)}));
    EXPECT_EQ(Call1("keyboard_check", 65), 0);
    EXPECT_EQ(Call1("keyboard_check_pressed", 65), 0);
    EXPECT_EQ(g_IOShadow.keyDown[65], 0);
    EXPECT_EQ(Call1("keyboard_check", 66), 1);
    CValueHolder(Call("keyboard_clear", {R(300)}));  // out of range: nothing
    CValueHolder(Call("keyboard_clear", {R(-1)}));
    EXPECT_EQ(Call1("keyboard_check", 66), 1);

    g_IOLive.buttonDown[0][0] = g_IOLive.wheelUp[0] = 1;
    g_IOLive.lastKey = 66;
    IO_SetKeyboardString("typed");
    CValueHolder(Call("io_clear"));
    EXPECT_EQ(Call1("keyboard_check", 1), 0);
    EXPECT_EQ(Call1("mouse_check_button", -1), 0);
    EXPECT_EQ(Real("mouse_wheel_up"), 0);
    EXPECT_EQ(IO_GetLastKey(), 0);
    EXPECT_STREQ(IO_GetKeyboardString(), "");
    EXPECT_EQ(g_IOShadow.keyDown[66], 0);
    CValueHolder(Call("io_handle"));  // nothing to pump without a window
}

TEST_F(InteractionTest, KeyMapAnswersTheKeyItselfOutsideItsRange)
{
    EXPECT_EQ(Call1("keyboard_get_map", 65), 65);
    CValueHolder(Call("keyboard_set_map", {R(65), R(66)}));
    EXPECT_EQ(Call1("keyboard_get_map", 65), 66);
    CValueHolder(Call("keyboard_set_map", {R(300), R(66)}));  // ignored
    EXPECT_EQ(Call1("keyboard_get_map", 300), 300);
    EXPECT_EQ(Call1("keyboard_get_map", -7), -7);
    CValueHolder(Call("keyboard_unset_map"));
    EXPECT_EQ(Call1("keyboard_get_map", 65), 65);
}

// Builtins reached with the wrong number of arguments (bytecode is not checked by the compiler)
// report it and read nothing.
TEST_F(InteractionTest, WrongArgumentCountsAreReportedAndReadNothing)
{
    for (const char* name : {"keyboard_check", "mouse_check_button", "keyboard_get_map", "mouse_clear",
                             "joystick_exists", "joystick_pov", "keyboard_key_press", "keyboard_check_direct"}) {
        CValueHolder result(Call(name));
        EXPECT_EQ(result->kind, VALUE_REAL) << name;
        EXPECT_NE(TakeError().find("Illegal argument count"), std::string::npos) << name;
    }
    CValueHolder result(Call("joystick_check_button", {R(1)}));
    EXPECT_NE(TakeError().find("Illegal argument count"), std::string::npos);
}

// The setting follows only one real argument, and 0.5 itself turns it off.
TEST_F(InteractionTest, DoubleClickSettingTakesOnlyOneRealArgument)
{
    struct Step {
        std::vector<double> reals;
        const char* text;
        bool after;
    };
    const Step steps[] = {
        {{0.5}, nullptr, false}, {{0.51}, nullptr, true}, {{}, "0", true},
        {{}, nullptr, true},     {{0, 0}, nullptr, true}, {{0}, nullptr, false},
    };
    for (const Step& step : steps) {
        std::vector<ScriptValue> args;
        for (double x : step.reals)
            args.push_back(R(x));
        if (step.text != nullptr)
            args.push_back(S(step.text));
        CValueHolder(Call("device_mouse_dbclick_enable", std::move(args)));
        EXPECT_EQ(Interaction_DoubleClickEnabled(), step.after);
    }
    EXPECT_EQ(TakeError(), "");
    CValueHolder(Call("device_mouse_dbclick_enable", {R(1)}));
}

TEST_F(InteractionTest, NumLockIsSetAndReadBackWithoutKeyEvents)
{
    const SDL_Keymod saved = SDL_GetModState();
    CValueHolder(Call("keyboard_set_numlock", {R(1)}));
    EXPECT_EQ(Real("keyboard_get_numlock"), 1);
    CValueHolder(Call("keyboard_set_numlock", {R(1)}));  // already on: stays on
    EXPECT_EQ(Real("keyboard_get_numlock"), 1);
    CValueHolder(Call("keyboard_set_numlock", {R(0.49)}));
    EXPECT_EQ(Real("keyboard_get_numlock"), 0);
    CValueHolder(Call("keyboard_set_numlock", {R(0.5)}));
    EXPECT_EQ(Real("keyboard_get_numlock"), 1);
    EXPECT_EQ(g_IOShadow.keyPressed[144], 0);
    SDL_SetModState(saved);
}

// keyboard_check_direct reads SDL's key state: each physical key under its engine number, and
// the modifiers also under their unsided numbers.
TEST_F(InteractionTest, DirectKeyStateMapsScancodesToEngineKeys)
{
    std::vector<uint8_t> state(SDL_NUM_SCANCODES, 0);
    const auto count = static_cast<int32_t>(state.size());
    EXPECT_FALSE(Interaction_KeyStateHolds(state.data(), count, 65));
    state[SDL_SCANCODE_A] = 1;
    state[SDL_SCANCODE_RSHIFT] = 1;
    state[SDL_SCANCODE_KP_7] = 1;
    struct Case {
        int32_t key;
        bool held;
    };
    const Case cases[] = {{65, true},  {66, false}, {16, true}, {161, true}, {160, false},
                          {103, true}, {36, false}, {0, false}, {-1, false}, {256, false}};
    for (const Case& c : cases)
        EXPECT_EQ(Interaction_KeyStateHolds(state.data(), count, c.key), c.held) << c.key;
    EXPECT_FALSE(Interaction_KeyStateHolds(nullptr, 0, 65));
    EXPECT_FALSE(Interaction_KeyStateHolds(state.data(), SDL_SCANCODE_A, 65));  // a shorter state
    EXPECT_EQ(Call1("keyboard_check_direct", 300), 0);
}

// --- Joysticks

TEST_F(InteractionTest, JoystickFormulas)
{
    // Only exactly 2 picks the second joystick.
    for (const auto& [id, slot] : std::vector<std::pair<double, int32_t>>{
             {2, 1}, {1, 0}, {2.5, 0}, {1.5, 0}, {3, 0}, {0, 0}, {-2, 0}, {2.0000001, 0}})
        EXPECT_EQ(Joystick_Slot(id), slot) << id;

    EXPECT_DOUBLE_EQ(Joystick_AxisReal(0), -1.0);
    EXPECT_DOUBLE_EQ(Joystick_AxisReal(32767), 0.0);
    EXPECT_NEAR(Joystick_AxisReal(65535), 1.0000305, 1e-7);
    EXPECT_DOUBLE_EQ(Joystick_AxisReal(Joystick_PositionFromSDL(-32768)), -1.0);
    EXPECT_NEAR(Joystick_AxisReal(Joystick_PositionFromSDL(32767)), 1.0000305, 1e-7);
    EXPECT_EQ(Joystick_PositionFromSDL(0), 32768u);

    struct Direction {
        uint32_t x, y;
        int32_t key;
    };
    const Direction directions[] = {
        {32767, 32767, 101}, {0, 0, 103},         {65535, 65535, 99},  {0, 65535, 97},      {65535, 0, 105},
        {19999, 32767, 100}, {20000, 32767, 101}, {44000, 44000, 101}, {44001, 32767, 102}, {32767, 44001, 98},
    };
    for (const Direction& d : directions)
        EXPECT_EQ(Joystick_DirectionKey(d.x, d.y), d.key) << d.x << "," << d.y;

    EXPECT_EQ(Joystick_PovDegrees(JOYSTICK_POV_CENTRED), -1);
    EXPECT_EQ(Joystick_PovDegrees(9000), 90);
    EXPECT_EQ(Joystick_PovDegrees(36000), 360);
    EXPECT_EQ(Joystick_PovDegrees(36001), -1);
    EXPECT_EQ(Joystick_PovFromHat(SDL_HAT_CENTERED), JOYSTICK_POV_CENTRED);
    EXPECT_EQ(Joystick_PovFromHat(SDL_HAT_UP), 0u);
    EXPECT_EQ(Joystick_PovFromHat(SDL_HAT_RIGHT), 9000u);
    EXPECT_EQ(Joystick_PovFromHat(SDL_HAT_LEFTUP), 31500u);
}

// Two virtual joysticks: the first with two axes and three buttons and no hat, the second with
// six axes, four buttons and a hat.
class JoystickTest : public InteractionTest {
protected:
    void SetUp() override
    {
        InteractionTest::SetUp();
        if (!m_joysticks.Start())
            GTEST_SKIP() << "a joystick is attached to this machine";
        ASSERT_NE(m_joysticks.Attach(2, 3, 0), nullptr) << SDL_GetError();
        ASSERT_NE(m_joysticks.Attach(6, 4, 1), nullptr) << SDL_GetError();
        m_sticks[0] = m_joysticks[0];
        m_sticks[1] = m_joysticks[1];
    }
    void TearDown() override
    {
        m_joysticks.Stop();
        InteractionTest::TearDown();
    }

    CVirtualJoysticks m_joysticks;
    SDL_Joystick* m_sticks[2] = {};
};

TEST_F(JoystickTest, ArgumentTwoPicksTheSecondJoystickAndEveryOtherValueTheFirst)
{
    for (double id : {1.0, 2.0, 2.5, 3.0, 0.0})
        EXPECT_EQ(Call1("joystick_exists", id), 1) << id;
    EXPECT_EQ(Call1("joystick_axes", 2), 6);
    EXPECT_EQ(Call1("joystick_axes", 2.5), 2);
    EXPECT_EQ(Call1("joystick_axes", 1.5), 2);
    EXPECT_EQ(Call1("joystick_buttons", 2), 4);
    EXPECT_EQ(Call1("joystick_buttons", 3), 3);
    EXPECT_NE(Text("joystick_name", {R(1)}), "");
    // Only the second has a point-of-view hat; the first has other capabilities but no hat.
    EXPECT_EQ(Call1("joystick_has_pov", 1), 0);
    EXPECT_EQ(Call1("joystick_has_pov", 2), 1);

    // The direction truncates its argument: 2.7 picks the second joystick there.
    SDL_JoystickSetVirtualAxis(m_sticks[1], 0, -32768);
    SDL_JoystickSetVirtualAxis(m_sticks[1], 1, -32768);
    EXPECT_EQ(Call1("joystick_direction", 2.7), 103);
    EXPECT_EQ(Call1("joystick_direction", 1), 101);
    // The other builtins do not truncate: 2.7 reads the first joystick, still centred.
    EXPECT_NEAR(Call1("joystick_xpos", 2.7), 0.0000305, 1e-6);
    EXPECT_DOUBLE_EQ(Call1("joystick_xpos", 2), -1.0);
}

TEST_F(JoystickTest, AxesButtonsAndPointOfViewAreReadAtTheCall)
{
    SDL_JoystickSetVirtualAxis(m_sticks[1], 0, -32768);
    SDL_JoystickSetVirtualAxis(m_sticks[1], 1, 32767);
    SDL_JoystickSetVirtualAxis(m_sticks[1], 5, 32767);
    EXPECT_DOUBLE_EQ(Call1("joystick_xpos", 2), -1.0);
    EXPECT_NEAR(Call1("joystick_ypos", 2), 1.0000305, 1e-7);
    EXPECT_NEAR(Call1("joystick_vpos", 2), 1.0000305, 1e-7);
    EXPECT_EQ(Call1("joystick_direction", 2), 97);  // left and down
    // The first joystick has no third axis: nothing is read.
    EXPECT_EQ(Call1("joystick_zpos", 1), 0);

    SDL_JoystickSetVirtualButton(m_sticks[1], 3, SDL_PRESSED);
    struct Case {
        double id, n, pressed;
    };
    const Case cases[] = {{2, 4, 1}, {2, 3.6, 1}, {2, 3, 0}, {2, 0, 0}, {2, 5, 0}, {2, 33, 0}, {1, 4, 0}, {2, -1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Real("joystick_check_button", {R(c.id), R(c.n)}), c.pressed) << c.id << " " << c.n;

    EXPECT_EQ(Call1("joystick_pov", 2), -1);  // centred
    SDL_JoystickSetVirtualHat(m_sticks[1], 0, SDL_HAT_RIGHT);
    EXPECT_EQ(Call1("joystick_pov", 2), 90);
    SDL_JoystickSetVirtualHat(m_sticks[1], 0, SDL_HAT_LEFTDOWN);
    EXPECT_EQ(Call1("joystick_pov", 2), 225);
    EXPECT_EQ(Call1("joystick_pov", 1), -1);  // no hat
}

// A joystick that goes away, or SDL's joystick system stopped, reads as absent with each
// builtin's failure value.
TEST_F(JoystickTest, MissingJoysticksGiveTheFailureValues)
{
    EXPECT_EQ(Call1("joystick_exists", 2), 1);
    ASSERT_TRUE(m_joysticks.Detach(1));
    m_sticks[1] = nullptr;
    EXPECT_EQ(Call1("joystick_exists", 2), 0);
    EXPECT_EQ(Call1("joystick_exists", 1), 1);
    EXPECT_EQ(Text("joystick_name", {R(2)}), "");
    EXPECT_EQ(Call1("joystick_axes", 2), 0);
    EXPECT_EQ(Call1("joystick_buttons", 2), 0);
    EXPECT_EQ(Call1("joystick_has_pov", 2), 0);
    EXPECT_EQ(Call1("joystick_xpos", 2), 0);
    EXPECT_EQ(Call1("joystick_pov", 2), -1);
    EXPECT_EQ(Call1("joystick_direction", 2), 101);
    EXPECT_EQ(Real("joystick_check_button", {R(2), R(1)}), 0);

    // Stopping the joystick system closes what the builtins had open.
    m_joysticks.Stop();
    EXPECT_EQ(Call1("joystick_exists", 1), 0);
    EXPECT_EQ(Call1("joystick_direction", 1), 101);
    EXPECT_EQ(Call1("joystick_pov", 1), -1);
}

// --- With the game's window

class InteractionWindowTest : public InteractionTest {
protected:
    void SetUp() override
    {
        m_runFlag = g_Run.runFlag;
        ASSERT_TRUE(Window_Create(160, 120));
        Win32_ProcessMessages();  // what creating the window queued
        InteractionTest::SetUp();
        g_Run.runFlag = 1;
    }
    void TearDown() override
    {
        InteractionTest::TearDown();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Window_Destroy();
        g_Run.runFlag = m_runFlag;
    }

    uint8_t m_runFlag = 0;
};

// Key events sent by the game reach its own window at the next pump, as keys of the user do.
TEST_F(InteractionWindowTest, SentKeysArriveAtTheNextPump)
{
    EXPECT_EQ(Call1("keyboard_key_press", 65), 1);
    EXPECT_EQ(Call1("keyboard_key_press", 16), 1);
    EXPECT_EQ(Call1("keyboard_key_press", 103), 1);
    EXPECT_EQ(Call1("keyboard_key_press", 226), 1);  // a key known only by its place
    EXPECT_EQ(g_IOShadow.keyDown[65], 0);
    CValueHolder(Call("io_handle"));
    EXPECT_EQ(g_IOShadow.keyPressed[65], 1);
    EXPECT_EQ(g_IOShadow.keyDown[16], 1);
    EXPECT_EQ(g_IOShadow.keyDown[160], 1);
    EXPECT_EQ(g_IOShadow.keyDown[103], 1);
    EXPECT_EQ(g_IOShadow.keyDown[226], 1);
    EXPECT_EQ(Call1("keyboard_key_release", 65), 1);
    CValueHolder(Call("io_handle"));
    EXPECT_EQ(g_IOShadow.keyDown[65], 0);
    EXPECT_EQ(g_IOShadow.keyReleased[65], 1);
    EXPECT_EQ(TakeError(), "");
}

// A key the platform cannot send is refused: the answer is 0 and the console says so.
TEST_F(InteractionWindowTest, KeysThatCannotBeSentAreRefused)
{
    for (double key : {0.0, -1.0, 256.0, 300.0}) {
        double answer = -1;
        testing::internal::CaptureStdout();
        answer = Call1("keyboard_key_press", key);
        const std::string console = testing::internal::GetCapturedStdout();
        EXPECT_EQ(answer, 0) << key;
        EXPECT_NE(console.find("keyboard_key_press: key"), std::string::npos) << key << ": " << console;
    }
    // Without a window there is nowhere to send a key.
    Window_Destroy();
    testing::internal::CaptureStdout();
    EXPECT_EQ(Call1("keyboard_key_release", 65), 0);
    testing::internal::GetCapturedStdout();
}

TEST_F(InteractionWindowTest, WaitsEndWhenAKeyOrButtonArrives)
{
    g_IOShadow.lastKey = 66;  // a key from before the wait does not count
    CValueHolder(Call("keyboard_key_press", {R(75)}));
    CValueHolder(Call("keyboard_wait"));
    EXPECT_EQ(g_IOShadow.lastKey, 75);
    EXPECT_EQ(g_Run.runFlag, 1);

    g_IOShadow.lastButton = 2;
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.state = SDL_PRESSED;
    click.button.windowID = SDL_GetWindowID(Window_Handle());
    ASSERT_EQ(SDL_PushEvent(&click), 1);
    CValueHolder(Call("mouse_wait"));
    EXPECT_EQ(g_IOShadow.lastButton, 1);
    EXPECT_EQ(g_Run.runFlag, 1);
}

// Closing the game while it waits ends the wait (and the run) instead of hanging the process;
// with no window, or with the run already over, nothing is waited for.
TEST_F(InteractionWindowTest, WaitsEndWhenTheRunEndsOrThereIsNoWindow)
{
    for (const char* wait : {"keyboard_wait", "mouse_wait"}) {
        g_Run.runFlag = 1;
        Win32_PostQuit();
        CValueHolder(Call(wait));
        EXPECT_EQ(g_Run.runFlag, 0) << wait;
        CValueHolder(Call(wait));  // the run is over: returns at once
    }
    Window_Destroy();
    g_Run.runFlag = 1;
    for (const char* wait : {"keyboard_wait", "mouse_wait"}) {
        CValueHolder(Call(wait));
        EXPECT_EQ(g_Run.runFlag, 1) << wait;
    }
}

}  // namespace
