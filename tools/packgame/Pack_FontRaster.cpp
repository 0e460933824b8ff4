/*
 * Renders a range of characters of an in-memory font with FreeType and packs them on a single
 * sheet of white pixels whose alpha is the glyph's coverage. Each character the font has goes
 * through RenderGlyph, which yields its metrics and an image that begins at the top of the text
 * line. DrawSheet then finds a page size that holds all images and fills in the glyph positions.
 * The glyph and image vectors run in parallel by index, so they must grow together. The result is
 * handed out only when every step has succeeded.
 */
#include "packgame/Pack_FontRaster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cstdio>
#include <memory>

#include "packgame/Pack_Atlas.h"
#include "packgame/Pack_Shelf.h"

namespace packgame {

namespace {

constexpr int kGlyphPadding = 1;

// FT_Done_FreeType also destroys the faces still open in the library, so a face has to be released
// first. Pack_RasterFont ensures this by declaring its FacePtr after its LibraryPtr.
struct SLibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct SFaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryPtr = std::unique_ptr<FT_LibraryRec_, SLibraryDeleter>;
using FacePtr = std::unique_ptr<FT_FaceRec_, SFaceDeleter>;

// Rounds a FreeType 26.6 length, 64 units to a pixel, up to whole pixels: 64 gives 1 and 65 gives
// 2.
int CeilPixels(FT_Pos value)
{
    return static_cast<int>((value + 63) >> 6);
}

std::string CharacterName(int character)
{
    char text[16];
    snprintf(text, sizeof(text), "U+%04X", static_cast<unsigned>(character));
    return text;
}

// Coverage of pixel (x, row) of a rendered bitmap, 0..255.
uint8_t Coverage(const FT_Bitmap& bitmap, int x, int row)
{
    // With a negative pitch the buffer begins with the bottom row: for 10 rows and a pitch of -16,
    // row 0 lies 9 * 16 = 144 bytes in.
    const int pitch = bitmap.pitch;
    const unsigned char* line = pitch >= 0 ? bitmap.buffer + static_cast<ptrdiff_t>(row) * pitch
                                           : bitmap.buffer + static_cast<ptrdiff_t>(bitmap.rows - 1 - row) * -pitch;
    // One bit per pixel, the highest bit leftmost: x = 10 is byte 1, mask 0x20.
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
        return (line[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        // Stretches the bitmap's own grey scale to 0..255. With 256 greys the value is unchanged;
        // with 5 greys, 4 becomes 255 and 2 becomes 127.
        const unsigned levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
        return static_cast<uint8_t>(std::min(255u, line[x] * 255u / levels));
    }
    // A pixel mode other than these two counts as uncovered, so such a glyph keeps its size and
    // advance but is transparent.
    return 0;
}

// Renders one character; its image is left empty when the glyph has no pixels.
bool RenderGlyph(FT_Face face, const SPackFontRequest& request, int ascender, int character, SPackGlyph& glyph,
                 SPackImage& image, std::string& error)
{
    const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(character));
    FT_Error status = FT_Load_Glyph(face, index, FT_LOAD_DEFAULT);
    FT_GlyphSlot slot = face->glyph;
    // A bold face is drawn as it is; only a regular one is thickened for a bold font.
    if (status == 0 && request.bold && (face->style_flags & FT_STYLE_FLAG_BOLD) == 0)
        FT_GlyphSlot_Embolden(slot);
    // Thickening and slanting work on the glyph before it is rendered, so both must come ahead of
    // FT_Render_Glyph.
    if (status == 0 && request.italic)
        FT_GlyphSlot_Oblique(slot);
    // A glyph loaded from an embedded bitmap already consists of pixels and needs no rendering.
    if (status == 0 && slot->format != FT_GLYPH_FORMAT_BITMAP)
        status = FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL);
    if (status != 0) {
        error =
            "cannot render character " + CharacterName(character) + " (FreeType error " + std::to_string(status) + ")";
        return false;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    const int rows = static_cast<int>(bitmap.rows);
    // The image includes the blank rows down from the line's top, so no vertical offset has to be
    // stored. With an ascender of 20 and a bitmap_top of 14, top is 6, and 14 bitmap rows give a
    // height of 20.
    const int top = ascender - slot->bitmap_top;  // line rows above the glyph's first row
    glyph.character = static_cast<uint16_t>(character);
    glyph.shift = CeilPixels(slot->advance.x);
    glyph.offset = slot->bitmap_left;
    glyph.width = static_cast<int>(bitmap.width);
    // Rows above the line's top cannot be drawn from it and are cut off.
    glyph.height = std::max(0, top + rows);
    image = SPackImage();
    // A space ends here with its advance set. Its width is 0, but its height can still be positive
    // and then counts towards the line height.
    if (glyph.width == 0 || glyph.height == 0)
        return true;
    if (glyph.width > kPackImageMaxSide || glyph.height > kPackImageMaxSide) {
        error = "character " + CharacterName(character) + " is too large for a texture page";
        return false;
    }
    image = SPackImage(glyph.width, glyph.height);
    // If the glyph rises above the line, top is negative and the loop skips that many rows: a top
    // of -3 starts at row 3, which lands on image row 0.
    for (int row = std::max(0, -top); row < rows; ++row) {
        for (int x = 0; x < glyph.width; ++x) {
            uint8_t* pixel = image.Pixel(x, top + row);
            pixel[0] = pixel[1] = pixel[2] = 255;
            pixel[3] = Coverage(bitmap, x, row);
        }
    }
    return true;
}

// Places the glyph images on the smallest square sheet that holds them all and draws it.
bool DrawSheet(std::vector<SPackGlyph>& glyphs, const std::vector<SPackImage>& images, SPackImage& sheet)
{
    std::vector<SPackSize> sizes;
    for (const SPackImage& image : images)
        sizes.push_back(SPackSize{image.width, image.height});
    std::vector<SPackPlace> places;
    std::vector<SPackPageExtent> extents;
    // Tries sides of 64, 128, 256 and so on, capped at kPackImageMaxSide. A try fails if the
    // images cannot be placed or need a second page; failing at the cap ends the search.
    for (int side = 64;; side *= 2) {
        const int pageSide = std::min(side, kPackImageMaxSide);
        if (Pack_ShelfPlace(sizes, pageSide, kGlyphPadding, places, extents) && extents.size() <= 1)
            break;
        if (pageSide == kPackImageMaxSide)
            return false;
    }
    // A font of blank glyphs still gets a one-pixel sheet so it has a page rectangle.
    sheet = extents.empty() ? SPackImage(1, 1) : SPackImage(extents[0].width, extents[0].height);
    // Blank glyphs are passed over and keep the position they had; the others rely on places
    // having the same order as images.
    for (size_t i = 0; i < glyphs.size(); ++i) {
        if (images[i].width == 0 || images[i].height == 0)
            continue;
        glyphs[i].x = places[i].x;
        glyphs[i].y = places[i].y;
        sheet.Blit(images[i], places[i].x, places[i].y);
    }
    return true;
}

}  // namespace

// Sets error and returns false on failure, leaving out untouched.
bool Pack_RasterFont(const SPackFontRequest& request, SPackFontRaster& out, std::string& error)
{
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) {
        error = "cannot start FreeType";
        return false;
    }
    LibraryPtr library(rawLibrary);
    FT_Face rawFace = nullptr;
    // FreeType reads from the caller's buffer without copying it, so request.data must stay valid
    // until the face is released. Index 0 takes the first face of a collection.
    if (request.data == nullptr ||
        FT_New_Memory_Face(library.get(), request.data, static_cast<FT_Long>(request.size), 0, &rawFace) != 0) {
        error = "not a font file FreeType can open";
        return false;
    }
    FacePtr face(rawFace);
    const auto dpi = static_cast<FT_UInt>(request.dpi);
    // Sizes are in 1/64 point, and a width of 0 means the same as the height. 12 points at 96 dpi
    // make 16 pixels.
    if (FT_Set_Char_Size(face.get(), 0, static_cast<FT_F26Dot6>(request.points) * 64, dpi, dpi) != 0) {
        error = "cannot set the font to " + std::to_string(request.points) + " points at " +
                std::to_string(request.dpi) + " dpi";
        return false;
    }
    if (FT_Select_Charmap(face.get(), FT_ENCODING_UNICODE) != 0) {
        error = "the font has no Unicode character map";
        return false;
    }

    const int ascender = CeilPixels(face->size->metrics.ascender);
    std::vector<SPackGlyph> glyphs;
    std::vector<SPackImage> images;
    for (int character = request.first; character <= request.last; ++character) {
        // Index 0 is the font's missing-character glyph. Skipping it means the glyph list can have
        // gaps, though it stays in ascending order.
        if (FT_Get_Char_Index(face.get(), static_cast<FT_ULong>(character)) == 0)
            continue;
        SPackGlyph glyph;
        SPackImage image;
        if (!RenderGlyph(face.get(), request, ascender, character, glyph, image, error))
            return false;
        glyphs.push_back(glyph);
        images.push_back(std::move(image));
    }
    if (glyphs.empty()) {
        error = "the font has none of the characters " + CharacterName(request.first) + " to " +
                CharacterName(request.last);
        return false;
    }
    SPackImage sheet;
    if (!DrawSheet(glyphs, images, sheet)) {
        error = "the glyphs do not fit one texture page; use a smaller size or fewer characters";
        return false;
    }

    out.faceName = face->family_name ? face->family_name : "";
    out.sheet = std::move(sheet);
    out.lineHeight = 0;
    // Must run before the glyphs are moved out below.
    for (const SPackGlyph& glyph : glyphs)
        out.lineHeight = std::max(out.lineHeight, glyph.height);
    out.glyphs = std::move(glyphs);
    return true;
}

}  // namespace packgame
