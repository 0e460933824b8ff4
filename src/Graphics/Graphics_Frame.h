// Frame calls of the drawing layer beyond those of Graphics/Graphics_Interface.h.
#pragma once

#include "Graphics/Graphics_Interface.h"

#include <cstdint>

// Begins and ends a scene and presents it at once.
bool GR_RefreshScreen();
// The screen size (the drawing area).
void GR_GetBackBufferSize(int32_t* width, int32_t* height);
// The screen pixel at (x, y) as 0xAABBGGRR; negative coordinates read row or column 0; 0 when
// nothing can be read (right of or below the screen).
uint32_t GR_GetPixel(int32_t x, int32_t y);
