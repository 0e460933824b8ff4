// The GUI size and the mapping of device positions from window to GUI coordinates.
#include <cmath>

#include "Code/Code_Error.h"
#include "Function/Zuka_Functions.h"
#include "IO/IO_Main.h"
#include "Room/Room_Draw.h"
#include "Graphics/Graphics_Interface.h"

namespace {

// The GUI transform follows a change at once while the GUI layer is being drawn.
void ApplyGuiSettings()
{
    // Outside that pass nothing is applied here; the new values just stay in g_RoomDraw.
    if (Room_IsDrawingGui())
        Display_SetGuiTransform();
}

// A device position in window coordinates scaled by GUI size / drawing size, floored; 0 for a
// device outside 0..9 or a bad argument.
double MapToGui(int32_t argc, const ScriptValue* args, bool horizontal)
{
    if (argc != 1 || args[0].Kind() != VALUE_REAL) {
        Error_Show(horizontal ? "Too few arguments to device_mouse_x_to_gui()"
                              : "Too few arguments to device_mouse_y_to_gui()",
                   false);
        return 0;
    }
    const int32_t device = Function_TruncInt32(args[0].real);
    if (device < 0 || device >= IO_MOUSE_DEVICES)
        return 0;
    const int32_t drawing = horizontal ? GR_WindowWidth : GR_WindowHeight;
    const int32_t gui = horizontal ? g_RoomDraw.guiWidth : g_RoomDraw.guiHeight;
    // Keeps the division below from meeting a zero window size.
    if (drawing <= 0)
        return 0;
    // A negative GUI size means none is set, so the ratio becomes 1 and the position stays in
    // window units. A size of 0 counts as set and maps every position to 0.
    const float g = static_cast<float>(gui >= 0 ? gui : drawing);
    const float position = static_cast<float>(horizontal ? IO_GetMouseX(device) : IO_GetMouseY(device));
    // With a GUI width of 320 in a 640 window, position 101 gives 0.5 * 101 = 50.5, so 50. Floor
    // rounds downwards below zero too: -101 gives -51.
    return std::floor(g / static_cast<float>(drawing) * position);
}

// The window position without the GUI ratio; a device out of range gives 0, which looks the same
// as a real position of 0.
double RawPosition(const ScriptValue* args, bool horizontal)
{
    const int32_t device = Function_TruncInt32(Function_Real(args, 0));
    if (device < 0 || device >= IO_MOUSE_DEVICES)
        return 0;
    return horizontal ? IO_GetMouseX(device) : IO_GetMouseY(device);
}

}  // namespace

FUNCTION_BUILTIN(F_DisplaySetGuiSize)
{
    Function_SetReal(result, 0);
    g_RoomDraw.guiWidth = Function_TruncInt32(Function_Real(args, 0));
    g_RoomDraw.guiHeight = Function_TruncInt32(Function_Real(args, 1));
    // Maximise, offsets and scales are all put back, so nothing from an earlier
    // display_set_gui_maximise outlives an explicit size.
    g_RoomDraw.guiMaximise = 0;
    g_RoomDraw.guiOffsetX = RoomDrawSettings::kNotGiven;
    g_RoomDraw.guiOffsetY = RoomDrawSettings::kNotGiven;
    g_RoomDraw.guiScaleX = 1;
    g_RoomDraw.guiScaleY = 1;
    ApplyGuiSettings();
}

// display_set_gui_maximise([xscale, yscale, xoffset, yoffset]).
FUNCTION_BUILTIN(F_DisplaySetGuiMaximise)
{
    Function_SetReal(result, 0);
    // Checked before any setting is written, so a refused call leaves the old ones whole, and the
    // loop below cannot run past its four fields.
    if (argc > 4) {
        Error_ShowAction("Illegal argument count", false);
        return;
    }
    // A size of -1 makes the size getters and MapToGui fall back to the window's.
    g_RoomDraw.guiWidth = -1;
    g_RoomDraw.guiHeight = -1;
    g_RoomDraw.guiOffsetX = RoomDrawSettings::kNotGiven;
    g_RoomDraw.guiOffsetY = RoomDrawSettings::kNotGiven;
    g_RoomDraw.guiMaximise = 1;
    g_RoomDraw.guiScaleX = 1;
    g_RoomDraw.guiScaleY = 1;
    // The order here is the script's argument order. Defaults are stored first because arguments
    // may stop early: a single 2 sets the x scale to 2 and leaves the y scale at 1.
    float* fields[] = {&g_RoomDraw.guiScaleX, &g_RoomDraw.guiScaleY, &g_RoomDraw.guiOffsetX, &g_RoomDraw.guiOffsetY};
    for (int32_t i = 0; i < argc; ++i)
        *fields[i] = Function_Float(args, i);
    ApplyGuiSettings();
}

FUNCTION_BUILTIN(F_DisplayGetGuiWidth)
{
    Function_SetReal(result, g_RoomDraw.guiWidth >= 0 ? g_RoomDraw.guiWidth : GR_WindowWidth);
}
FUNCTION_BUILTIN(F_DisplayGetGuiHeight)
{
    Function_SetReal(result, g_RoomDraw.guiHeight >= 0 ? g_RoomDraw.guiHeight : GR_WindowHeight);
}
FUNCTION_BUILTIN(F_DeviceMouseXToGui)
{
    Function_SetReal(result, MapToGui(argc, args, true));
}
FUNCTION_BUILTIN(F_DeviceMouseYToGui)
{
    Function_SetReal(result, MapToGui(argc, args, false));
}
FUNCTION_BUILTIN(F_Zuka_MouseXRaw)
{
    Function_SetReal(result, RawPosition(args, true));
}
FUNCTION_BUILTIN(F_Zuka_MouseYRaw)
{
    Function_SetReal(result, RawPosition(args, false));
}
