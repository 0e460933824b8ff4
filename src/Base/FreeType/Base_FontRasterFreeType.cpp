// The font rasteriser on FreeType.
#include "Base/Base_FontRaster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

struct FontRasterLibrary {
    FT_Library library = nullptr;
};

struct FontRasterFace {
    FT_Face face = nullptr;
};

namespace {

// The engine's flag bits have their own values and must be translated: both flags together (3)
// become FT_LOAD_NO_BITMAP | FT_LOAD_RENDER.
FT_Int32 LoadFlags(int flags)
{
    FT_Int32 load = FT_LOAD_DEFAULT;
    if ((flags & kFontRasterLoadNoBitmap) != 0)
        load |= FT_LOAD_NO_BITMAP;
    if ((flags & kFontRasterLoadRender) != 0)
        load |= FT_LOAD_RENDER;
    return load;
}

FontRasterFormat FormatOf(FT_Glyph_Format format)
{
    if (format == FT_GLYPH_FORMAT_OUTLINE)
        return FontRasterFormat::Outline;
    return format == FT_GLYPH_FORMAT_BITMAP ? FontRasterFormat::Bitmap : FontRasterFormat::Other;
}

// Modes such as the LCD ones become Other, so that a caller does not read their rows as one byte a
// pixel.
FontRasterPixels PixelsOf(unsigned char mode)
{
    if (mode == FT_PIXEL_MODE_GRAY)
        return FontRasterPixels::Gray;
    return mode == FT_PIXEL_MODE_MONO ? FontRasterPixels::Mono : FontRasterPixels::Other;
}

// A face opened by `open` (FT_New_Face or FT_New_Memory_Face) into *face.
template <typename Open> int OpenFace(Open open, FontRasterFace** face)
{
    *face = nullptr;
    // Opened into a local first: on an error *face stays null and no wrapper is allocated, so the
    // caller has nothing to close.
    FT_Face opened = nullptr;
    const FT_Error error = open(&opened);
    if (error != 0)
        return error;
    *face = new FontRasterFace{opened};
    return 0;
}

}  // namespace

int FontRaster_NewLibrary(FontRasterLibrary** library)
{
    *library = nullptr;
    FT_Library made = nullptr;
    const FT_Error error = FT_Init_FreeType(&made);
    if (error != 0)
        return error;
    *library = new FontRasterLibrary{made};
    return 0;
}

void FontRaster_DeleteLibrary(FontRasterLibrary* library)
{
    if (library == nullptr)
        return;
    // FreeType destroys the faces still open on the library here, so a FontRaster_CloseFace after
    // this would release a face twice.
    FT_Done_FreeType(library->library);
    delete library;
}

int FontRaster_OpenFile(FontRasterLibrary* library, const char* path, FontRasterFace** face)
{
    // Index 0 is the first face, the one taken from a collection holding several.
    return OpenFace([&](FT_Face* opened) { return FT_New_Face(library->library, path, 0, opened); }, face);
}

int FontRaster_OpenMemory(FontRasterLibrary* library, const uint8_t* bytes, size_t size, FontRasterFace** face)
{
    return OpenFace(
        [&](FT_Face* opened) {
            return FT_New_Memory_Face(library->library, bytes, static_cast<FT_Long>(size), 0, opened);
        },
        face);
}

void FontRaster_CloseFace(FontRasterFace* face)
{
    if (face == nullptr)
        return;
    FT_Done_Face(face->face);
    delete face;
}

int FontRaster_SelectUnicode(FontRasterFace* face)
{
    return FT_Select_Charmap(face->face, FT_ENCODING_UNICODE);
}

int FontRaster_SetCharSize(FontRasterFace* face, long height)
{
    // A width of 0 follows the height, and resolutions of 0 mean 72 dots an inch, where a point is
    // a pixel: a height of 1024 (16 * 64) gives a 16 pixel em.
    return FT_Set_Char_Size(face->face, 0, static_cast<FT_F26Dot6>(height), 0, 0);
}

int FontRaster_SetPixelSize(FontRasterFace* face, unsigned pixels)
{
    return FT_Set_Pixel_Sizes(face->face, 0, pixels);
}

int FontRaster_RequestSize(FontRasterFace* face, FontRasterSizing sizing, long height)
{
    // The zeroed width keeps the proportions, and the zeroed resolutions make the height count as
    // 1/64 pixels. With 1000 units to the em, an ascent of 900 and a descent of 350, a Cell of 20
    // pixels gives an em of 20 * 1000 / 1250 = 16 pixels.
    FT_Size_RequestRec request{};
    request.type = sizing == FontRasterSizing::Cell ? FT_SIZE_REQUEST_TYPE_REAL_DIM : FT_SIZE_REQUEST_TYPE_NOMINAL;
    request.height = height;
    return FT_Request_Size(face->face, &request);
}

bool FontRaster_GetSizeMetrics(const FontRasterFace* face, FontRasterSizeMetrics* metrics)
{
    if (face->face->size == nullptr)
        return false;
    const FT_Size_Metrics& size = face->face->size->metrics;
    *metrics = FontRasterSizeMetrics{size.ascender, size.descender, size.height, size.max_advance};
    return true;
}

bool FontRaster_GetLines(const FontRasterFace* face, FontRasterLines* lines)
{
    const FT_Face f = face->face;
    if (!FT_IS_SCALABLE(f) || f->size == nullptr)
        return false;
    // y_scale is a 16.16 factor from font units to 1/64 pixel. For 2048 units to the em at 16
    // pixels it is 32768 (one half), so a thickness of 150 units becomes 75, a little over one
    // pixel.
    const FT_Fixed scale = f->size->metrics.y_scale;
    *lines = FontRasterLines{FT_MulFix(f->underline_thickness, scale), FT_MulFix(f->underline_position, scale), false,
                             0};
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
    // FreeType marks an absent OS/2 table with version 0xFFFF. In that case, or when the stated
    // size is not positive, hasStrikeOut stays false and the position 0.
    if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
        lines->hasStrikeOut = true;
        lines->strikeOutPosition = FT_MulFix(os2->yStrikeoutPosition, scale);
    }
    return true;
}

unsigned FontRaster_CharIndex(FontRasterFace* face, unsigned long character)
{
    return FT_Get_Char_Index(face->face, character);
}

unsigned long FontRaster_FirstChar(FontRasterFace* face, unsigned* index)
{
    // Walks over the character map end on an index of 0, not on the character, because character
    // code 0 can be a real entry.
    FT_UInt glyph = 0;
    const FT_ULong character = FT_Get_First_Char(face->face, &glyph);
    *index = glyph;
    return character;
}

unsigned long FontRaster_NextChar(FontRasterFace* face, unsigned long character, unsigned* index)
{
    FT_UInt glyph = 0;
    const FT_ULong next = FT_Get_Next_Char(face->face, character, &glyph);
    *index = glyph;
    return next;
}

int FontRaster_LoadGlyph(FontRasterFace* face, unsigned index, int flags)
{
    return FT_Load_Glyph(face->face, index, LoadFlags(flags));
}

int FontRaster_LoadChar(FontRasterFace* face, unsigned long character, int flags)
{
    // The character is looked up in the face's current map, so FontRaster_SelectUnicode has to
    // come first for Unicode values.
    return FT_Load_Char(face->face, character, LoadFlags(flags));
}

void FontRaster_Embolden(FontRasterFace* face)
{
    // Rendering turns the slot's glyph into a bitmap, so this and FontRaster_Slant work only
    // between a load without kFontRasterLoadRender and FontRaster_Render.
    if (face->face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_GlyphSlot_Embolden(face->face->glyph);
}

void FontRaster_Slant(FontRasterFace* face)
{
    if (face->face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_GlyphSlot_Oblique(face->face->glyph);
}

int FontRaster_Render(FontRasterFace* face)
{
    return FT_Render_Glyph(face->face->glyph, FT_RENDER_MODE_NORMAL);
}

FontRasterGlyph FontRaster_GetGlyph(const FontRasterFace* face)
{
    // The answer points into the slot's own bitmap, so its buffer must be used before the next
    // load on this face. Units differ: an advance of 640 is 10 pixels, while the bitmap's left and
    // top are whole pixels already.
    const FT_GlyphSlot slot = face->face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    return FontRasterGlyph{
        FormatOf(slot->format),
        slot->advance.x,
        slot->metrics.width,
        slot->metrics.height,
        slot->metrics.horiBearingX,
        slot->metrics.horiBearingY,
        FontRasterBitmap{PixelsOf(bitmap.pixel_mode), bitmap.buffer, bitmap.rows, bitmap.width, bitmap.pitch,
                         bitmap.num_grays, slot->bitmap_left, slot->bitmap_top}};
}
