// FreeType faces of run-time fonts: the shared library, reading the font file, and the glyph table
// and glyph cache built from the face.
#include "Font/Font_Class.h"
#include "Font/Font_FreeType.h"

#include "Base/Base_Console.h"
#include "Base/Base_FontFiles.h"
#include "IO/LoadSave.h"
#include "Platform/MemoryManager.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace {

FT_Library s_library = nullptr;

int16_t Clamp16(int32_t value)
{
    return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

// Takes a block of the file layer (read by `read`, which sets its size) into the font's bytes.
template <typename Read> bool TakeBlock(Read read, std::vector<uint8_t>& out)
{
    size_t size = 0;
    void* block = read(&size);
    if (block == nullptr)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(block);
    out.assign(bytes, bytes + size);
    MEM_FREE(block);
    return true;
}

}  // namespace

void Font_InitFreeType()
{
    if (s_library != nullptr)
        return;
    const FT_Error error = FT_Init_FreeType(&s_library);
    if (error != 0) {
        s_library = nullptr;
        DebugConsole.Output("Error while initialising FreeType %d\n", error);
    }
}

FT_LibraryRec_* Font_FreeTypeLibrary()
{
    return s_library;
}

bool CFontCX::ReadFontFile(const char* file)
{
    if (file != nullptr && LoadSave_SaveFileExists(file))
        return TakeBlock([&](size_t* size) { return LoadSave_ReadSaveFile(file, size); }, m_fileBytes);
    if (file != nullptr && LoadSave_BundleFileExists(file))
        return TakeBlock([&](size_t* size) { return LoadSave_ReadBundleFile(file, size); }, m_fileBytes);
    DebugConsole.Output("FreeType :: unable to find font file %s\n", file != nullptr ? file : "");
    return false;
}

bool CFontCX::LoadFace(const char* name)
{
    Font_InitFreeType();
    if (s_library == nullptr || m_fileBytes.empty())
        return false;
    FT_Face face = nullptr;
    FT_Error error =
        FT_New_Memory_Face(s_library, m_fileBytes.data(), static_cast<FT_Long>(m_fileBytes.size()), 0, &face);
    if (error != 0) {
        DebugConsole.Output("FreeType :: error = %08x(%d) :: Unable to open font file %s\n", error, error, name);
        return false;
    }
    m_face = face;
    error = FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(m_size) * 64, 0, 0);
    if (error != 0) {
        DebugConsole.Output("FreeType :: error = %08x(%d) :: Unable to set font pixel size\n", error, error);
        return false;
    }
    error = FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    if (error != 0) {
        DebugConsole.Output("FreeType :: error = %08x(%d) :: Unable to select unicode font character map\n", error,
                            error);
        return false;
    }

    const FT_Size_Metrics& metrics = face->size->metrics;
    std::vector<FontGlyph> glyphs;
    FontGlyph space;
    space.character = ' ';
    if (FT_Load_Char(face, ' ', FT_LOAD_DEFAULT) == 0)
        space.shift = Clamp16(Font_CeilPixels(face->glyph->advance.x));
    glyphs.push_back(space);
    FT_UInt index = 0;
    // Characters above U+FFFF do not fit the 16-bit character of a glyph: they are left out, so
    // they cannot stand in for lower ones.
    for (FT_ULong code = FT_Get_First_Char(face, &index); index != 0; code = FT_Get_Next_Char(face, code, &index)) {
        if (code > 0xFFFF || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0)
            continue;
        const FT_Glyph_Metrics& m = face->glyph->metrics;
        FontGlyph glyph;
        glyph.character = static_cast<uint16_t>(code);
        glyph.x = -1;
        glyph.y = -1;
        glyph.width = Clamp16(Font_CeilPixels(m.width));
        glyph.height = Clamp16(Font_CeilPixels(metrics.ascender - m.horiBearingY + m.height));
        glyph.shift = Clamp16(Font_CeilPixels(face->glyph->advance.x));
        glyph.offset = Clamp16(Font_CeilPixels(m.horiBearingX));
        glyphs.push_back(glyph);
    }
    auto cache = std::make_unique<GlyphCache>();
    if (!cache->Init(GlyphCache::kTextureSize, GlyphCache::kTextureSize, face)) {
        DebugConsole.Output("FreeType :: font %s at size %d is too large for the glyph cache\n", name, m_size);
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
    m_inset = 0.0f;
    return true;
}

void CFontCX::CreateFromFile(const char* file, int32_t size, bool bold, bool italic, int32_t first, int32_t last)
{
    Reset();
    m_faceName = file != nullptr ? file : "";
    m_hasFaceName = true;
    m_size = size;
    m_bold = bold;
    m_italic = italic;
    m_first = std::max(first, 0);
    m_last = std::min(last, 255);
    m_charset = 0;
    m_antialias = 3;
    if (!ReadFontFile(file) || !LoadFace(m_faceName.c_str()))
        m_glyphs.clear();
}

void CFontCX::CreateDefault()
{
    Reset();
    m_faceName = "debug";
    m_hasFaceName = true;
    m_size = 10;
    m_first = 32;
    m_last = 136;
    FontFile file;
    if (FontFiles_Resolve(kFontDefaultFamily, false, false, &file) &&
        TakeBlock([&](size_t* size) { return LoadSave_ReadWholeFile(file.path.c_str(), size); }, m_fileBytes))
        LoadFace(file.path.c_str());
    else
        DebugConsole.Output("FreeType :: unable to find font file %s\n", kFontDefaultFamily);
}
