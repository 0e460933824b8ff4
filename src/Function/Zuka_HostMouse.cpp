// The device mouse builtins: the buttons of one of the ten mice and its room position through
// the view under it.
#include "Function/Zuka_Host.h"

#include "Function/Function_Interaction.h"
#include "Graphics/Graphics_Interface.h"
#include "IO/IO_Main.h"

namespace {

// (device, button) rounded; 0 for a device outside 0..9.
void DeviceButton(ScriptValue* result, int32_t argc, ScriptValue* args, bool (*rule)(int32_t, int32_t))
{
    if (!Function_ArgCountIs(argc, 2))
        return;
    const int32_t device = Function_RoundInt32(Function_Real(args, 0));
    const int32_t button = Function_RoundInt32(Function_Real(args, 1));
    Function_SetFlag(result, device >= 0 && device < IO_MOUSE_DEVICES && rule(button, device));
}

void DevicePosition(ScriptValue* result, int32_t argc, ScriptValue* args, int32_t (*position)(int32_t))
{
    if (Function_ArgCountIs(argc, 1))
        Function_SetReal(result, position(Function_RoundInt32(Function_Real(args, 0))));
}

}  // namespace

FUNCTION_BUILTIN(F_Zuka_MouseCheckButton)
{
    DeviceButton(result, argc, args, Input_MouseCheckButton);
}

FUNCTION_BUILTIN(F_Zuka_MouseCheckButtonPressed)
{
    DeviceButton(result, argc, args, Input_MouseCheckButtonPressed);
}

FUNCTION_BUILTIN(F_Zuka_MouseCheckButtonReleased)
{
    DeviceButton(result, argc, args, Input_MouseCheckButtonReleased);
}

FUNCTION_BUILTIN(F_Zuka_MouseX)
{
    DevicePosition(result, argc, args, GR_Window_ViewsMouseGetX);
}

FUNCTION_BUILTIN(F_Zuka_MouseY)
{
    DevicePosition(result, argc, args, GR_Window_ViewsMouseGetY);
}
