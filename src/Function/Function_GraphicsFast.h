// Direct entries of the "Graphic.." family for compiled game code: machine integers, floats and
// UTF-8 text pointers instead of script values, no result. Each does what its builtin does.
#pragma once

#include <cstdint>

class CGameInstance;

void Fast_WindowSetCaption(const char* text);

// Colour and draw state.
void Fast_DrawSetColor(int32_t colour);
void Fast_DrawSetAlpha(float alpha);
int32_t Fast_MakeColor(int32_t red, int32_t green, int32_t blue);
void Fast_DrawSetBlendMode(int32_t mode);

// Text: the text is copied before it is drawn, so the caller's text never changes; null draws nothing.
void Fast_DrawSetFont(int32_t font);
void Fast_DrawSetHalign(int32_t align);
void Fast_DrawSetValign(int32_t align);
void Fast_DrawText(float x, float y, const char* text);
void Fast_DrawTextTransformed(float x, float y, const char* text, float xscale, float yscale, float angle);
void Fast_DrawTextColor(float x, float y, const char* text, int32_t c1, int32_t c2, int32_t c3, int32_t c4,
                        float alpha);
void Fast_DrawTextTransformedColor(float x, float y, const char* text, float xscale, float yscale, float angle,
                                   int32_t c1, int32_t c2, int32_t c3, int32_t c4, float alpha);
void Fast_DrawTextExtColor(float x, float y, const char* text, int32_t sep, int32_t width, int32_t c1, int32_t c2,
                           int32_t c3, int32_t c4, float alpha);
void Fast_DrawTextExtTransformedColor(float x, float y, const char* text, int32_t sep, int32_t width, float xscale,
                                      float yscale, float angle, int32_t c1, int32_t c2, int32_t c3, int32_t c4,
                                      float alpha);

// Sprites: a negative subimage takes the instance's image index truncated toward zero; a sprite
// index that names no sprite draws nothing.
void Fast_DrawSelf(CGameInstance* instance);
void Fast_DrawSpriteExt(CGameInstance* instance, int32_t sprite, int32_t subimage, float x, float y, float xscale,
                        float yscale, float angle, int32_t colour, float alpha);
