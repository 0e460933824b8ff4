// The overlay's font image when the program has none built in: DejaVu Sans Mono at 8 pixels,
// characters 33 to 126 in 6 x 8 cells, 32 cells to a row from character 32, on a 256 x 128 image of
// white texels whose alpha is the glyph's coverage. The overlay draws from exactly these cells.
#include "Base/Base_FontFiles.h"
#include "Base/Base_FontRaster.h"
#include "Font/Font_FreeType.h"
#include "Graphics/Graphics_Texture.h"
#include "Run/Run_Profiler.h"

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
void PlaceGlyph(FontRasterFace* face, int32_t c, int32_t baseline, std::vector<uint32_t>& pixels)
{
    if (FontRaster_LoadChar(face, static_cast<unsigned long>(c), kFontRasterLoadRender) != 0)
        return;
    const FontRasterBitmap bitmap = FontRaster_GetGlyph(face).bitmap;
    if (bitmap.pixels != FontRasterPixels::Gray)
        return;
    const int32_t cellX = (c - 32) % kCellsPerRow * kCellWidth;
    const int32_t cellY = (c - 32) / kCellsPerRow * kCellHeight;
    for (int32_t row = 0; row < static_cast<int32_t>(bitmap.rows); ++row) {
        const int32_t y = baseline - bitmap.top + row;
        if (y < 0 || y >= kCellHeight)
            continue;
        for (int32_t column = 0; column < static_cast<int32_t>(bitmap.width); ++column) {
            const int32_t x = bitmap.left + column;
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
    FontRasterLibrary* library = Font_FreeTypeLibrary();
    FontRasterFace* opened = nullptr;
    if (library == nullptr || FontRaster_OpenFile(library, file.path.c_str(), &opened) != 0)
        return -1;
    const FontRasterFacePtr face(opened);
    std::vector<uint32_t> pixels(static_cast<size_t>(kImageWidth) * kImageHeight, 0x00FFFFFFu);
    FontRasterSizeMetrics metrics{};
    if (FontRaster_SetPixelSize(face.get(), kCellHeight) == 0 && FontRaster_GetSizeMetrics(face.get(), &metrics)) {
        const int32_t ascender = static_cast<int32_t>(metrics.ascender >> 6);
        const int32_t baseline = std::clamp(ascender, 1, kCellHeight - 1);
        for (int32_t c = 33; c <= 126; ++c)
            PlaceGlyph(face.get(), c, baseline, pixels);
    }
    return GR_Texture_CreateFromPixels(kImageWidth, kImageHeight, pixels.data(), pixels.size() * sizeof(uint32_t));
}
