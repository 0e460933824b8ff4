// The glyph cache of a FreeType font: one texture of equal cells into which glyphs are rendered on
// first use; when every cell is taken the cell rendered longest ago is reused. The cache keeps the
// system-memory copy of its texture and uploads only the cell it touched.
#pragma once

#include <cstdint>
#include <list>

struct D3DTexture;
struct FontGlyph;
struct FontRasterFace;

class GlyphCache {
public:
    struct Cell {
        FontGlyph* glyph = nullptr;  // null while empty
        int32_t x = 0;               // top-left texel
        int32_t y = 0;
    };

    static constexpr int32_t kTextureSize = 512;
    static constexpr int32_t kLargestTexture = 4096;
    static constexpr int32_t kGap = 2;

    GlyphCache() = default;
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // Cells sized from the face's size metrics on a texture of at least width x height, grown
    // (up to kLargestTexture a side) until one cell fits. False, with nothing made, when even that
    // texture cannot hold a cell. Without a device there is no texture, but the cells are kept.
    bool Init(int32_t width, int32_t height, FontRasterFace* face);
    // Renders the glyph into the least recently used cell (evicting its glyph) and answers it;
    // nullptr when the cache has no cells.
    const Cell* RenderGlyph(FontGlyph* glyph);
    // Frees the cells and the texture.
    void FreeCells();

    D3DTexture* Texture() const { return m_texture; }
    int32_t CellCount() const { return static_cast<int32_t>(m_cells.size()); }
    int32_t CellWidth() const { return m_cellWidth; }
    int32_t CellHeight() const { return m_cellHeight; }
    int32_t TextureWidth() const { return m_textureWidth; }
    int32_t TextureHeight() const { return m_textureHeight; }

private:
    // Fills texels of the system-memory copy with transparent white (nothing without one).
    void ClearArea(int32_t x, int32_t y, int32_t width, int32_t height);
    void CopyBitmap(const Cell& cell, uint32_t character);
    void Upload(const Cell& cell);

    std::list<Cell> m_cells;  // most recently used first
    D3DTexture* m_texture = nullptr;
    FontRasterFace* m_face = nullptr;  // the font's face; the font closes it
    int32_t m_cellWidth = 0;
    int32_t m_cellHeight = 0;
    int32_t m_textureWidth = 0;
    int32_t m_textureHeight = 0;
};
