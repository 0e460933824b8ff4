// Device queries, sensors, analytics and haptics of other platforms: fixed answers for what this
// platform has no sensor or service for, and the hooks (which do nothing here) for the rest.
#include "Code/Code_Compiled.h"
#include "Code/Code_Error.h"
#include "Function/Zuka_Host.h"
#include "Function/Zuka_Other.h"

namespace {

// The tilt of the device (x, y, z) as a sensor would store it; no sensor here, so it stays 0.
float s_deviceTilt[3] = {0.0f, 0.0f, 0.0f};
// Whether an on-screen keypad is open; never set here.
bool s_keypadOpen = false;

// A fixed real answer after the check that the call passed no argument.
void DeviceNoArguments(ScriptValue* result, int32_t argc, double answer)
{
    Function_SetReal(result, 0);
    if (Function_CheckArguments(argc, nullptr, 0, {}))
        Function_SetReal(result, answer);
}

// The switches: with exactly one real argument the hook gets whether it exceeds 0.5; any other
// call does nothing, without a message.
void DeviceSwitch(ScriptValue* result, int32_t argc, const ScriptValue* args, void (*hook)(bool))
{
    Function_SetReal(result, 0);
    if (argc == 1 && args[0].Kind() == VALUE_REAL)
        hook(args[0].real > 0.5);
}

}  // namespace

FUNCTION_BUILTIN(F_Zuka_GetPlatform)
{
    DeviceNoArguments(result, argc, 0);
}
FUNCTION_BUILTIN(F_Zuka_GetDevice)
{
    DeviceNoArguments(result, argc, Platform_GetDevice());
}
FUNCTION_BUILTIN(F_Zuka_GetCPUDetails)
{
    DeviceNoArguments(result, argc, Platform_GetCpuDetails());
}
// 1 in the natively built game, whose game code is compiled into the program.
FUNCTION_BUILTIN(F_CodeIsCompiled)
{
    DeviceNoArguments(result, argc, Code_GetCompiledProgram() != nullptr ? 1 : 0);
}
FUNCTION_BUILTIN(F_Zuka_GetTiltX)
{
    DeviceNoArguments(result, argc, s_deviceTilt[0]);
}
FUNCTION_BUILTIN(F_Zuka_GetTiltY)
{
    DeviceNoArguments(result, argc, s_deviceTilt[1]);
}
FUNCTION_BUILTIN(F_Zuka_GetTiltZ)
{
    DeviceNoArguments(result, argc, s_deviceTilt[2]);
}
FUNCTION_BUILTIN(F_Zuka_SelectPicture)
{
    DeviceNoArguments(result, argc, -1);
}
FUNCTION_BUILTIN(F_Zuka_GetPictureSprite)
{
    DeviceNoArguments(result, argc, -1);
}

FUNCTION_BUILTIN(F_OsGetInfo)
{
    Function_SetReal(result, Platform_GetOsInfo());
}
FUNCTION_BUILTIN(F_DisplayGetDpiX)
{
    Function_SetReal(result, Platform_GetDpiX());
}
FUNCTION_BUILTIN(F_DisplayGetDpiY)
{
    Function_SetReal(result, Platform_GetDpiY());
}
// The window is taken to have the focus; losing it raises the OS pause instead.
FUNCTION_BUILTIN(F_WindowHasFocus)
{
    Function_SetReal(result, 1);
}
FUNCTION_BUILTIN(F_Zuka_IsKeypadOpen)
{
    Function_SetFlag(result, s_keypadOpen);
}

FUNCTION_BUILTIN(F_OsPowersaveEnable)
{
    DeviceSwitch(result, argc, args, Platform_SetPowerSave);
}
FUNCTION_BUILTIN(F_OsLockOrientation)
{
    DeviceSwitch(result, argc, args, Platform_LockOrientation);
}

// With one string argument the event is logged; any other call does nothing. Answers "".
FUNCTION_BUILTIN(F_AnalyticsEvent)
{
    if (argc == 1 && args[0].Kind() == VALUE_STRING)
        Platform_AnalyticsEvent(Function_TextOf(&args[0]));
    Function_SetText(result, "");
}

// (event name, then name and value pairs): a last name without a value is ignored; a pair that is
// not a string and a real reports the malformed-parameter error and logs nothing. Answers "".
FUNCTION_BUILTIN(F_AnalyticsEventExt)
{
    Function_SetText(result, "");
    if (argc < 1 || args[0].Kind() != VALUE_STRING)
        return;
    const int32_t pairCount = (argc - 1) / 2;
    for (int32_t pair = 0; pair < pairCount; ++pair) {
        const ScriptValue& name = args[1 + pair * 2];
        const ScriptValue& value = args[2 + pair * 2];
        if (name.Kind() != VALUE_STRING || value.Kind() != VALUE_REAL) {
            Error_Show("malformed analytics parameter must be string, number pair", false);
            return;
        }
    }
    if (pairCount == 0)
        Platform_AnalyticsEvent(Function_TextOf(&args[0]));
    else
        Platform_AnalyticsEventExt(Function_TextOf(&args[0]), pairCount, &args[1]);
}

// The effect number is rounded to an integer; one that is not a number reports "Illegal argument
// type".
FUNCTION_BUILTIN(F_ImmersionPlayEffect)
{
    Function_SetReal(result, 0);
    if (argc < 1) {
        Error_Show("Too few arguments to immersion_play()", false);
        return;
    }
    if (!Function_IsNumber(&args[0])) {
        Error_ShowAction("Illegal argument type", false);
        return;
    }
    Platform_ImmersionPlayEffect(Function_RoundInt32(Arg_GetReal(&args[0], 1)));
}

FUNCTION_BUILTIN(F_ImmersionStop)
{
    Function_SetReal(result, 0);
}
