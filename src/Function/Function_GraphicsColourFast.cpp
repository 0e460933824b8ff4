// Direct entries of the draw colour and state builtins for compiled game code.
#include "Function/Function_GraphicsFast.h"

#include "Graphics/Graphics_Colour.h"
#include "Graphics/Graphics_RenderStates.h"

void Fast_DrawSetColor(int32_t colour)
{
    GR_SetColour(static_cast<uint32_t>(colour));
}

void Fast_DrawSetAlpha(float alpha)
{
    GR_SetAlpha(alpha);
}

// Components are not masked: one beyond a byte spills into its neighbour. The sum is taken in 64
// bits and wrapped to 32, so (0, 0, -1) gives -65536 without signed overflow.
int32_t Fast_MakeColor(int32_t red, int32_t green, int32_t blue)
{
    const int64_t packed = (static_cast<int64_t>(blue) * 256 + green) * 256 + red;
    return static_cast<int32_t>(static_cast<uint32_t>(packed));
}

void Fast_DrawSetBlendMode(int32_t mode)
{
    GR_SetBlendMode(mode);
}
