// The "Gamepad.." family: the four gamepad records of the input layer, their button threshold and
// axis dead zone, their buttons and axes and their vibration. A device outside the table answers
// the default without a report.
#include "Code/Code_Error.h"
#include "Code/Code_Function.h"
#include "Function/Function_Args.h"
#include "IO/Gamepad_Class.h"
#include "Function/Function_MediaInterface.h"

#include <cmath>

namespace {

// The pad a call names, after the argument-count check (fewer than `expected` arguments: "Wrong
// number of arguments to function or script."); with `reads` the missing controller layer is
// reported once. nullptr for a device outside the table.
CGamepad* PadArg(int32_t argc, const ScriptValue* args, int32_t expected, bool reads)
{
    // Only too few arguments are refused; extra ones are ignored. This has to come first, because
    // the code below and the callers read args by position.
    if (argc < expected) {
        Error_Show("Wrong number of arguments to function or script.", false);
        return nullptr;
    }
    // A missing layer does not end the call: the pad is still looked up and the caller goes on to
    // read it.
    if (reads && !XInput_IsLoaded())
        XInput_ReportMissing();
    // Rounded to an integer and then checked against the table size, so Gamepad_Get is given only
    // indexes from 0 to Gamepad_Count() - 1.
    const int32_t device = Function_RoundInt32(Function_Real(args, 0));
    return device >= 0 && device < Gamepad_Count() ? Gamepad_Get(device) : nullptr;
}

// A threshold or dead zone in 0..1 (single precision); NaN and values outside are refused.
bool InUnitRange(const ScriptValue* args, float* value)
{
    *value = Function_Float(args, 1);
    // Both comparisons are false for NaN, so it is refused along with the rest. The ends count as
    // inside: exactly 0 and exactly 1 pass.
    return *value >= 0.0f && *value <= 1.0f;
}

// The common path of the button queries: find the pad, map the script's button number, then let
// read pick what to ask. With no pad, result is left untouched.
template <typename Read> void ReadButton(ScriptValue* result, int32_t argc, const ScriptValue* args, Read read)
{
    if (const CGamepad* pad = PadArg(argc, args, 2, true))
        Function_SetReal(result, read(*pad, XInput_MapButton(Function_RoundInt32(Function_Real(args, 1)))));
}

FUNCTION_BUILTIN(F_GamepadIsSupported)
{
    Function_SetReal(result, XInput_IsLoaded() ? 1 : 0);
}
FUNCTION_BUILTIN(F_GamepadGetDeviceCount)
{
    Function_SetReal(result, Gamepad_Count());
}
FUNCTION_BUILTIN(F_GamepadIsConnected)
{
    // Passing false keeps this query quiet when the controller layer is missing, so a script can
    // probe for pads without causing a report.
    const CGamepad* pad = PadArg(argc, args, 1, false);
    // Unlike the button queries, this one writes a result for a device outside the table too: 0,
    // the same as for a pad that is not connected.
    Function_SetReal(result, pad != nullptr && pad->IsConnected() ? 1 : 0);
}
FUNCTION_BUILTIN(F_GamepadGetDescription)
{
    const CGamepad* pad = PadArg(argc, args, 1, false);
    // A device outside the table gives an empty text, so the script receives a string either way.
    Function_SetText(result, pad != nullptr ? pad->Description() : "");
}
FUNCTION_BUILTIN(F_GamepadGetButtonThreshold)
{
    if (const CGamepad* pad = PadArg(argc, args, 1, false))
        Function_SetReal(result, pad->Threshold());
}
FUNCTION_BUILTIN(F_GamepadSetButtonThreshold)
{
    CGamepad* pad = PadArg(argc, args, 2, false);
    float value = 0;
    // Comes before the range check, so for a device outside the table a bad value goes unreported
    // as well.
    if (pad == nullptr)
        return;
    // A value such as 1.5 is reported and the pad keeps its former threshold.
    if (!InUnitRange(args, &value)) {
        Error_Show("Button threshold is outside the accepted range", false);
        return;
    }
    pad->SetThreshold(value);
}
FUNCTION_BUILTIN(F_GamepadGetAxisDeadzone)
{
    if (const CGamepad* pad = PadArg(argc, args, 1, false))
        Function_SetReal(result, pad->DeadZone());
}
FUNCTION_BUILTIN(F_GamepadSetAxisDeadzone)
{
    CGamepad* pad = PadArg(argc, args, 2, false);
    float value = 0;
    if (pad == nullptr)
        return;
    // Follows the same steps as the button threshold: a refused value is reported and the former
    // dead zone stays.
    if (!InUnitRange(args, &value)) {
        Error_Show("Axis dead zone is outside the accepted range", false);
        return;
    }
    pad->SetDeadZone(value);
}
FUNCTION_BUILTIN(F_GamepadButtonCount)
{
    if (const CGamepad* pad = PadArg(argc, args, 1, false))
        Function_SetReal(result, pad->ButtonCount());
}
FUNCTION_BUILTIN(F_GamepadButtonCheck)
{
    // The state is turned into 1.0 or 0.0 because scripts receive it as a real number.
    ReadButton(result, argc, args, [](const CGamepad& pad, int32_t i) { return pad.ButtonDown(i) ? 1.0 : 0.0; });
}
FUNCTION_BUILTIN(F_GamepadButtonCheckPressed)
{
    ReadButton(result, argc, args, [](const CGamepad& pad, int32_t i) { return pad.ButtonPressed(i) ? 1.0 : 0.0; });
}
FUNCTION_BUILTIN(F_GamepadButtonCheckReleased)
{
    ReadButton(result, argc, args, [](const CGamepad& pad, int32_t i) { return pad.ButtonReleased(i) ? 1.0 : 0.0; });
}
FUNCTION_BUILTIN(F_GamepadButtonValue)
{
    // Gives the button's value as a number instead of a yes or no; the braces permit only a
    // conversion that cannot narrow.
    ReadButton(result, argc, args, [](const CGamepad& pad, int32_t i) { return double{pad.ButtonValue(i)}; });
}
FUNCTION_BUILTIN(F_GamepadAxisCount)
{
    if (const CGamepad* pad = PadArg(argc, args, 1, false))
        Function_SetReal(result, pad->AxisCount());
}
FUNCTION_BUILTIN(F_GamepadAxisValue)
{
    // PadArg has already made sure of two arguments, so args[1] can be read here. The script's
    // axis number is mapped before the pad sees it.
    if (const CGamepad* pad = PadArg(argc, args, 2, true))
        Function_SetReal(result, pad->AxisValue(XInput_MapAxis(Function_RoundInt32(Function_Real(args, 1)))));
}
FUNCTION_BUILTIN(F_GamepadSetVibration)
{
    // Needs all three arguments: the device, then the two values, which are passed on in script
    // order.
    if (CGamepad* pad = PadArg(argc, args, 3, true))
        pad->SetVibration(Function_Float(args, 1), Function_Float(args, 2));
}

// One row of the registration table: the name scripts call, the function that answers and the
// number of arguments.
struct GamepadBuiltin {
    const char* name;
    BuiltinHandler handler;
    int32_t argCount;
};

// For handlers that call PadArg, directly or through ReadButton, the count here equals the
// expected count they pass to it; change both together. The first two rows take no device and skip
// that check.
constexpr GamepadBuiltin kGamepadBuiltins[] = {
    {"gamepad_is_supported", F_GamepadIsSupported, 0},
    {"gamepad_get_device_count", F_GamepadGetDeviceCount, 0},
    {"gamepad_is_connected", F_GamepadIsConnected, 1},
    {"gamepad_get_description", F_GamepadGetDescription, 1},
    {"gamepad_get_button_threshold", F_GamepadGetButtonThreshold, 1},
    {"gamepad_set_button_threshold", F_GamepadSetButtonThreshold, 2},
    {"gamepad_get_axis_deadzone", F_GamepadGetAxisDeadzone, 1},
    {"gamepad_set_axis_deadzone", F_GamepadSetAxisDeadzone, 2},
    {"gamepad_button_count", F_GamepadButtonCount, 1},
    {"gamepad_button_check", F_GamepadButtonCheck, 2},
    {"gamepad_button_check_pressed", F_GamepadButtonCheckPressed, 2},
    {"gamepad_button_check_released", F_GamepadButtonCheckReleased, 2},
    {"gamepad_button_value", F_GamepadButtonValue, 2},
    {"gamepad_axis_count", F_GamepadAxisCount, 1},
    {"gamepad_axis_value", F_GamepadAxisValue, 2},
    {"gamepad_set_vibration", F_GamepadSetVibration, 3},
};

}  // namespace

// The handlers have internal linkage, so scripts reach them only through the rows registered here,
// in table order.
void InitGamepadFunctions()
{
    for (const GamepadBuiltin& builtin : kGamepadBuiltins)
        Code_Function_Add(builtin.name, builtin.handler, builtin.argCount);
}
