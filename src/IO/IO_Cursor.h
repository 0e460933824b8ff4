// The mouse cursor's position in screen coordinates, from the window system.
#pragma once

#include <cstdint>

// Both 0 when the window system is not running.
void IO_ReadCursorPoint(int32_t* x, int32_t* y);
