// Mouse queries and changes of the live state.
#include "IO/IO_Main.h"

namespace {

bool ValidDevice(int32_t device)
{
    return device >= 0 && device < IO_MOUSE_DEVICES;
}

bool ValidButton(int32_t button)
{
    return button >= 1 && button <= IO_BUTTONS_PER_DEVICE;
}

// One lookup for the down, pressed and released tables. Both checks run before the array is
// indexed, and the 1-based button becomes a 0-based column: button 3 of device 2 reads
// entries[2][2].
bool Entry(const uint8_t (&entries)[IO_MOUSE_DEVICES][IO_BUTTONS_PER_DEVICE], int32_t button, int32_t device)
{
    return ValidButton(button) && ValidDevice(device) && entries[device][button - 1] != 0;
}

}  // namespace

int32_t IO_GetLastMouseButton(int32_t device)
{
    return ValidDevice(device) ? g_IOLive.lastButton[device] : 0;
}

int32_t IO_GetMouseButton(int32_t device)
{
    return ValidDevice(device) ? g_IOLive.heldButton[device] : 0;
}

void IO_SetLastMouseButton(int32_t button, int32_t device)
{
    // ValidButton would refuse 0, which is allowed here because it stands for no button.
    if (button < 0 || button > IO_BUTTONS_PER_DEVICE || !ValidDevice(device))
        return;
    g_IOLive.lastButton[device] = button;
    // The shadow state holds device 0 alone, and each latch copies it over the live entry. Without
    // this write the value would be lost at the next latch; the latch leaves the other devices'
    // entries as they are.
    if (device == 0)
        g_IOShadow.lastButton = button;
}

void IO_SetMouseButton(int32_t button, int32_t device)
{
    if (button < 0 || button > IO_BUTTONS_PER_DEVICE || !ValidDevice(device))
        return;
    g_IOLive.heldButton[device] = button;
    if (device == 0)
        g_IOShadow.heldButton = button;
}

bool IO_MouseButtonDown(int32_t button, int32_t device)
{
    return Entry(g_IOLive.buttonDown, button, device);
}

bool IO_MouseButtonPressed(int32_t button, int32_t device)
{
    return Entry(g_IOLive.buttonPressed, button, device);
}

bool IO_MouseButtonReleased(int32_t button, int32_t device)
{
    return Entry(g_IOLive.buttonReleased, button, device);
}

bool IO_MouseWheelUp(int32_t device)
{
    return ValidDevice(device) && g_IOLive.wheelUp[device] != 0;
}

bool IO_MouseWheelDown(int32_t device)
{
    return ValidDevice(device) && g_IOLive.wheelDown[device] != 0;
}

void IO_ClearMouseButton(int32_t button, int32_t device)
{
    if (!ValidButton(button) || !ValidDevice(device))
        return;
    g_IOLive.buttonDown[device][button - 1] = 0;
    g_IOLive.buttonPressed[device][button - 1] = 0;
    g_IOLive.buttonReleased[device][button - 1] = 0;
    // The shadow arrays are indexed by the button number itself, with entry 0 unused, while the
    // live ones start at button 1. The left button is therefore shadow entry 1 and live entry 0.
    if (device == 0)
        g_IOShadow.buttonDown[button] = g_IOShadow.buttonPressed[button] = g_IOShadow.buttonReleased[button] = 0;
}

int32_t IO_GetMouseX(int32_t device)
{
    return ValidDevice(device) ? g_IOLive.mouseX[device] : 0;
}

int32_t IO_GetMouseY(int32_t device)
{
    return ValidDevice(device) ? g_IOLive.mouseY[device] : 0;
}
