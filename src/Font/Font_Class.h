// A font: a table of glyphs sorted by character with one image source. Data-file fonts draw from
// their rectangle on a texture page; FreeType fonts render glyphs on demand into a glyph cache of
// their own. Text drawing measures and draws one line at a time (16-bit text) through it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Font/Font_Glyph.h"
#include "Font/Font_GlyphCache.h"

class CImageReader;
struct D3DTexture;
struct FontRasterFace;
struct TexturePageEntry;

class CFontCX {
public:
    CFontCX();
    virtual ~CFontCX();
    CFontCX(const CFontCX&) = delete;
    CFontCX& operator=(const CFontCX&) = delete;

    // Frees everything the font owns and restores the defaults: size 12, first 32, last 128,
    // scales 1, inset 0.5, no sprite, no texture, line height 0, no glyphs.
    void Reset();
    // Fills the font from its FONT entry at `entry`; every read lies inside [first, end) (the chunk)
    // or, for names, page entries and glyph records, inside the image. False with a failure line.
    bool LoadFromChunk(CImageReader& reader, uint64_t entry, uint64_t first, uint64_t end);
    // A FreeType font from a font file of the save area or the game folder; the range is only
    // reported (first at least 0, last at most 255). A file that cannot be used leaves no glyphs.
    void CreateFromFile(const char* file, int32_t size, bool bold, bool italic, int32_t first, int32_t last);
    // A font of sprite frames: frame j draws the j-th character of the UTF-8 text (as many as the
    // sprite has frames); a space is added when the text has none. Nothing for a missing sprite.
    void CreateFromSprite(int32_t sprite, const char* characters, bool proportional, int32_t separation);
    // The built-in font "debug": DejaVu Sans at 10 points, characters 32 to 136.
    void CreateDefault();

    // The glyph of a character (rendered into the cache first when it is a FreeType glyph that is
    // not there); nullptr when the font has none.
    const FontGlyph* FindGlyph(uint32_t character);
    int32_t GlyphAdvance(uint32_t character);
    // Sum of the shifts of the characters that have glyphs; 0 for nullptr.
    int32_t StringWidth(const char16_t* text);

    // Line drawers: colours are BGR words, alpha 0..1, angles in degrees.
    void DrawString(float x, float y, const char16_t* text, uint32_t colour, double alpha);
    void DrawStringTransformed(float x, float y, const char16_t* text, float xscale, float yscale, float angle,
                               uint32_t colour, double alpha);
    void DrawStringColour(float x, float y, const char16_t* text, const uint32_t colours[4], double alpha);
    void DrawStringTransformedColour(float x, float y, const char16_t* text, float xscale, float yscale, float angle,
                                     const uint32_t colours[4], double alpha);

    const char* GetFontName() const { return m_hasFaceName ? m_faceName.c_str() : nullptr; }
    int32_t GetSize() const { return m_size; }
    bool GetBold() const { return m_bold; }
    bool GetItalic() const { return m_italic; }
    int32_t GetFirst() const { return m_first; }
    int32_t GetLast() const { return m_last; }
    int32_t GetCharset() const { return m_charset; }
    int32_t GetAntialias() const { return m_antialias; }
    int32_t GetSprite() const { return m_sprite; }
    int32_t GetMaxGlyphHeight() const { return m_lineHeight; }
    float GetXScale() const { return m_xscale; }
    float GetYScale() const { return m_yscale; }
    float GetInset() const { return m_inset; }
    int32_t GetGlyphCount() const { return static_cast<int32_t>(m_glyphs.size()); }
    const FontGlyph& GetGlyph(int32_t index) const { return m_glyphs[static_cast<size_t>(index)]; }
    const TexturePageEntry* GetPageEntry() const { return m_pageEntry; }
    const GlyphCache* GetGlyphCache() const { return m_cache.get(); }
    // The device texture glyphs are drawn from: the page's texture or the glyph cache's; nullptr
    // when there is none.
    D3DTexture* GetDeviceTexture() const;

private:
    // Opens the face from the bytes the font keeps and builds the glyph table and the cache.
    bool LoadFace(const char* name);
    bool ReadFontFile(const char* file);
    // Takes the glyph table, put in order of character (stable: equal characters keep their order)
    // for the lookups' binary search.
    void SetGlyphs(std::vector<FontGlyph> glyphs);
    // Shared body of the four line drawers: `rotate` turns the line by the angle, `blend` takes the
    // four corner colours (else colours[0] everywhere).
    void DrawLine(float x, float y, const char16_t* text, float xscale, float yscale, float angle, bool rotate,
                  const uint32_t colours[4], bool blend, double alpha);

    std::string m_faceName;
    bool m_hasFaceName = false;
    int32_t m_size = 12;
    bool m_bold = false;
    bool m_italic = false;
    int32_t m_charset = 0;
    int32_t m_antialias = 3;
    int32_t m_first = 32;
    int32_t m_last = 128;
    int32_t m_sprite = -1;
    int32_t m_lineHeight = 0;
    const TexturePageEntry* m_pageEntry = nullptr;  // into the game data
    std::vector<FontGlyph> m_glyphs;                // ascending by character
    float m_xscale = 1.0f;
    float m_yscale = 1.0f;
    float m_inset = 0.5f;
    std::vector<uint8_t> m_fileBytes;  // the face reads from these for its whole life
    FontRasterFace* m_face = nullptr;
    std::unique_ptr<GlyphCache> m_cache;
};
