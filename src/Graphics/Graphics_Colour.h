// The drawing layer's current draw colour and alpha, and the colour-word helpers. Scripts pass
// BGR words 0x00BBGGRR with the alpha apart; vertices take ARGB words 0xAARRGGBB.
#pragma once

#include <cstdint>

// ARGB of a BGR word (top byte ignored) and an alpha byte.
uint32_t ColourAlphaToARGB(uint32_t bgr, uint32_t alphaByte);
// a limited to 0..1 (NaN as 0), times 255, truncated.
uint32_t AlphaToByte(double alpha);
// Per channel c1 * (1 - f) + c2 * f rounded to nearest (halves to even); alpha 0.
uint32_t ColourMerge(uint32_t colour1, uint32_t colour2, double amount);

void GR_SetColour(uint32_t bgr);
// BGR in the low 24 bits, the alpha byte above.
uint32_t GR_GetColour();
void GR_SetAlpha(double alpha);
double GR_GetAlpha();
// The draw colour as ARGB and the alpha byte.
uint32_t GR_GetDrawColourARGB();
uint32_t GR_GetDrawAlphaByte();
// Clears colour, depth and stencil; the cleared alpha is 0, or the given alpha.
void GR_DrawClearAlpha(uint32_t bgr, double alpha);
