// Rasterised faces of run-time fonts: the shared library, reading the font file, and the glyph
// table and glyph cache built from the face.
#include "Font/Font_Class.h"
#include "Font/Font_FreeType.h"

#include "Base/Base_Console.h"
#include "Base/Base_FontFiles.h"
#include "Base/Base_FontRaster.h"
#include "LoadSave/LoadSave.h"
#include "Platform/MemoryManager.h"
#include "Support/Support_ShownText.h"

#include <algorithm>

namespace {

// One library shared by the fonts that open a face; null until Font_InitFreeType has made it.
FontRasterLibrary* s_library = nullptr;

// Limits instead of wrapping: 40000 becomes 32767, where a bare cast would give -25536.
int16_t Clamp16(int32_t value)
{
    return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

// Takes a block of the file layer (read by `read`, which sets its size) into the font's bytes.
template <typename Read> bool TakeBlock(Read read, std::vector<uint8_t>& out)
{
    size_t size = 0;
    // The block belongs to this function: its bytes are copied out and it is freed. A null block
    // leaves the font's bytes as they were.
    void* block = read(&size);
    if (block == nullptr)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(block);
    out.assign(bytes, bytes + size);
    MEM_FREE(block);
    return true;
}

}  // namespace

// Repeated calls return at once, so LoadFace can call this for every font. A failure is only
// printed here; LoadFace notices it by the null library.
void Font_InitFreeType()
{
    if (s_library != nullptr)
        return;
    const int error = FontRaster_NewLibrary(&s_library);
    if (error != 0)
        DebugConsole.Output("Error while initialising FreeType %d\n", error);
}

FontRasterLibrary* Font_FreeTypeLibrary()
{
    return s_library;
}

bool CFontCX::ReadFontFile(const char* file)
{
    // The save area is asked first, so a file there hides one of the same name in the game folder.
    // If it exists but cannot be read, the game folder is not tried.
    if (file != nullptr && LoadSave_SaveFileExists(file))
        return TakeBlock([&](size_t* size) { return LoadSave_ReadSaveFile(file, size); }, m_fileBytes);
    if (file != nullptr && LoadSave_BundleFileExists(file))
        return TakeBlock([&](size_t* size) { return LoadSave_ReadBundleFile(file, size); }, m_fileBytes);
    DebugConsole.Output("FreeType :: unable to find font file %s\n", Support_ShownText(file).c_str());
    return false;
}

// The steps depend on each other: the size must be set before metrics are read, and the Unicode
// map selected before characters are walked. The glyph table and cache reach the font only after
// the cache has been set up.
bool CFontCX::LoadFace(const char* name)
{
    Font_InitFreeType();
    if (s_library == nullptr || m_fileBytes.empty())
        return false;
    FontRasterFace* face = nullptr;
    int error = FontRaster_OpenMemory(s_library, m_fileBytes.data(), m_fileBytes.size(), &face);
    if (error != 0) {
        DebugConsole.Output("FreeType :: error = %08x(%d) :: Unable to open font file %s\n", error, error,
                            Support_ShownText(name).c_str());
        return false;
    }
    // Stored before the remaining steps, so that a face whose setup fails below is still closed by
    // the next Reset.
    m_face = face;
    // FreeType counts sizes in 64ths of a point: size 12 is passed as 768.
    error = FontRaster_SetCharSize(face, static_cast<long>(m_size) * 64);
    if (error != 0) {
        DebugConsole.Output("FreeType :: error = %08x(%d) :: Unable to set font pixel size\n", error, error);
        return false;
    }
    error = FontRaster_SelectUnicode(face);
    if (error != 0) {
        DebugConsole.Output("FreeType :: error = %08x(%d) :: Unable to select unicode font character map\n", error,
                            error);
        return false;
    }

    FontRasterSizeMetrics metrics{};
    FontRaster_GetSizeMetrics(face, &metrics);
    std::vector<FontGlyph> glyphs;
    // The space gets its record even if the face cannot load one; only its shift depends on the
    // face.
    FontGlyph space;
    space.character = ' ';
    if (FontRaster_LoadChar(face, ' ', kFontRasterLoadDefault) == 0)
        space.shift = Clamp16(Font_CeilPixels(FontRaster_GetGlyph(face).advance));
    glyphs.push_back(space);
    unsigned index = 0;
    // Characters above U+FFFF do not fit the 16-bit character of a glyph: they are left out, so
    // they cannot stand in for lower ones.
    for (unsigned long code = FontRaster_FirstChar(face, &index); index != 0;
         code = FontRaster_NextChar(face, code, &index)) {
        if (code > 0xFFFF || FontRaster_LoadGlyph(face, index, kFontRasterLoadDefault) != 0)
            continue;
        const FontRasterGlyph m = FontRaster_GetGlyph(face);
        FontGlyph glyph;
        glyph.character = static_cast<uint16_t>(code);
        // No place in the cache texture yet; FindGlyph has the glyph rendered when it is first
        // looked up.
        glyph.x = -1;
        glyph.y = -1;
        glyph.width = Clamp16(Font_CeilPixels(m.width));
        // Measured from the top of the line to the bottom of the glyph, so drawing needs no
        // vertical offset. Ascender 14, bearingY 10 and height 12 pixels give 14 - 10 + 12 = 16,
        // the upper 4 being blank.
        glyph.height = Clamp16(Font_CeilPixels(metrics.ascender - m.bearingY + m.height));
        glyph.shift = Clamp16(Font_CeilPixels(m.advance));
        glyph.offset = Clamp16(Font_CeilPixels(m.bearingX));
        glyphs.push_back(glyph);
    }
    auto cache = std::make_unique<GlyphCache>();
    if (!cache->Init(GlyphCache::kTextureSize, GlyphCache::kTextureSize, face)) {
        DebugConsole.Output("FreeType :: font %s at size %d is too large for the glyph cache\n",
                            Support_ShownText(name).c_str(), m_size);
        return false;
    }
    // A glyph is drawn from its cell only: its rectangle never reaches into a neighbour.
    for (FontGlyph& glyph : glyphs) {
        glyph.width = std::min<int16_t>(glyph.width, Clamp16(cache->CellWidth()));
        glyph.height = std::min<int16_t>(glyph.height, Clamp16(cache->CellHeight()));
    }
    // Record 0 (the space, never rendered) comes first among equal characters.
    SetGlyphs(std::move(glyphs));
    m_cache = std::move(cache);
    m_lineHeight = Font_CeilPixels(metrics.height);
    // Makes the quads exactly as large as the glyph rectangles, matching the zero texture inset
    // DrawLine uses for cached glyphs.
    m_inset = 0.0f;
    return true;
}

void CFontCX::CreateFromFile(const char* file, int32_t size, bool bold, bool italic, int32_t first, int32_t last)
{
    // Must come first: it closes the old face before ReadFontFile replaces the bytes that face
    // reads from.
    Reset();
    m_faceName = file != nullptr ? file : "";
    m_hasFaceName = true;
    m_size = size;
    m_bold = bold;
    m_italic = italic;
    // A range of -5 to 300 is stored as 0 to 255. LoadFace does not look at it and takes the
    // characters the face has.
    m_first = std::max(first, 0);
    m_last = std::min(last, 255);
    m_charset = 0;
    m_antialias = 3;
    // After a failure the name, size and range stay set, but with no glyphs text measures 0 and
    // draws nothing.
    if (!ReadFontFile(file) || !LoadFace(m_faceName.c_str()))
        m_glyphs.clear();
}

void CFontCX::CreateDefault()
{
    Reset();
    m_faceName = "debug";
    m_hasFaceName = true;
    // Has to be set before LoadFace, which takes the size from this field.
    m_size = 10;
    m_first = 32;
    m_last = 136;
    FontFile file;
    // Resolve fills in the path the read then uses, so their order matters; if either fails, the
    // font keeps its name and size but has no glyphs.
    if (FontFiles_Resolve(kFontDefaultFamily, false, false, &file) &&
        TakeBlock([&](size_t* size) { return LoadSave_ReadWholeFile(file.path.c_str(), size); }, m_fileBytes))
        LoadFace(file.path.c_str());
    else
        DebugConsole.Output("FreeType :: unable to find font file %s\n", kFontDefaultFamily);
}
