// Direct entries of the text builtins for compiled game code. The text goes to the drawing layer as
// it is: the layer converts "#" on a copy of its own, so the caller's text never changes, and a null
// text lays out no lines and draws nothing.
#include "Function/Function_GraphicsFast.h"

#include "Graphics/Graphics_Text.h"

void Fast_DrawSetFont(int32_t font)
{
    GR_Text_SetFont(font);
}

void Fast_DrawSetHalign(int32_t align)
{
    GR_Text_SetHAlign(align);
}

void Fast_DrawSetValign(int32_t align)
{
    GR_Text_SetVAlign(align);
}

void Fast_DrawText(float x, float y, const char* text)
{
    GR_Text_Draw(x, y, text, -1, -1);
}

void Fast_DrawTextTransformed(float x, float y, const char* text, float xscale, float yscale, float angle)
{
    GR_Text_DrawTransformed(x, y, text, -1, -1, xscale, yscale, angle);
}

void Fast_DrawTextColor(float x, float y, const char* text, int32_t c1, int32_t c2, int32_t c3, int32_t c4, float alpha)
{
    GR_Text_DrawColour(x, y, text, -1, -1, static_cast<uint32_t>(c1), static_cast<uint32_t>(c2),
                       static_cast<uint32_t>(c3), static_cast<uint32_t>(c4), alpha);
}

void Fast_DrawTextTransformedColor(float x, float y, const char* text, float xscale, float yscale, float angle,
                                   int32_t c1, int32_t c2, int32_t c3, int32_t c4, float alpha)
{
    GR_Text_DrawTransformedColour(x, y, text, -1, -1, xscale, yscale, angle, static_cast<uint32_t>(c1),
                                  static_cast<uint32_t>(c2), static_cast<uint32_t>(c3), static_cast<uint32_t>(c4),
                                  alpha);
}

void Fast_DrawTextExtColor(float x, float y, const char* text, int32_t sep, int32_t width, int32_t c1, int32_t c2,
                           int32_t c3, int32_t c4, float alpha)
{
    GR_Text_DrawColour(x, y, text, sep, width, static_cast<uint32_t>(c1), static_cast<uint32_t>(c2),
                       static_cast<uint32_t>(c3), static_cast<uint32_t>(c4), alpha);
}

void Fast_DrawTextExtTransformedColor(float x, float y, const char* text, int32_t sep, int32_t width, float xscale,
                                      float yscale, float angle, int32_t c1, int32_t c2, int32_t c3, int32_t c4,
                                      float alpha)
{
    GR_Text_DrawTransformedColour(x, y, text, sep, width, xscale, yscale, angle, static_cast<uint32_t>(c1),
                                  static_cast<uint32_t>(c2), static_cast<uint32_t>(c3), static_cast<uint32_t>(c4),
                                  alpha);
}
