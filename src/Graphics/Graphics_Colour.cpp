// Draw colour and alpha, and the clears of the draw builtins.
#include "Graphics/Graphics_Colour.h"

#include "Graphics_API/Graphics_Device.h"
#include "Support/Support_ColourWords.h"
#include "Support/Support_Colour.h"

namespace {

// Keeps the draw colour and alpha as two words that change together: setting the colour packs in
// the stored alpha, and setting the alpha rewrites the top byte of the stored colour. The setter
// converts from BGR and the getter swaps a copy back, so the stored word stays ARGB.
uint32_t s_drawColour = 0xFF000000;  // ARGB, opaque black
uint32_t s_drawAlpha = 255;

}  // namespace

uint32_t ColourAlphaToARGB(uint32_t bgr, uint32_t alphaByte)
{
    // Alpha 0.0 leaves the top byte empty for alphaByte: BGR 0x000000FF with 128 gives 0x80FF0000.
    return (alphaByte & 0xFF) << 24 | ColourToARGB(bgr, 0.0);
}

// The alpha rule of ColourToARGB, alone.
uint32_t AlphaToByte(double alpha)
{
    return ColourToARGB(0, alpha) >> 24;
}

uint32_t ColourMerge(uint32_t colour1, uint32_t colour2, double amount)
{
    return Colour_Merge(colour1 & 0x00FFFFFF, colour2 & 0x00FFFFFF, amount) & 0x00FFFFFF;
}

void GR_SetColour(uint32_t bgr)
{
    s_drawColour = ColourAlphaToARGB(bgr, s_drawAlpha);
}

uint32_t GR_GetColour()
{
    uint32_t colour = s_drawColour;
    SwapRedBlue(&colour, 1, 1);
    return colour;
}

void GR_SetAlpha(double alpha)
{
    s_drawAlpha = AlphaToByte(alpha);
    s_drawColour = (s_drawColour & 0x00FFFFFF) | s_drawAlpha << 24;
}

double GR_GetAlpha()
{
    // The stored byte was truncated, so an alpha set to 0.5 is kept as 127 and reads back as about
    // 0.498.
    return static_cast<double>(s_drawAlpha) / 255.0;
}

uint32_t GR_GetDrawColourARGB()
{
    return s_drawColour;
}

uint32_t GR_GetDrawAlphaByte()
{
    return s_drawAlpha;
}

void GR_DrawClear(uint32_t bgr)
{
    Graphics::Clear(bgr & 0x00FFFFFF, 7u);
}

void GR_DrawClearAlpha(uint32_t bgr, double alpha)
{
    Graphics::Clear((bgr & 0x00FFFFFF) | AlphaToByte(alpha) << 24, 7u);
}
