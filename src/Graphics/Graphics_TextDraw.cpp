// Placing the lines of a text block by the alignments and drawing them, plain or turned and
// scaled, with the draw colour or four corner colours.
#include "Graphics/Graphics_Text.h"

#include "Font/Font_Class.h"
#include "Graphics/Graphics_Colour.h"
#include "Support/Support_Angle.h"

#include <cmath>

namespace {

// How a block is drawn: the draw colour, or four corner colours with their alpha.
struct TextPaint {
    // Without blend only the first colour is used.
    uint32_t colours[4];
    double alpha;
    // Chooses the font call: true for the four-colour functions, even when all four colours are
    // equal.
    bool blend;
};

TextPaint DrawColourPaint()
{
    // The top byte is cleared because alpha travels separately in the paint.
    const uint32_t colour = GR_GetColour() & 0x00FFFFFF;
    return TextPaint{{colour, colour, colour, colour}, GR_GetAlpha(), false};
}

// Line step: the separation, or the font's line height when it is negative.
int32_t LineStep(CFontCX* font, int32_t separation)
{
    return separation < 0 ? font->GetMaxGlyphHeight() : separation;
}

// Draws upright lines. The vertical alignment shifts the whole block once, while the horizontal
// alignment shifts each line by its own width.
void DrawBlock(float x, float y, const char* text, int32_t separation, int32_t width, const TextPaint& paint)
{
    TextLayout layout;
    GR_Text_Layout(text, width, &layout);
    if (layout.lines.empty())
        return;
    CFontCX* font = GR_Text_SelectFont();
    // 64-bit steps: a script's separation can be any int.
    const int64_t h = LineStep(font, separation);
    const int64_t k = static_cast<int64_t>(layout.lines.size());
    // With 3 lines and a step of 20, middle alignment moves the block up 30 and bottom alignment
    // moves it up 60.
    if (GR_Text_GetVAlign() == 1)
        y -= static_cast<float>((h * k) / 2);
    else if (GR_Text_GetVAlign() == 2)
        y -= static_cast<float>(h * k);
    for (int64_t i = 0; i < k; ++i) {
        const char16_t* line = layout.lines[static_cast<size_t>(i)];
        // An empty line draws nothing but still takes up its step, because lineY is computed from
        // the line's index.
        if (*line == 0)
            continue;
        float lineX = x;
        // Whole-pixel halving: a width of 101 shifts the line left by 50, whereas the transformed
        // version shifts by 50.5.
        if (GR_Text_GetHAlign() == 1)
            lineX = x + static_cast<float>(font->StringWidth(line) / -2);
        else if (GR_Text_GetHAlign() == 2)
            lineX = x - static_cast<float>(font->StringWidth(line));
        const float lineY = y + static_cast<float>(i * h);
        if (paint.blend)
            font->DrawStringColour(lineX, lineY, line, paint.colours, paint.alpha);
        else
            font->DrawString(lineX, lineY, line, paint.colours[0], paint.alpha);
    }
}

// Does the same placement along turned axes: xscale stretches the shift along a line and yscale
// the step between lines. The font draws each line turned by the same angle, so only the starting
// points are worked out here.
void DrawBlockTransformed(float x, float y, const char* text, int32_t separation, int32_t width, float xscale,
                          float yscale, float angle, const TextPaint& paint)
{
    TextLayout layout;
    GR_Text_Layout(text, width, &layout);
    if (layout.lines.empty())
        return;
    CFontCX* font = GR_Text_SelectFont();
    const float h = static_cast<float>(LineStep(font, separation));
    const float k = static_cast<float>(layout.lines.size());
    const float theta = angle * kPi / 180.0f;
    const float s = std::sin(theta);
    const float c = std::cos(theta);
    // The step to the next line, at right angles to the text. At angle 0 with a step of 20 and
    // yscale 1 it is (0, 20), straight down; at angle 90 it is (20, 0), to the right, while the
    // text runs upwards.
    const float stepX = s * yscale * h;
    const float stepY = c * yscale * h;
    // The block moves back along the step direction, by half its height for middle and all of it
    // for bottom, so the alignment turns with the text.
    if (GR_Text_GetVAlign() == 1) {
        x -= k * stepX * 0.5f;
        y -= k * stepY * 0.5f;
    } else if (GR_Text_GetVAlign() == 2) {
        x -= k * stepX;
        y -= k * stepY;
    }
    for (const char16_t* line : layout.lines) {
        if (*line != 0) {
            // The shift along the line's own direction, zero or negative.
            float a = 0.0f;
            if (GR_Text_GetHAlign() == 1)
                a = -(static_cast<float>(font->StringWidth(line)) * xscale * 0.5f);
            else if (GR_Text_GetHAlign() == 2)
                a = -(static_cast<float>(font->StringWidth(line)) * xscale);
            const float lineX = x + a * c;
            // Screen y grows downwards, hence the minus. For right-aligned text 100 wide at angle
            // 90, a is -100 and the line starts at y + 100, then runs up to end at y.
            const float lineY = y - a * s;
            if (paint.blend)
                font->DrawStringTransformedColour(lineX, lineY, line, xscale, yscale, angle, paint.colours,
                                                  paint.alpha);
            else
                font->DrawStringTransformed(lineX, lineY, line, xscale, yscale, angle, paint.colours[0], paint.alpha);
        }
        // Outside the test for empty lines, so that a blank line still leaves its gap.
        x += stepX;
        y += stepY;
    }
}

}  // namespace

void GR_Text_Draw(float x, float y, const char* text, int32_t separation, int32_t width)
{
    // The draw colour and alpha are read once per call and apply to the whole block.
    DrawBlock(x, y, text, separation, width, DrawColourPaint());
}

void GR_Text_DrawTransformed(float x, float y, const char* text, int32_t separation, int32_t width, float xscale,
                             float yscale, float angle)
{
    DrawBlockTransformed(x, y, text, separation, width, xscale, yscale, angle, DrawColourPaint());
}

void GR_Text_DrawColour(float x, float y, const char* text, int32_t separation, int32_t width, uint32_t colour1,
                        uint32_t colour2, uint32_t colour3, uint32_t colour4, double alpha)
{
    DrawBlock(x, y, text, separation, width, TextPaint{{colour1, colour2, colour3, colour4}, alpha, true});
}

void GR_Text_DrawTransformedColour(float x, float y, const char* text, int32_t separation, int32_t width, float xscale,
                                   float yscale, float angle, uint32_t colour1, uint32_t colour2, uint32_t colour3,
                                   uint32_t colour4, double alpha)
{
    DrawBlockTransformed(x, y, text, separation, width, xscale, yscale, angle,
                         TextPaint{{colour1, colour2, colour3, colour4}, alpha, true});
}
