// Reading fonts from the "FONT" chunk of the game data. Every entry is checked against the chunk
// (and its names, page entry and glyph records against the image) before anything of it is kept.
#include "Font/Font_Class.h"

#include "Runner/Runner_ImageReader.h"
#include "Graphics/Graphics_Texture.h"

#include <algorithm>
#include <cstring>

namespace {

// name, face name, size, bold, italic, first, last, page entry, x scale, y scale, glyph count
constexpr uint64_t kEntryHeaderSize = 44;

}  // namespace

bool CFontCX::LoadFromChunk(CImageReader& reader, uint64_t entry, uint64_t first, uint64_t end)
{
    Reset();
    if (!reader.CheckWithin(entry, kEntryHeaderSize, first, end, "font entry"))
        return false;
    const auto word = [&](uint64_t at) { return reader.U32At(static_cast<size_t>(entry + at)); };

    const char* faceName = nullptr;
    if (!reader.String(word(4), &faceName, "font face name"))
        return false;
    const uint32_t pageOffset = word(28);
    if (pageOffset != 0 && !reader.Check(pageOffset, sizeof(TexturePageEntry), "font page entry"))
        return false;
    const uint32_t glyphCount = word(40);
    const uint64_t list = entry + kEntryHeaderSize;
    if (glyphCount > (end - std::min(end, list)) / 4)
        return reader.Fail("%u font glyphs do not fit the chunk", glyphCount);

    std::vector<FontGlyph> glyphs(glyphCount);
    for (uint32_t i = 0; i < glyphCount; ++i) {
        const uint32_t at = reader.U32At(static_cast<size_t>(list + 4 * static_cast<uint64_t>(i)));
        if (at == 0 || !reader.Check(at, sizeof(FontGlyph), "font glyph"))
            return at == 0 ? reader.Fail("font glyph %u has no record", i) : false;
        std::memcpy(&glyphs[i], reader.Base() + at, sizeof(FontGlyph));
    }
    if (pageOffset != 0)
        m_pageEntry = reinterpret_cast<const TexturePageEntry*>(reader.Base() + pageOffset);
    m_size = static_cast<int32_t>(word(8));
    m_bold = word(12) != 0;
    m_italic = word(16) != 0;
    const uint32_t firstWord = word(20);
    m_first = static_cast<int32_t>(firstWord & 0xFFFF);
    if (((firstWord >> 16) & 0xFF) != 0)
        m_charset = static_cast<int32_t>((firstWord >> 16) & 0xFF);
    if ((firstWord >> 24) != 0)
        m_antialias = static_cast<int32_t>(firstWord >> 24) - 1;
    m_last = static_cast<int32_t>(word(24));
    m_xscale = reader.F32At(static_cast<size_t>(entry + 32));
    m_yscale = reader.F32At(static_cast<size_t>(entry + 36));
    if (faceName != nullptr) {
        m_faceName = faceName;
        m_hasFaceName = true;
    }
    m_lineHeight = 0;
    for (const FontGlyph& glyph : glyphs)
        m_lineHeight = std::max<int32_t>(m_lineHeight, glyph.height);
    // An unsorted table is put in order rather than missing glyphs.
    SetGlyphs(std::move(glyphs));
    return true;
}
