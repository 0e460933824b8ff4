// Gamepad, virtual-key and GUI builtins called as compiled code calls them: device checks, range
// refusals, virtual-key handles and the mapping of device positions to GUI coordinates.
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include "Code/Code_Error.h"
#include "Code/Code_Function.h"
#include "VM/VM_Compiled.h"
#include "Base/Base_CommandLineOptions.h"
#include "IO/Gamepad_Class.h"
#include "IO/IO_Main.h"
#include "IO/IO_VirtualButtons.h"
#include "Room/Room_Draw.h"
#include "Graphics/Graphics_Interface.h"
#include "Function/Function_MediaInterface.h"

namespace {

using ::testing::HasSubstr;

// Fixture that calls builtins by name through the function table, with no script or world. The
// error state and the showErrors option are process-wide, so SetUp and TearDown both reset the
// first, and TearDown restores the second.
class MediaInputBuiltins : public ::testing::Test {
protected:
    void SetUp() override
    {
        int32_t id = -1;
        // The function table outlives a single test, so each family is registered only when a
        // lookup of one of its names fails.
        if (!Code_Function_Find("gamepad_is_supported", &id))
            InitGamepadFunctions();
        if (!Code_Function_Find("virtual_key_add", &id))
            InitZukaFunctions();
        m_showErrors = g_Options.showErrors;
        g_Options.showErrors = 0;
        Error_ResetState();
    }
    void TearDown() override
    {
        Error_ResetState();
        g_Options.showErrors = m_showErrors;
    }

    // The call as compiled code makes it; the result when it is a real, NaN otherwise.
    static double Call(const char* name, std::vector<ScriptValue> args = {})
    {
        int32_t id = -1;
        EXPECT_TRUE(Code_Function_Find(name, &id)) << name;
        std::vector<ScriptValue*> pointers;
        // Pointers into args stay valid because the vector is not resized after this loop.
        for (ScriptValue& arg : args)
            pointers.push_back(&arg);
        ScriptValue result = ScriptValue::Real(0);
        VM_CallBuiltin(id, nullptr, nullptr, &result, static_cast<int32_t>(args.size()), pointers.data());
        // Read before the result is freed. NaN equals nothing, so an EXPECT_EQ on a result that is
        // not a real fails whatever number it expects.
        const double real = result.Kind() == VALUE_REAL ? result.real : std::nan("");
        ScriptValue::Free(&result);
        for (ScriptValue& arg : args)
            ScriptValue::Free(&arg);
        return real;
    }
    // Takes the report and clears it, so the next check sees only what came after. The text is
    // copied before the reset.
    static std::string TakeError()
    {
        const std::string text = Error_Occurred() ? Error_GetLastShown() : "";
        Error_ResetState();
        return text;
    }

    uint8_t m_showErrors = 0;
};

ScriptValue N(double x)
{
    return ScriptValue::Real(x);
}

TEST_F(MediaInputBuiltins, GamepadsRefuseBadDevicesThresholdsAndDeadZones)
{
    Gamepad_Init();
    EXPECT_EQ(Call("gamepad_get_device_count"), 4);
    // The pads are 0 to 3, so 4 and -1 lie just outside. 3.6 is 3 when truncated and 4 when
    // rounded, and the answer must be 0 either way.
    for (double device : {4.0, -1.0, 3.6}) {
        SCOPED_TRACE(device);
        EXPECT_EQ(Call("gamepad_is_connected", {N(device)}), 0);
        EXPECT_EQ(Call("gamepad_button_check", {N(device), N(32769)}), 0);
        EXPECT_EQ(Call("gamepad_axis_value", {N(device), N(32785)}), 0);
    }
    TakeError();  // a missing controller layer is reported once
    EXPECT_EQ(Call("gamepad_is_connected", {N(4)}), 0);
    EXPECT_EQ(TakeError(), "");

    // The rows run in order on pad 0 with no reset between them, so a refused value must read back
    // as the one before it: 1.5 and NaN leave the threshold at 0.5, then 1 is accepted. The
    // accepted row of each setter therefore comes last. The dead zone is held as a float, so 0.1
    // reads back as 0.1f widened to double.
    const struct {
        const char* setter;
        const char* getter;
        double value;
        double expected;
        const char* error;
    } cases[] = {
        {"gamepad_set_button_threshold", "gamepad_get_button_threshold", 1.5, 0.5,
         "Button threshold is outside the accepted range"},
        {"gamepad_set_button_threshold", "gamepad_get_button_threshold", std::nan(""), 0.5,
         "Button threshold is outside the accepted range"},
        {"gamepad_set_button_threshold", "gamepad_get_button_threshold", 1, 1, ""},
        {"gamepad_set_axis_deadzone", "gamepad_get_axis_deadzone", -0.1, 0, "Axis dead zone is outside the accepted range"},
        {"gamepad_set_axis_deadzone", "gamepad_get_axis_deadzone", std::nan(""), 0,
         "Axis dead zone is outside the accepted range"},
        {"gamepad_set_axis_deadzone", "gamepad_get_axis_deadzone", 0.1, static_cast<double>(0.1f), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.setter) + " " + std::to_string(c.value));
        Call(c.setter, {N(0), N(c.value)});
        const std::string error = TakeError();
        // Every string contains the empty string, so a row without an error needs an exact
        // comparison.
        if (c.error[0] == '\0')
            EXPECT_EQ(error, "");
        else
            EXPECT_THAT(error, HasSubstr(c.error));
        EXPECT_EQ(Call(c.getter, {N(0)}), c.expected);
    }
    Call("gamepad_set_button_threshold", {N(0)});
    EXPECT_THAT(TakeError(), HasSubstr("Wrong number of arguments to function or script."));
    Gamepad_Release();
}

TEST_F(MediaInputBuiltins, VirtualKeysAreEntriesOfTheTable)
{
    // Remembered so that the test frees the table only if it also allocated it.
    const bool allocated = IO_GetVirtualButtonCount() > 0;
    if (!allocated)
        IO_AllocVirtualButtons();
    IO_ReleaseVirtualButtons();
    // Each number is truncated before the edges are summed: right is 10 + 30 = 40 and bottom 20 +
    // 40 = 60, where summing first would give 41 and 61.
    EXPECT_EQ(Call("virtual_key_add", {N(10.9), N(20.9), N(30.9), N(40.9), N(65)}), 1);
    // Handle 1 is index 0. The reference follows the same entry through show, hide and delete, and
    // must not be used once the table is freed.
    const VirtualButton& entry = IO_GetVirtualButtons()[0];
    EXPECT_EQ(entry.x, 10);
    EXPECT_EQ(entry.right, 40);
    EXPECT_EQ(entry.bottom, 60);
    EXPECT_EQ(entry.key, 65);
    EXPECT_EQ(entry.flags, 1);
    EXPECT_EQ(Call("virtual_key_show", {N(1)}), 0);
    // Show adds 2 to the 1 set by adding the key, hide takes it away again, and delete leaves 0.
    EXPECT_EQ(entry.flags, 3);
    // 1.7 is truncated to handle 1; rounded to 2 it would leave this entry at 3.
    Call("virtual_key_hide", {N(1.7)});
    EXPECT_EQ(entry.flags, 1);
    // Handles start at 1, so 0 is refused too.
    for (double handle : {0.0, 129.0, -1.0}) {
        Call("virtual_key_show", {N(handle)});
        EXPECT_THAT(TakeError(), HasSubstr("Illegal virtual key handle"));
    }
    Call("virtual_key_add", {N(1), N(2), N(3), N(4), ScriptValue::String("A")});
    EXPECT_THAT(TakeError(), HasSubstr("Illegal argument type"));
    Call("virtual_key_delete", {ScriptValue::String("1")});
    EXPECT_THAT(TakeError(), HasSubstr("Illegal argument"));
    Call("virtual_key_delete", {N(1)});
    EXPECT_EQ(entry.flags, 0);
    // The delete above emptied the first entry, so the handles run from 1 again until the table is
    // full.
    for (int32_t i = 0; i < IO_VIRTUAL_BUTTON_COUNT; ++i)
        EXPECT_EQ(Call("virtual_key_add", {N(0), N(0), N(1), N(1), N(66)}), i + 1);
    EXPECT_EQ(Call("virtual_key_add", {N(0), N(0), N(1), N(1), N(66)}), 0);  // the table is full
    EXPECT_EQ(TakeError(), "");
    IO_ReleaseVirtualButtons();
    if (!allocated)
        IO_FreeVirtualButtons();
}

TEST_F(MediaInputBuiltins, DevicePositionsMapToTheGuiSize)
{
    const RoomDrawSettings saved = g_RoomDraw;
    const int32_t width = GR_WindowWidth, height = GR_WindowHeight;
    const int32_t mouseX = g_IOLive.mouseX[0], mouseY = g_IOLive.mouseY[0];
    GR_WindowWidth = 800;
    GR_WindowHeight = 600;
    g_IOLive.mouseX[0] = 399;
    g_IOLive.mouseY[0] = 301;
    // With default settings the GUI has the window's size, so positions pass through unscaled.
    g_RoomDraw = RoomDrawSettings{};
    EXPECT_EQ(Call("display_get_gui_width"), 800);
    EXPECT_EQ(Call("device_mouse_x_to_gui", {N(0)}), 399);
    Call("display_set_gui_size", {N(400.7), N(300)});
    EXPECT_EQ(Call("display_get_gui_width"), 400);
    // 399 * 400 / 800 is 199.5, cut to 199; below, 301 * 300 / 600 is 150.5, cut to 150. The raw
    // position stays 399.
    EXPECT_EQ(Call("device_mouse_x_to_gui", {N(0)}), 199);
    EXPECT_EQ(Call("device_mouse_y_to_gui", {N(0)}), 150);
    EXPECT_EQ(Call("device_mouse_raw_x", {N(0)}), 399);
    EXPECT_EQ(Call("device_mouse_raw_x", {N(10)}) + Call("device_mouse_x_to_gui", {N(-1)}), 0);
    // Without arguments this drops the 400 x 300 size, and the width is the window's again.
    Call("display_set_gui_maximise", {});
    EXPECT_EQ(Call("display_get_gui_width"), 800);
    EXPECT_EQ(g_RoomDraw.guiMaximise, 1);
    // Four different numbers, so a swapped scale or offset would show.
    Call("display_set_gui_maximise", {N(2), N(3), N(4), N(5)});
    EXPECT_EQ(g_RoomDraw.guiScaleY, 3.0f);
    EXPECT_EQ(g_RoomDraw.guiOffsetY, 5.0f);
    // Nothing has cleared the error state since SetUp, so this covers every call above, including
    // those with devices 10 and -1.
    EXPECT_EQ(TakeError(), "");
    g_RoomDraw = saved;
    GR_WindowWidth = width;
    GR_WindowHeight = height;
    g_IOLive.mouseX[0] = mouseX;
    g_IOLive.mouseY[0] = mouseY;
}

}  // namespace
