// The bodies of the "Graphic.." builtins that compiled game code calls directly: machine integers,
// floats and UTF-8 text pointers instead of script values, no result. Each builtin's handler reads
// its arguments and calls the function of the same name here, so both do the same.
#pragma once

#include <cstdint>

class CGameInstance;

// window_set_caption: a null text sets the empty caption.
void Graphic_WindowSetCaption(const char* text);

// Colour and draw state. make_color's components are not masked: one beyond a byte spills into its
// neighbour, and the sum wraps to 32 bits.
void Graphic_DrawSetColour(int32_t colour);
void Graphic_DrawSetAlpha(float alpha);
int32_t Graphic_MakeColour(int32_t red, int32_t green, int32_t blue);
void Graphic_DrawSetBlendMode(int32_t mode);

// Text: the drawing layer converts "#" on a copy of its own, so the caller's text never changes; a
// null text lays out no lines and draws nothing.
void Graphic_DrawSetFont(int32_t font);
void Graphic_DrawSetHalign(int32_t align);
void Graphic_DrawSetValign(int32_t align);
void Graphic_DrawText(float x, float y, const char* text);
void Graphic_DrawTextTransformed(float x, float y, const char* text, float xscale, float yscale, float angle);
void Graphic_DrawTextColour(float x, float y, const char* text, int32_t c1, int32_t c2, int32_t c3, int32_t c4,
                            float alpha);
void Graphic_DrawTextTransformedColour(float x, float y, const char* text, float xscale, float yscale, float angle,
                                       int32_t c1, int32_t c2, int32_t c3, int32_t c4, float alpha);
void Graphic_DrawTextExtColour(float x, float y, const char* text, int32_t sep, int32_t width, int32_t c1, int32_t c2,
                               int32_t c3, int32_t c4, float alpha);
void Graphic_DrawTextExtTransformedColour(float x, float y, const char* text, int32_t sep, int32_t width, float xscale,
                                          float yscale, float angle, int32_t c1, int32_t c2, int32_t c3, int32_t c4,
                                          float alpha);

// draw_sprite_ext: the frame is floored; a negative one takes the instance's image index, floored.
// A sprite index that names no sprite draws nothing and reports "Trying to draw non-existing
// sprite.".
void Graphic_DrawSpriteExt(CGameInstance* instance, int32_t sprite, float subimage, float x, float y, float xscale,
                           float yscale, float angle, int32_t colour, float alpha);
