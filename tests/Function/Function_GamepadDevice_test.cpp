// The gamepad builtins on a connected controller: a virtual game controller attached through SDL,
// opened by the input layer as pad 0 and read once a step, queried from scripts through the
// button threshold and the axis dead zone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "IO/Gamepad_Class.h"
#include "IO/VirtualJoysticks.h"
#include "Object/WorldTestSupport.h"
#include "Runner/Runner_GameInfo.h"
#include "Function/Function_MediaInterface.h"

namespace {

// SDL's controller order of the buttons and axes the tests move.
constexpr int kButtonA = 0;
constexpr int kAxisLeftX = 0;
constexpr int kAxisTriggerLeft = 4;
constexpr int kAxisTriggerRight = 5;

class GamepadDevice : public WorldTest {
protected:
    void SetUp() override
    {
        int32_t id = -1;
        if (!Code_Function_Find("gamepad_is_supported", &id))
            InitGamepadFunctions();
        Begin(true);
        m_optionBits = g_GameInfo.optionBits;
        g_GameInfo.optionBits |= 0x4;  // the game uses gamepads
        if (!m_joysticks.Start())
            GTEST_SKIP() << "no joystick system, or a real joystick is attached";
        m_pad = m_joysticks.AttachController(6, 15);
        if (m_pad == nullptr)
            GTEST_SKIP() << "SDL refuses virtual controllers";
        // At rest the triggers read their lowest value.
        SDL_JoystickSetVirtualAxis(m_pad, kAxisTriggerLeft, -32768);
        SDL_JoystickSetVirtualAxis(m_pad, kAxisTriggerRight, -32768);
        Gamepad_Init();
        m_object = MakeObject("obj_player", -1);
        Prepare();
        m_self = Create(m_object);
        ScriptValue nan = ScriptValue::Real(std::nan(""));
        m_self->GetVariables()->SetVar(Code_Variable_FindOrAdd("not_a_number"), -1, &nan);
    }
    void TearDown() override
    {
        Gamepad_Release();
        m_joysticks.Stop();
        g_GameInfo.optionBits = m_optionBits;
        End();
    }

    // One step of the input layer with the controller as the test left it.
    static void Step() { XInput_Poll(); }

    // Runs `source`, which sets r; answers r and the report it made ("" when none).
    double Result(const std::string& source, std::string* report)
    {
        std::string error;
        EXPECT_TRUE(Run(source.c_str(), m_self, &error)) << source << ": " << error;
        *report = WorldTakeError();
        return WorldReal(m_self, "r");
    }
    // The same for a script that must not report.
    double Result(const std::string& source)
    {
        std::string report;
        const double r = Result(source, &report);
        EXPECT_EQ(report, "") << source;
        return r;
    }

    CVirtualJoysticks m_joysticks;
    SDL_Joystick* m_pad = nullptr;
    uint64_t m_optionBits = 0;
    int32_t m_object = -1;
    CGameInstance* m_self = nullptr;
};

TEST_F(GamepadDevice, ButtonsArePressedHeldAndReleasedStepByStep)
{
    ASSERT_EQ(Result("r = gamepad_is_connected(0) + gamepad_is_supported() * 10;"), 11);
    const char* read = "r = gamepad_button_check(0, gp_face1) * 100 + gamepad_button_check_pressed(0, gp_face1) * 10"
                       " + gamepad_button_check_released(0, gp_face1);";
    const struct {
        int down;
        double expected;  // check, pressed, released as three digits
    } steps[] = {{0, 0}, {1, 110}, {1, 100}, {0, 1}, {0, 0}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        SDL_JoystickSetVirtualButton(m_pad, kButtonA, static_cast<Uint8>(steps[i].down));
        Step();
        EXPECT_EQ(Result(read), steps[i].expected);
        EXPECT_EQ(Result("r = gamepad_button_value(0, gp_face1);"), steps[i].down);
    }
}

TEST_F(GamepadDevice, TriggersCountAsDownFromTheThreshold)
{
    // Half-way pulled: the byte 127 the reading stands for, / 256.
    SDL_JoystickSetVirtualAxis(m_pad, kAxisTriggerRight, 0);
    Step();
    EXPECT_NEAR(Result("r = gamepad_button_value(0, gp_shoulderrb);"), 127.0 / 256.0, 1e-6);
    const struct {
        const char* threshold;
        double down;
    } cases[] = {{"0.5", 0}, {"0.25", 1}, {"127 / 256", 1}, {"1", 0}, {"0", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.threshold);
        const std::string source = std::string("gamepad_set_button_threshold(0, ") + c.threshold +
                                   "); r = gamepad_button_check(0, gp_shoulderrb);";
        EXPECT_EQ(Result(source), c.down);
    }
    // Refused thresholds leave the last one (0) in place.
    for (const char* bad : {"1.5", "-0.1", "not_a_number"}) {
        SCOPED_TRACE(bad);
        std::string report;
        EXPECT_EQ(Result(std::string("gamepad_set_button_threshold(0, ") + bad + "); r = gamepad_get_button_threshold(0);",
                         &report),
                  0);
        EXPECT_NE(report.find("Button threshold is outside the accepted range"), std::string::npos) << report;
    }
    EXPECT_EQ(Result("r = gamepad_button_check(0, gp_shoulderlb);"), 1);  // at rest, threshold 0
}

TEST_F(GamepadDevice, AxesRestInsideTheDeadZoneAndAreRescaledBeyondIt)
{
    const struct {
        int reading;
        const char* deadZone;
        double expected;
    } cases[] = {
        {16384, "0", 0.5},    {16384, "0.2", 0.375}, {-16384, "0.2", -0.375}, {16384, "0.5", 0},
        {-16384, "0.5", 0},   {32767, "0.5", 1},     {-32768, "1", 0},        {32767, "1", 0},
        {32767, "0.9", 1},  {0, "0", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.reading) + " in " + c.deadZone);
        SDL_JoystickSetVirtualAxis(m_pad, kAxisLeftX, static_cast<Sint16>(c.reading));
        Step();
        const double r = Result(std::string("gamepad_set_axis_deadzone(0, ") + c.deadZone +
                                "); r = gamepad_axis_value(0, gp_axislh);");
        EXPECT_TRUE(std::isfinite(r));
        EXPECT_NEAR(r, c.expected, 1e-3);
    }
    // Refused dead zones leave the last one (0) in place.
    Result("gamepad_set_axis_deadzone(0, 0);");
    for (const char* bad : {"1.5", "-0.5", "not_a_number"}) {
        SCOPED_TRACE(bad);
        std::string report;
        EXPECT_EQ(Result(std::string("gamepad_set_axis_deadzone(0, ") + bad + "); r = gamepad_get_axis_deadzone(0);",
                         &report),
                  0);
        EXPECT_NE(report.find("Axis dead zone is outside the accepted range"), std::string::npos) << report;
    }
}

TEST_F(GamepadDevice, PadsOutsideTheTableAnswerZeroWithoutAReport)
{
    SDL_JoystickSetVirtualButton(m_pad, kButtonA, 1);
    SDL_JoystickSetVirtualAxis(m_pad, kAxisLeftX, 32767);
    Step();
    for (const char* pad : {"4", "-1"}) {
        SCOPED_TRACE(pad);
        const std::string p = pad;
        const std::string source =
            "r = gamepad_is_connected(" + p + ") + gamepad_button_check(" + p + ", gp_face1) + gamepad_button_check_pressed(" +
            p + ", gp_face1) + gamepad_button_check_released(" + p + ", gp_face1) + gamepad_button_value(" + p +
            ", gp_face1) + gamepad_axis_value(" + p + ", gp_axislh) + gamepad_button_count(" + p +
            ") + gamepad_axis_count(" + p + "); gamepad_set_axis_deadzone(" + p + ", 2); gamepad_set_button_threshold(" +
            p + ", 2);";
        EXPECT_EQ(Result(source), 0);
    }
    EXPECT_NEAR(Result("r = gamepad_button_check(0, gp_face1) + gamepad_axis_value(0, gp_axislh);"), 2, 1e-3);
}

}  // namespace
