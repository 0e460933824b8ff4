// Cells of the glyph cache, their texture and the rendering of one glyph into a cell.
#include "Font/Font_GlyphCache.h"

#include "Base/Base_FontRaster.h"
#include "Font/Font_FreeType.h"
#include "Font/Font_Glyph.h"
#include "Graphics_API/Graphics_Device.h"

#include <algorithm>
#include <cstring>

namespace {

// One byte each of blue, green, red and alpha per texel in memory, so alpha is byte 3. ClearArea
// and CopyBitmap both index texels this way.
constexpr int32_t kTextureFormat = 6;  // A8R8G8B8
constexpr int32_t kBytesPerTexel = 4;

// Cells that fit a texture side: the rows and columns the cell count is made of.
int32_t CellsAlong(int32_t side, int32_t cell)
{
    // Both borders take a gap and so does each cell: a side of 512 with 20-texel cells gives (512
    // - 4) / 22 = 23. A cell as large as the side gives 0, which makes Init double the side.
    return (side - 2 * GlyphCache::kGap) / (cell + GlyphCache::kGap);
}

}  // namespace

GlyphCache::~GlyphCache()
{
    FreeCells();
}

bool GlyphCache::Init(int32_t width, int32_t height, FontRasterFace* face)
{
    FreeCells();
    FontRasterSizeMetrics metrics{};
    if (face == nullptr || !FontRaster_GetSizeMetrics(face, &metrics))
        return false;
    // The metrics are 26.6 values, so a maximum advance of 1217 (just over 19 pixels) becomes 20.
    // The lower limit of 1 keeps a face with zero metrics from making empty cells.
    const int32_t cellWidth = std::max(1, Font_CeilPixels(metrics.maxAdvance));
    const int32_t cellHeight = std::max(1, Font_CeilPixels(metrics.height));
    // A face too large for the usual texture gets a larger one, so that at least one cell exists.
    while (CellsAlong(width, cellWidth) < 1 && width < kLargestTexture)
        width *= 2;
    while (CellsAlong(height, cellHeight) < 1 && height < kLargestTexture)
        height *= 2;
    const int32_t count = CellsAlong(height, cellHeight) * CellsAlong(width, cellWidth);
    if (count < 1)
        return false;

    // Members are set only once a cell is known to fit. FreeCells has already run, so a failed
    // call leaves no cells, no face and no texture.
    m_face = face;
    m_cellWidth = cellWidth;
    m_cellHeight = cellHeight;
    m_textureWidth = width;
    m_textureHeight = height;
    m_texture = Graphics::IsOpen() ? Graphics::CreateTexture(width, height, 1, 0, kTextureFormat) : nullptr;
    // The whole texture is cleared and uploaded once, because later uploads cover single cells and
    // would never reach the gaps between them.
    if (m_texture != nullptr && m_texture->system != nullptr) {
        ClearArea(0, 0, m_texture->Width(), m_texture->Height());
        Graphics::UpdateSystemMemoryCopy(m_texture, 0, 0, m_texture->Width(), m_texture->Height());
    }

    int32_t x = kGap;
    int32_t y = kGap;
    for (int32_t i = 0; i < count; ++i) {
        // Cells run left to right, then down: with 20-texel cells on a 512 side, x goes 2, 24, up
        // to 486, and 508 exceeds 492, so a new row starts. RenderGlyph takes cells from the back,
        // so the last one made is filled first.
        m_cells.push_back(Cell{nullptr, x, y});
        x += cellWidth + kGap;
        if (x > width - cellWidth) {
            x = kGap;
            y += cellHeight + kGap;
        }
    }
    return true;
}

// Call this for a glyph whose NotCached() is true: no search is made for a cell it already has, so
// a cached glyph would end up in two.
const GlyphCache::Cell* GlyphCache::RenderGlyph(FontGlyph* glyph)
{
    if (m_cells.empty() || glyph == nullptr)
        return nullptr;
    // Moving the last node to the front makes the list order the order of rendering. Unused cells
    // stay at the back, so nothing is evicted until every cell has been filled. Drawing a cached
    // glyph again does not move its cell.
    m_cells.splice(m_cells.begin(), m_cells, std::prev(m_cells.end()));
    Cell& cell = m_cells.front();
    if (cell.glyph != nullptr) {
        // The -1 pair makes NotCached() true, so the evicted glyph can be recognised as needing a
        // new render. The write goes through the stored pointer, so a glyph must stay alive and in
        // place while a cell refers to it.
        cell.glyph->x = -1;
        cell.glyph->y = -1;
        // Quads of the evicted glyph may still wait in the batch: draw them before the texels change.
        if (m_texture != nullptr)
            Graphics::ForgetBatchTexture(m_texture);
    }
    cell.glyph = glyph;
    glyph->x = static_cast<int16_t>(cell.x);
    glyph->y = static_cast<int16_t>(cell.y);
    // The cell is cleared first because the new bitmap may be smaller than the old one, whose
    // edges would otherwise remain visible.
    ClearArea(cell.x, cell.y, m_cellWidth, m_cellHeight);
    CopyBitmap(cell, glyph->character);
    Upload(cell);
    return &cell;
}

void GlyphCache::FreeCells()
{
    m_cells.clear();
    if (m_texture != nullptr) {
        // The batch must let go of the texture before it is freed, as queued quads may still use
        // it. The glyphs' own coordinates are not reset here.
        Graphics::ForgetBatchTexture(m_texture);
        Graphics::FreeTexture(m_texture);
    }
    m_texture = nullptr;
    m_face = nullptr;
}

void GlyphCache::ClearArea(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (m_texture == nullptr || m_texture->system == nullptr)
        return;
    const int32_t pitch = kBytesPerTexel * m_texture->Width();
    for (int32_t row = 0; row < height; ++row) {
        uint8_t* texel = m_texture->system + static_cast<size_t>(y + row) * pitch + x * kBytesPerTexel;
        for (int32_t column = 0; column < width; ++column, texel += kBytesPerTexel) {
            // Colour is white everywhere and only alpha varies, so CopyBitmap has just one byte
            // per texel to write and filtered edges do not darken.
            texel[0] = texel[1] = texel[2] = 255;
            texel[3] = 0;
        }
    }
}

void GlyphCache::CopyBitmap(const Cell& cell, uint32_t character)
{
    if (m_texture == nullptr || m_texture->system == nullptr || m_face == nullptr)
        return;
    const unsigned index = FontRaster_CharIndex(m_face, character);
    // On failure the cell stays transparent but still belongs to the glyph, which counts as cached
    // and is not rendered again until evicted.
    if (FontRaster_LoadGlyph(m_face, index, kFontRasterLoadDefault) != 0 || FontRaster_Render(m_face) != 0)
        return;
    const FontRasterGlyph glyph = FontRaster_GetGlyph(m_face);
    const FontRasterBitmap& bitmap = glyph.bitmap;
    if (bitmap.pixels != FontRasterPixels::Gray || bitmap.buffer == nullptr)
        return;
    FontRasterSizeMetrics metrics{};
    FontRaster_GetSizeMetrics(m_face, &metrics);
    // Rows between the cell's top and the bitmap's top, which puts all glyphs on one baseline:
    // ascender 1000 and bearing 768 leave 232, rounded up to 4 pixels.
    const int32_t top = Font_CeilPixels(metrics.ascender - glyph.bearingY);
    const int32_t pitch = kBytesPerTexel * m_texture->Width();
    const int32_t rows = static_cast<int32_t>(bitmap.rows);
    const int32_t columns = std::min(static_cast<int32_t>(bitmap.width), m_cellWidth);
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t row = top + r;
        // Rows outside the cell are dropped, as are columns beyond its width, so an oversized
        // glyph cannot overwrite its neighbours.
        if (row < 0 || row >= m_cellHeight)
            continue;
        // A negative pitch means the rows lie bottom up from the buffer start: with 10 rows and
        // pitch -8, the top row begins at byte 72.
        const unsigned char* source = bitmap.pitch >= 0
                                          ? bitmap.buffer + static_cast<ptrdiff_t>(r) * bitmap.pitch
                                          : bitmap.buffer + static_cast<ptrdiff_t>(rows - 1 - r) * -bitmap.pitch;
        uint8_t* texel = m_texture->system + static_cast<size_t>(cell.y + row) * pitch + cell.x * kBytesPerTexel;
        for (int32_t c = 0; c < columns; ++c)
            texel[c * kBytesPerTexel + 3] = source[c];
    }
}

void GlyphCache::Upload(const Cell& cell)
{
    if (m_texture != nullptr)
        Graphics::UpdateSystemMemoryCopy(m_texture, cell.x, cell.y, m_cellWidth, m_cellHeight);
}
