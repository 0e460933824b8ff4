// Colour conversions between the engine's blue-green-red colour words and device pixel order.
#pragma once

#include <cstdint>

// ARGB vertex colour of a blue-green-red colour word (its top byte ignored) and an alpha in 0..1:
// alpha byte = alpha * 255 truncated and limited to 0..255 (NaN gives 0).
uint32_t ColourToARGB(uint32_t colour, double alpha);
// Swaps bytes 0 and 2 of every 4-byte pixel in place; nothing for nullptr or a size <= 0.
void SwapRedBlue(void* pixels, int32_t width, int32_t height);
