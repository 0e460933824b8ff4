// Sprite fonts: one sprite frame per character, monospaced or as wide as each frame's opaque
// columns, and their drawing through the sprite.
#include "Font/Font_Class.h"

#include "Graphics/Graphics_Bitmap32.h"
#include "Graphics/Graphics_Colour.h"
#include "Graphics/Graphics_Texture.h"
#include "Services/DataWorld.h"
#include "Services/Graphics.h"

#include <algorithm>
#include <cmath>

namespace {

// Horizontal extent of a frame: its page entry's drawn columns, or a bitmap's outermost columns
// with any opacity (right inclusive). False for a frame with neither.
bool FrameBounds(const CSprite& sprite, int32_t frame, int32_t* left, int32_t* right)
{
    const auto f = static_cast<size_t>(frame);
    if (f < sprite.frameBitmaps.size() && sprite.frameBitmaps[f] != nullptr) {
        const CBitmap32& bitmap = *sprite.frameBitmaps[f];
        const uint32_t* pixels = bitmap.GetData();
        if (pixels == nullptr)
            return false;
        *left = bitmap.GetWidth();
        *right = -1;
        for (int32_t y = 0; y < bitmap.GetHeight(); ++y) {
            for (int32_t x = 0; x < bitmap.GetWidth(); ++x) {
                if ((pixels[static_cast<size_t>(y) * bitmap.GetWidth() + x] >> 24) != 0) {
                    *left = std::min(*left, x);
                    *right = std::max(*right, x);
                }
            }
        }
        if (*right < 0)
            *left = *right = 0;
        return true;
    }
    const TexturePageEntry* entry = sprite.GetPageEntry(frame);
    if (entry == nullptr)
        return false;
    const TexturePageEntry fields = GR_Texture_ReadEntry(entry);
    *left = fields.placement[4];
    *right = *left + fields.placement[6];
    return true;
}

}  // namespace

void CFontCX::CreateFromSprite(int32_t sprite, const char* characters, bool proportional, int32_t separation)
{
    Reset();
    m_sprite = sprite;
    const CSprite* source = Sprite_Get(sprite);
    if (source == nullptr || characters == nullptr)
        return;
    std::vector<uint16_t> decoded;
    for (const char* cursor = characters; *cursor != 0;)
        decoded.push_back(static_cast<uint16_t>(Utf8NextCodepoint(&cursor)));
    const bool hasSpace = std::find(decoded.begin(), decoded.end(), ' ') != decoded.end();
    const size_t count = std::min(decoded.size(), static_cast<size_t>(std::max(source->frameCount, 0)));

    std::vector<FontGlyph> glyphs;
    int16_t widest = 0;
    for (size_t j = 0; j < count; ++j) {
        FontGlyph glyph;
        glyph.character = decoded[j];
        glyph.width = static_cast<int16_t>(j);
        glyph.height = static_cast<int16_t>(source->height);
        int32_t left = 0;
        int32_t right = 0;
        if (proportional && FrameBounds(*source, static_cast<int32_t>(j), &left, &right)) {
            glyph.shift = static_cast<int16_t>(separation + right - left);
            glyph.offset = static_cast<int16_t>(-left);
        } else {
            glyph.shift = static_cast<int16_t>(separation + source->width);
        }
        if (glyph.character != ' ')
            widest = std::max(widest, glyph.shift);
        glyphs.push_back(glyph);
    }
    if (!hasSpace) {
        FontGlyph space;
        space.character = ' ';
        space.width = static_cast<int16_t>(glyphs.size());
        space.height = static_cast<int16_t>(source->height);
        space.shift = widest;
        glyphs.push_back(space);
    }
    std::stable_sort(glyphs.begin(), glyphs.end(),
                     [](const FontGlyph& a, const FontGlyph& b) { return a.character < b.character; });
    m_glyphs = std::move(glyphs);
    m_lineHeight = source->height;
    m_first = m_glyphs.empty() ? 0 : m_glyphs.front().character;
    m_last = m_first + static_cast<int32_t>(m_glyphs.size());
}

bool CFontCX::DrawSpriteLine(float x, float y, const char16_t* text, float xscale, float yscale, float angle,
                             const uint32_t colours[4], bool blend, double alpha)
{
    if (m_sprite < 0)
        return false;
    CSprite* sprite = Sprite_Get(m_sprite);
    if (sprite == nullptr || text == nullptr)
        return true;  // a sprite font whose sprite is gone draws nothing
    const float theta = angle * 0.017453292f;
    const float dx = std::cos(theta) * xscale;
    const float dy = -std::sin(theta) * xscale;
    const int32_t total = blend ? StringWidth(text) : 0;
    const auto a = static_cast<float>(alpha);
    float penX = x;
    float penY = y;
    int32_t u = 0;
    for (; *text != 0; ++text) {
        const FontGlyph* glyph = FindGlyph(*text);
        if (glyph == nullptr)
            continue;
        if (glyph->character != ' ') {
            const float ox = penX + glyph->offset * dx;
            const float oy = penY + glyph->offset * dy;
            if (blend) {
                const double from = total != 0 ? static_cast<double>(u) / total : 0.0;
                const double to = total != 0 ? static_cast<double>(u + glyph->shift) / total : 0.0;
                sprite->DrawGeneral(glyph->width, 0, 0, static_cast<float>(sprite->width),
                                    static_cast<float>(sprite->height), ox, oy, xscale, yscale, angle,
                                    ColourMerge(colours[0], colours[1], from), ColourMerge(colours[0], colours[1], to),
                                    ColourMerge(colours[3], colours[2], to), ColourMerge(colours[3], colours[2], from),
                                    a);
            } else {
                sprite->DrawExt(glyph->width, ox, oy, xscale, yscale, angle, colours[0], a);
            }
        }
        penX += glyph->shift * dx;
        penY += glyph->shift * dy;
        u += glyph->shift;
    }
    return true;
}
