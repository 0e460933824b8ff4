// The window's focus as the frame loop reads it.
#include "Corvantix/Corvantix_Window.h"

bool Window_HasFocus()
{
    return g_Window.focused != 0;
}
