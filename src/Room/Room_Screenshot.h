// Screenshots (screen_save, the screenshot steps): the pixels of what the window shows, opaque as
// the window shows them. Main thread only.
#pragma once

#include <cstdint>

// A rectangle of what is on the screen, from (x, y) (taken as 0 when negative), *width x *height
// cut to (fullWidth, fullHeight) and to its source, the size left written back. The source is the
// current target (the application surface in the room's draw events, a surface the game set as
// target, else the screen), but in the Post-Draw events of a frame whose application surface is yet
// to be drawn into the window that surface: the room as drawn this frame, which will cover the
// screen. The pixels are opaque (alpha 255), but for those of a surface the game set as target,
// which keep their alpha. A new block of 32-bit pixels (0xAARRGGBB) freed by the caller with
// MemoryManager::Free, or nullptr when nothing is left.
uint32_t* Room_GrabScreenshot(int32_t fullWidth, int32_t fullHeight, int32_t x, int32_t y, int32_t* width,
                              int32_t* height);
