// Gamepads without a device: the four empty slots, button and axis values with threshold and dead
// zone, and the translation of script constants and platform readings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "IO/Gamepad_Class.h"

namespace {

// A connected pad with the given button values and axes.
CGamepad Pad(std::initializer_list<float> axes, float deadZone = 0)
{
    // The pad gets the full button and axis counts even when a caller lists fewer axes, so tests
    // can read an index they did not fill.
    CGamepad pad(GAMEPAD_BUTTONS, GAMEPAD_AXES);
    pad.SetConnected(true);
    pad.SetDeadZone(deadZone);
    // No buttons are passed, so whatever a test reads from this pad comes from its axes.
    pad.UpdateValues(nullptr, 0, axes.begin(), static_cast<int32_t>(axes.size()));
    return pad;
}

// Between init and release each slot holds a pad, but without a device that pad has no buttons, no
// axes and an empty description.
TEST(GamepadTest, FourSlotsExistAndStayEmptyWithoutDevices)
{
    Gamepad_Init();
    ASSERT_EQ(Gamepad_Count(), GAMEPAD_SLOTS);
    for (int32_t slot = 0; slot < GAMEPAD_SLOTS; ++slot) {
        const CGamepad* pad = Gamepad_Get(slot);
        ASSERT_NE(pad, nullptr);
        EXPECT_FALSE(pad->IsConnected());
        EXPECT_EQ(pad->ButtonCount(), 0);
        EXPECT_EQ(pad->AxisCount(), 0);
        EXPECT_STREQ(pad->Description(), "");
        // The mapped index, 12 for 32769, lies past the end of a pad with no buttons, so the read
        // must give false rather than reach outside its values.
        EXPECT_FALSE(pad->ButtonDown(XInput_MapButton(32769)));
        EXPECT_EQ(pad->AxisValue(XInput_MapAxis(32785)), 0);
    }
    // Valid slots run from 0 to 3, and an index on either side gives null instead of a pad.
    EXPECT_EQ(Gamepad_Get(-1), nullptr);
    EXPECT_EQ(Gamepad_Get(4), nullptr);
    XInput_Poll();  // nothing to read
    Gamepad_Release();
    EXPECT_EQ(Gamepad_Count(), 0);
    EXPECT_EQ(Gamepad_Get(0), nullptr);
    Gamepad_Release();  // a second release does nothing
}

// Outside the zone the rest of the range is stretched back to 0 to 1 with the sign kept: for zone
// 0.2 and value 0.6 that is (0.6 - 0.2) / (1 - 0.2) = 0.5. A negative zone acts as 0, so 0.1 stays
// 0.1.
TEST(GamepadTest, DeadZoneRescalesAxesAndIsAtMostOne)
{
    const struct {
        float deadZone, value, expected;
    } cases[] = {
        {0.2f, 0.1f, 0.0f}, {0.2f, 0.6f, 0.5f}, {0.2f, -0.6f, -0.5f},
        {0.2f, 1.0f, 1.0f}, {0.0f, 0.1f, 0.1f}, {-0.5f, 0.1f, 0.1f},
        {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f},  // the zone's edge is inside
    };
    for (const auto& c : cases) {
        const CGamepad pad = Pad({c.value}, c.deadZone);
        EXPECT_NEAR(pad.AxisValue(0), c.expected, 1e-6) << c.deadZone << " " << c.value;
    }
    // A dead zone of 1 (more is kept at 1) holds the whole range: every reading, full deflection
    // included, rests at 0 and nothing is divided by zero.
    for (float zone : {1.0f, 5.0f}) {
        // The reading 1.5 lies past full deflection and still has to rest at 0. A zone of 5 is
        // read back as 1.
        const CGamepad pad = Pad({1.0f, -1.0f, 0.9995f, 1.5f}, zone);
        EXPECT_EQ(pad.DeadZone(), 1.0f);
        for (int32_t axis = 0; axis < 4; ++axis)
            EXPECT_EQ(pad.AxisValue(axis), 0.0f) << zone << " " << axis;
    }
}

// Codes below the script constants pass through unchanged, as 7 and 0x1001 do, so a script may
// also give a plain index. A high code without a mapping, such as 32799 or the axis code 40000,
// falls back to 0.
TEST(GamepadTest, ScriptConstantsMapToButtonsAndAxes)
{
    const struct {
        int32_t code, button;
    } buttons[] = {{32769, 12}, {32772, 15}, {32773, 8}, {32775, 10}, {32776, 11}, {32777, 5},
                   {32778, 4},  {32781, 0},  {32784, 3}, {32799, 0},  {7, 7},      {0x1001, 0x1001}};
    for (const auto& c : buttons)
        EXPECT_EQ(XInput_MapButton(c.code), c.button) << c.code;
    // The two vertical axes carry a flag beside their index: 32786 becomes axis 1 with
    // GAMEPAD_NEGATE, which tells the reader to turn the sign round.
    const struct {
        int32_t code, axis;
    } axes[] = {{32785, 0}, {32786, 1 | GAMEPAD_NEGATE}, {32787, 2}, {32788, 3 | GAMEPAD_NEGATE}, {40000, 0}, {2, 2}};
    for (const auto& c : axes)
        EXPECT_EQ(XInput_MapAxis(c.code), c.axis) << c.code;
}

TEST(GamepadTest, StickPushedUpReadsNegativeOnTheVerticalAxis)
{
    // The platform reports up as negative; the pads keep up as positive, and gp_axislv negates.
    const float up = Gamepad_StickValue(-32768, true);
    // Readings are divided by 32768, so -32768 gives exactly 1 while 32767 gives about -0.99997,
    // hence the looser tolerance here.
    const float down = Gamepad_StickValue(32767, true);
    EXPECT_FLOAT_EQ(up, 1.0f);
    EXPECT_NEAR(down, -1.0f, 1e-4);
    EXPECT_NEAR(Gamepad_StickValue(16384, false), 0.5f, 1e-6);
    // Axis 1 holds up (1) and axis 3 holds down (about -1). Read through the mapped codes both
    // change sign, while the horizontal axis 0 has no flag and stays 0.
    const CGamepad pad = Pad({0, up, 0, down});
    EXPECT_NEAR(pad.AxisValue(XInput_MapAxis(32786)), -1.0f, 1e-4);
    EXPECT_NEAR(pad.AxisValue(XInput_MapAxis(32788)), 1.0f, 1e-4);
    EXPECT_NEAR(pad.AxisValue(XInput_MapAxis(32785)), 0.0f, 1e-6);
}

// Trigger readings are cut to a byte and divided by 256. 16383 becomes 127 and then about 0.496,
// just under the threshold of 0.5, so button 11 has a value but is not down.
TEST(GamepadTest, ButtonsCountByThresholdAndArePressedOnce)
{
    CGamepad pad(GAMEPAD_BUTTONS, GAMEPAD_AXES);
    pad.SetConnected(true);
    float buttons[GAMEPAD_BUTTONS] = {};
    buttons[12] = 1;
    buttons[10] = Gamepad_TriggerValue(32767);  // byte 255
    buttons[11] = Gamepad_TriggerValue(16383);  // byte 127
    pad.UpdateValues(buttons, GAMEPAD_BUTTONS, nullptr, 0);
    EXPECT_FLOAT_EQ(pad.ButtonValue(10), 255.0f / 256.0f);
    EXPECT_FLOAT_EQ(pad.ButtonValue(11), 127.0f / 256.0f);
    EXPECT_TRUE(pad.ButtonDown(10));
    EXPECT_FALSE(pad.ButtonDown(11));
    EXPECT_TRUE(pad.ButtonPressed(12));
    // The same values again: pressed needs a change from up to down between two updates, so it
    // ends here while down stays.
    pad.UpdateValues(buttons, GAMEPAD_BUTTONS, nullptr, 0);
    EXPECT_FALSE(pad.ButtonPressed(12));
    EXPECT_TRUE(pad.ButtonDown(12));
    buttons[12] = 0;
    pad.UpdateValues(buttons, GAMEPAD_BUTTONS, nullptr, 0);
    EXPECT_TRUE(pad.ButtonReleased(12));
    // Indices that name no button or axis read as up and 0, negative ones included.
    for (int32_t index : {16, 100, -1}) {
        EXPECT_FALSE(pad.ButtonDown(index)) << index;
        EXPECT_EQ(pad.ButtonValue(index), 0) << index;
        EXPECT_EQ(pad.AxisValue(index), 0) << index;
    }
    // Disconnecting drops both the values and the marks: button 10 held 255/256, and button 12 was
    // still marked released from the last update.
    pad.SetConnected(false);
    EXPECT_EQ(pad.ButtonValue(10), 0);
    EXPECT_FALSE(pad.ButtonReleased(12));
}

// Used as a button, an axis gives its raw size and not the rescaled one: -0.8 with zone 0.25 reads
// 0.8, where rescaling would give about 0.73.
TEST(GamepadTest, AxesActAsButtonsPastTheDeadZone)
{
    CGamepad pad = Pad({-0.8f, 0.3f}, 0.25f);
    // The index joins a source flag, a direction flag and the axis number. With a direction only
    // that half of the axis counts, so a stick pushed to -0.8 reads 0 as the right button.
    const int32_t left = GAMEPAD_FROM_AXIS | GAMEPAD_AXIS_NEGATIVE | 0;
    const int32_t right = GAMEPAD_FROM_AXIS | GAMEPAD_AXIS_POSITIVE | 0;
    EXPECT_FLOAT_EQ(pad.ButtonValue(left), 0.8f);
    EXPECT_EQ(pad.ButtonValue(right), 0);
    EXPECT_TRUE(pad.ButtonPressed(left));
    EXPECT_FLOAT_EQ(pad.ButtonValue(GAMEPAD_FROM_AXIS | 1), 0.3f);
    EXPECT_FALSE(pad.ButtonDown(GAMEPAD_FROM_AXIS | 1));   // 0.3 is below the threshold 0.5
    EXPECT_EQ(pad.ButtonValue(GAMEPAD_FROM_AXIS | 9), 0);  // no such axis
    // An axis index naming a button reads that button's value.
    float buttons[GAMEPAD_BUTTONS] = {};
    buttons[3] = 1;
    // Giving no axes puts them back at rest, so the left half, down until now, counts as released
    // below.
    pad.UpdateValues(buttons, GAMEPAD_BUTTONS, nullptr, 0);
    EXPECT_EQ(pad.AxisValue(GAMEPAD_FROM_BUTTON | 3), 1);
    EXPECT_TRUE(pad.ButtonReleased(left));
}

// Strengths are held to 0 to 1 when set, and the motor speed is the strength times 65535 with the
// fraction dropped: 0.5 gives 32767.5 and so 32767.
TEST(GamepadTest, VibrationIsClampedAndSentAsMotorSpeeds)
{
    CGamepad pad(GAMEPAD_BUTTONS, GAMEPAD_AXES);
    pad.SetVibration(1.5f, -1.0f);
    EXPECT_EQ(pad.VibrationLeft(), 1.0f);
    EXPECT_EQ(pad.VibrationRight(), 0.0f);
    EXPECT_EQ(Gamepad_MotorSpeed(pad.VibrationLeft()), 65535);
    EXPECT_EQ(Gamepad_MotorSpeed(pad.VibrationRight()), 0);
    // The conversion limits its input by itself too, and a strength that is not a number stops the
    // motor.
    EXPECT_EQ(Gamepad_MotorSpeed(1.5f), 65535);
    EXPECT_EQ(Gamepad_MotorSpeed(NAN), 0);
    EXPECT_EQ(Gamepad_MotorSpeed(0.5f), 32767);
}

TEST(GamepadTest, DescriptionKeepsItsTerminator)
{
    CGamepad pad(GAMEPAD_BUTTONS, GAMEPAD_AXES);
    // Longer than the description's buffer, whose last byte is kept for the terminator, so one
    // character less than its size survives.
    const std::string longName(600, 'n');
    pad.SetDescription(longName.c_str());
    EXPECT_EQ(std::string(pad.Description()), longName.substr(0, GAMEPAD_DESCRIPTION_BYTES - 1));
    pad.SetDescription(nullptr);
    EXPECT_STREQ(pad.Description(), "");
}

}  // namespace
