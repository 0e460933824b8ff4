// The overlay's font image when the program has none built in: DejaVu Sans Mono at 8 pixels,
// characters 33 to 126 in 6 x 8 cells, 32 cells to a row from character 32, on a 256 x 128 image of
// white texels whose alpha is the glyph's coverage. The overlay draws from exactly these cells.
#include "Base/Base_FontFiles.h"
#include "Font/Font_FreeType.h"
#include "Graphics/Graphics_Texture.h"
#include "Run/Run_Profiler.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr int32_t kImageWidth = 256;
constexpr int32_t kImageHeight = 128;
constexpr int32_t kCellWidth = 6;
constexpr int32_t kCellHeight = 8;
constexpr int32_t kCellsPerRow = 32;

// Copies the rendered glyph of `c` into its cell, clipped to the cell.
void PlaceGlyph(FT_Face face, int32_t c, int32_t baseline, std::vector<uint32_t>& pixels)
{
    if (FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_RENDER) != 0)
        return;
    const FT_GlyphSlot glyph = face->glyph;
    const FT_Bitmap& bitmap = glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
        return;
    const int32_t cellX = (c - 32) % kCellsPerRow * kCellWidth;
    const int32_t cellY = (c - 32) / kCellsPerRow * kCellHeight;
    for (int32_t row = 0; row < static_cast<int32_t>(bitmap.rows); ++row) {
        const int32_t y = baseline - glyph->bitmap_top + row;
        if (y < 0 || y >= kCellHeight)
            continue;
        for (int32_t column = 0; column < static_cast<int32_t>(bitmap.width); ++column) {
            const int32_t x = glyph->bitmap_left + column;
            if (x < 0 || x >= kCellWidth)
                continue;
            const uint8_t coverage = bitmap.buffer[row * bitmap.pitch + column];
            uint32_t& texel = pixels[static_cast<size_t>(cellY + y) * kImageWidth + static_cast<size_t>(cellX + x)];
            texel = std::max(texel >> 24, uint32_t{coverage}) << 24 | 0xFFFFFFu;
        }
    }
}

}  // namespace

int32_t Overlay_MakeFontTexture()
{
    FontFile file;
    if (!FontFiles_Resolve("DejaVu Sans Mono", false, false, &file))
        return -1;
    Font_InitFreeType();
    FT_Library library = Font_FreeTypeLibrary();
    FT_Face face = nullptr;
    if (library == nullptr || FT_New_Face(library, file.path.c_str(), 0, &face) != 0)
        return -1;
    std::vector<uint32_t> pixels(static_cast<size_t>(kImageWidth) * kImageHeight, 0x00FFFFFFu);
    if (FT_Set_Pixel_Sizes(face, 0, kCellHeight) == 0) {
        const int32_t ascender = static_cast<int32_t>(face->size->metrics.ascender >> 6);
        const int32_t baseline = std::clamp(ascender, 1, kCellHeight - 1);
        for (int32_t c = 33; c <= 126; ++c)
            PlaceGlyph(face, c, baseline, pixels);
    }
    FT_Done_Face(face);
    return GR_Texture_CreateFromPixels(kImageWidth, kImageHeight, pixels.data(), pixels.size() * sizeof(uint32_t));
}
