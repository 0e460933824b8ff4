// Text of the draw builtins: the text state (current font, alignments), the layout of UTF-8 text
// into lines ("#" and line breaks, wrapping to a width), measuring, and drawing with the draw
// colour or four corner colours, optionally scaled and rotated.
#pragma once

#include <cstdint>
#include <vector>

class CFontCX;

// A wrap width that means no wrapping (as does any negative width).
constexpr int32_t kTextNoWrap = 10000000;

// Lines of a laid-out text: each points into the owned buffer of 16-bit characters and ends at a 0.
struct TextLayout {
    std::vector<char16_t> buffer;
    std::vector<const char16_t*> lines;
};

// An existing font id becomes current; any other id sets -1 (the default font).
void GR_Text_SetFont(int32_t id);
int32_t GR_Text_GetFont();
// The font of the next text operation: the current font while it exists, else the default font.
CFontCX* GR_Text_SelectFont();
// 1 and 2 are kept, anything else is 0.
void GR_Text_SetHAlign(int32_t value);
void GR_Text_SetVAlign(int32_t value);
int32_t GR_Text_GetHAlign();
int32_t GR_Text_GetVAlign();

// Lines of the text in the selected font ("#" converted on a copy; the text is not changed).
void GR_Text_Layout(const char* text, int32_t width, TextLayout* layout);
// The widest line; 0 for no lines. -1 for no wrapping.
int32_t GR_Text_Width(const char* text, int32_t width);
// 0 for no lines, else line height + separation x (lines - 1); a negative separation is the line height.
int32_t GR_Text_Height(const char* text, int32_t separation, int32_t width);

void GR_Text_Draw(float x, float y, const char* text, int32_t separation, int32_t width);
void GR_Text_DrawTransformed(float x, float y, const char* text, int32_t separation, int32_t width, float xscale,
                             float yscale, float angle);
// Colours of the top-left, top-right, bottom-right and bottom-left corner of each line.
void GR_Text_DrawColour(float x, float y, const char* text, int32_t separation, int32_t width, uint32_t colour1,
                        uint32_t colour2, uint32_t colour3, uint32_t colour4, double alpha);
void GR_Text_DrawTransformedColour(float x, float y, const char* text, int32_t separation, int32_t width, float xscale,
                                   float yscale, float angle, uint32_t colour1, uint32_t colour2, uint32_t colour3,
                                   uint32_t colour4, double alpha);
