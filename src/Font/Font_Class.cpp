// The font object: defaults, glyph lookup and measuring.
#include "Font/Font_Class.h"

#include "Base/Base_FontRaster.h"
#include "Graphics/Graphics_Texture.h"

#include <algorithm>

// Holds a font's state and answers glyph and width queries from a table sorted by character.
// SetGlyphs sorts the table and FindGlyph relies on that order for its binary search; the width
// methods go through FindGlyph, so merely measuring text can render glyphs into the cache. Reset
// is both the teardown and the return to defaults.
CFontCX::CFontCX() = default;

CFontCX::~CFontCX()
{
    Reset();
}

void CFontCX::Reset()
{
    // The cache's texture and cells go before the face they were rendered from.
    m_cache.reset();
    // The face reads from m_fileBytes, so it has to be closed before they are cleared.
    FontRaster_CloseFace(m_face);
    m_face = nullptr;
    m_fileBytes.clear();
    m_fileBytes.shrink_to_fit();
    m_faceName.clear();
    m_hasFaceName = false;
    m_glyphs.clear();
    m_pageEntry = nullptr;
    m_size = 12;
    m_bold = false;
    m_italic = false;
    m_charset = 0;
    m_antialias = 3;
    m_first = 32;
    m_last = 128;
    m_xscale = 1.0f;
    m_yscale = 1.0f;
    m_inset = 0.5f;
    m_sprite = -1;
    m_lineHeight = 0;
}

void CFontCX::SetGlyphs(std::vector<FontGlyph> glyphs)
{
    std::stable_sort(glyphs.begin(), glyphs.end(),
                     [](const FontGlyph& a, const FontGlyph& b) { return a.character < b.character; });
    m_glyphs = std::move(glyphs);
}

const FontGlyph* CFontCX::FindGlyph(uint32_t character)
{
    int32_t lo = 0;
    // An empty table gives -1 here, so the loop is skipped and the result is nullptr.
    int32_t hi = static_cast<int32_t>(m_glyphs.size()) - 1;
    while (lo <= hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        FontGlyph& glyph = m_glyphs[static_cast<size_t>(mid)];
        if (glyph.character == character) {
            // Record 0 of a FreeType font (the space) has no pixels and is never rendered.
            if (m_cache != nullptr && glyph.NotCached())
                m_cache->RenderGlyph(&glyph);
            return &glyph;
        }
        if (character < glyph.character)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return nullptr;
}

int32_t CFontCX::GlyphAdvance(uint32_t character)
{
    const FontGlyph* glyph = FindGlyph(character);
    return glyph != nullptr ? glyph->shift : 0;
}

int32_t CFontCX::StringWidth(const char16_t* text)
{
    if (text == nullptr)
        return 0;
    int32_t width = 0;
    // Goes by 16-bit units: a surrogate pair is looked up as two separate characters.
    for (; *text != 0; ++text)
        width += GlyphAdvance(*text);
    return width;
}

D3DTexture* CFontCX::GetDeviceTexture() const
{
    // A page entry takes precedence; the cache is asked only without one.
    if (m_pageEntry != nullptr)
        return GR_Texture_GetDeviceTexture(GR_Texture_ReadEntry(m_pageEntry).texture);
    return m_cache != nullptr ? m_cache->Texture() : nullptr;
}
