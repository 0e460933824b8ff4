// Sprite fonts: one sprite frame per character, monospaced or as wide as each frame's opaque
// columns (Font_Draw.cpp draws them through the sprite).
#include "Font/Font_Class.h"

#include "Graphics/Graphics_Bitmap32.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics/Graphics_Interface.h"
#include "Support/Support_Utf8.h"

#include <algorithm>

namespace {

// Horizontal extent of a frame: its page entry's drawn columns, or a bitmap's outermost columns
// with any opacity (right inclusive). False for a frame with neither.
bool FrameBounds(const CSprite& sprite, int32_t frame, int32_t* left, int32_t* right)
{
    const auto f = static_cast<size_t>(frame);
    if (f < sprite.frameBitmaps.size() && sprite.frameBitmaps[f] != nullptr) {
        const CBitmap32& bitmap = *sprite.frameBitmaps[f];
        if (bitmap.GetData() == nullptr)
            return false;
        const IntRect bounds = bitmap.GetOpaqueBounds();
        // A frame with no opaque pixel keeps the starting box, left beyond right.
        const bool any = bounds.left <= bounds.right;
        *left = any ? bounds.left : 0;
        *right = any ? bounds.right : 0;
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
        decoded.push_back(Utf8_To16(Utf8NextCodepoint(&cursor)));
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
    SetGlyphs(std::move(glyphs));
    m_lineHeight = source->height;
    m_first = m_glyphs.empty() ? 0 : m_glyphs.front().character;
    m_last = m_first + static_cast<int32_t>(m_glyphs.size());
}
