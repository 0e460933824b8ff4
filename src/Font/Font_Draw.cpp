// Drawing one line of 16-bit text in a font: a textured quad per glyph, axis-aligned or rotated,
// with one colour or with the four corner colours blended along the line.
#include "Font/Font_Class.h"

#include "Graphics/Graphics_Colour.h"
#include "Graphics/Graphics_TextureQuad.h"
#include "Graphics/Graphics_Interface.h"
#include "Support/Support_Angle.h"

#include <cmath>

namespace {

struct Point {
    float x;
    float y;
};

// Fraction of the line's width at pen distance u; a line of no width blends nothing.
double Fraction(int32_t u, int32_t total)
{
    // The cast avoids integer division: 30 of 120 gives 0.25, not 0.
    return total != 0 ? static_cast<double>(u) / total : 0.0;
}

// A sprite font's line: each glyph other than the space draws its frame (the glyph's width field)
// at the pen; `d` is the pen's step per pixel of advance.
void DrawSpriteLine(CFontCX& font, CSprite& sprite, Point pen, Point d, const char16_t* text, float xscale,
                    float yscale, float angle, const uint32_t colours[4], bool blend, double alpha)
{
    // The width is needed only as the divisor of the blend fractions, so a plain line skips the
    // extra pass over the text.
    const int32_t total = blend ? font.StringWidth(text) : 0;
    const auto a = static_cast<float>(alpha);
    int32_t u = 0;
    for (; *text != 0; ++text) {
        const FontGlyph* glyph = font.FindGlyph(*text);
        if (glyph == nullptr)
            continue;
        if (glyph->character != ' ') {
            // The offset follows the direction of the line, so on a turned line it moves the glyph
            // in both axes.
            const float ox = pen.x + glyph->offset * d.x;
            const float oy = pen.y + glyph->offset * d.y;
            if (blend) {
                // Shifts of 10 and 30 make a total of 40: the first glyph spans 0 to 0.25 and the
                // second 0.25 to 1, so the colours meet without a step.
                const double from = Fraction(u, total);
                const double to = Fraction(u + glyph->shift, total);
                sprite.DrawGeneral(glyph->width, 0, 0, static_cast<float>(sprite.width),
                                   static_cast<float>(sprite.height), ox, oy, xscale, yscale, angle,
                                   ColourMerge(colours[0], colours[1], from), ColourMerge(colours[0], colours[1], to),
                                   ColourMerge(colours[3], colours[2], to), ColourMerge(colours[3], colours[2], from),
                                   a);
            } else {
                sprite.DrawExt(glyph->width, ox, oy, xscale, yscale, angle, colours[0], a);
            }
        }
        // The space draws nothing but still moves the pen and counts towards the blend.
        pen.x += glyph->shift * d.x;
        pen.y += glyph->shift * d.y;
        u += glyph->shift;
    }
}

}  // namespace

// Builds two step vectors, one along the line and one down the glyph, and places everything with
// them. Sprite fonts go to DrawSpriteLine; other fonts emit one textured quad per glyph.
void CFontCX::DrawLine(float x, float y, const char16_t* text, float xscale, float yscale, float angle, bool rotate,
                       const uint32_t colours[4], bool blend, double alpha)
{
    if (text == nullptr)
        return;
    const float theta = angle * kDegreesToRadians;
    const float c = rotate ? std::cos(theta) : 1.0f;
    const float s = rotate ? std::sin(theta) : 0.0f;
    // Y grows downwards, hence the minus: a positive angle turns the line counterclockwise. At 90
    // degrees and scale 1, d is (0, -1), so the line runs up, and e is (1, 0), so the glyph's down
    // points right.
    const Point d{c * xscale, -s * xscale};  // along the line, per pixel
    const Point e{s * yscale, c * yscale};   // down the glyph, per pixel

    // Tested first because a sprite font's glyph width is a frame number, which the quad code
    // below would take for pixels.
    if (m_sprite >= 0) {
        // A sprite font whose sprite is gone draws nothing.
        if (CSprite* sprite = Sprite_Get(m_sprite))
            DrawSpriteLine(*this, *sprite, Point{x, y}, d, text, xscale, yscale, rotate ? angle : 0.0f, colours, blend,
                           alpha);
        return;
    }
    D3DTexture* texture = GetDeviceTexture();
    if (texture == nullptr)
        return;
    const uint32_t alphaByte = AlphaToByte(alpha);
    const float inset = m_inset;
    // Page fonts take the page slot's scale; the glyph cache's texture is used whole.
    const TexturePageEntry page = GR_Texture_ReadEntry(m_pageEntry);
    const TextureSlot* slot = m_pageEntry != nullptr ? GR_Texture_GetSlot(page.texture) : nullptr;
    // Texture coordinates are texel positions times these factors: in a cache texture 256 wide,
    // texel 64 lies at 64 / 256 = 0.25.
    const float texelU = slot != nullptr ? slot->texelU : 1.0f / static_cast<float>(texture->Width());
    const float texelV = slot != nullptr ? slot->texelV : 1.0f / static_cast<float>(texture->Height());
    const float pageX = page.placement[0];
    const float pageY = page.placement[1];
    // Page fonts widen the sampled rectangle along with the quad; glyphs from the cache are
    // sampled at their exact cell rectangle.
    const float uvInset = m_pageEntry != nullptr ? inset : 0.0f;

    const int32_t total = blend ? StringWidth(text) : 0;
    uint32_t argb[4];
    // Without blending these colours serve the whole line; with blending each glyph overwrites
    // them.
    for (int32_t k = 0; k < 4; ++k)
        argb[k] = ColourAlphaToARGB(colours[blend ? k : 0], alphaByte);

    Point pen{x, y};
    int32_t u = 0;
    for (; *text != 0; ++text) {
        // Looking the glyph up may render it into the cache, so it comes before the vertices.
        const FontGlyph* glyph = FindGlyph(*text);
        // A character without a glyph neither draws nor advances. StringWidth skips it too, so u
        // ends exactly at total.
        if (glyph == nullptr)
            continue;
        const float w = glyph->width;
        const float h = glyph->height;
        const Point o{pen.x + glyph->offset * d.x, pen.y + glyph->offset * d.y};
        Point corner[4];  // top left, top right, bottom right, bottom left
        // Corners are w steps of d and h steps of e away from o. With w 10, h 20, scale 1, 90
        // degrees and o at (100, 100), they are (100, 100), (100, 90), (120, 90) and (120, 100)
        // before the inset.
        if (rotate) {
            corner[0] = {o.x - inset, o.y - inset};
            corner[1] = {o.x + w * d.x - inset, o.y + w * d.y - inset};
            corner[2] = {o.x + w * d.x + h * e.x + inset, o.y + w * d.y + h * e.y + inset};
            corner[3] = {o.x + h * e.x + inset, o.y + h * e.y + inset};
        } else {
            // With o.x 100, w 10, xscale 2 and inset 0.5 the quad runs from 99.5 to 120.5. The
            // inset is not scaled.
            const float left = o.x - inset;
            const float right = o.x + inset + w * xscale;
            const float top = y - inset;
            const float bottom = y + inset + h * yscale;
            corner[0] = {left, top};
            corner[1] = {right, top};
            corner[2] = {right, bottom};
            corner[3] = {left, bottom};
        }
        if (blend) {
            // The range is taken from the shift, not the drawn width, so the next glyph starts
            // with the colours this one ends with.
            const double from = Fraction(u, total);
            const double to = Fraction(u + glyph->shift, total);
            argb[0] = ColourAlphaToARGB(ColourMerge(colours[0], colours[1], from), alphaByte);
            argb[1] = ColourAlphaToARGB(ColourMerge(colours[0], colours[1], to), alphaByte);
            argb[2] = ColourAlphaToARGB(ColourMerge(colours[3], colours[2], to), alphaByte);
            argb[3] = ColourAlphaToARGB(ColourMerge(colours[3], colours[2], from), alphaByte);
        }
        // With pageX 100, glyph x 8, width 10 and inset 0.5 the texels sampled run from 107.5 to
        // 118.5.
        const float u0 = (pageX + glyph->x - uvInset) * texelU;
        const float u1 = (pageX + glyph->x + w + uvInset) * texelU;
        const float v0 = (pageY + glyph->y - uvInset) * texelV;
        const float v1 = (pageY + glyph->y + h + uvInset) * texelV;
        const TextureQuad quad{{corner[0].x, corner[1].x, corner[2].x, corner[3].x},
                               {corner[0].y, corner[1].y, corner[2].y, corner[3].y}};
        // A fresh copy for each glyph, because TextureQuad_CornerIds gets a writable array and an
        // unblended line uses argb again for the next glyph.
        uint32_t cornerColours[4] = {argb[0], argb[1], argb[2], argb[3]};
        TextureQuad_CornerIds(cornerColours);
        // If a quad cannot be emitted, the rest of the line is dropped.
        if (!TextureQuad_EmitList(texture, quad, u0, v0, u1, v1, cornerColours))
            return;
        // The pen moves in scaled and turned steps, while u counts unscaled pixels, the unit total
        // is measured in.
        pen.x += glyph->shift * d.x;
        pen.y += glyph->shift * d.y;
        u += glyph->shift;
    }
}

void CFontCX::DrawString(float x, float y, const char16_t* text, uint32_t colour, double alpha)
{
    const uint32_t colours[4] = {colour, colour, colour, colour};
    // The plain drawers use the font's own scales; the transformed ones replace them with the
    // caller's.
    DrawLine(x, y, text, m_xscale, m_yscale, 0.0f, false, colours, false, alpha);
}

void CFontCX::DrawStringTransformed(float x, float y, const char16_t* text, float xscale, float yscale, float angle,
                                    uint32_t colour, double alpha)
{
    const uint32_t colours[4] = {colour, colour, colour, colour};
    // Below 0.001 degrees the line counts as level: DrawLine then ignores the angle and takes the
    // axis-aligned corners.
    DrawLine(x, y, text, xscale, yscale, angle, std::fabs(angle) >= 0.001f, colours, false, alpha);
}

void CFontCX::DrawStringColour(float x, float y, const char16_t* text, const uint32_t colours[4], double alpha)
{
    DrawLine(x, y, text, m_xscale, m_yscale, 0.0f, false, colours, true, alpha);
}

void CFontCX::DrawStringTransformedColour(float x, float y, const char16_t* text, float xscale, float yscale,
                                          float angle, const uint32_t colours[4], double alpha)
{
    // The test is on the angle as given, so 360 degrees still takes the rotated path.
    DrawLine(x, y, text, xscale, yscale, angle, std::fabs(angle) >= 0.001f, colours, true, alpha);
}
