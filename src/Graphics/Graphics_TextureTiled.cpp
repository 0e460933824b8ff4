// The tiled drawers: a slot repeated over a given area, a page entry over the current view area.
#include "Graphics/Graphics_TextureDraw.h"

#include "Graphics/Graphics_Primitives.h"
#include "Graphics/Graphics_TextureQuad.h"

#include <cmath>

namespace {

// First tile start at or before `low` on the grid through `position` with step `tile` (integers).
int64_t FirstTile(float position, int64_t tile, float low)
{
    // The remainder keeps the sign of the dividend, so a positive one is shifted to put start in
    // (-tile, 0]: position 10 with tile 32 gives 10, then -22.
    int64_t start = std::llround(position) % tile;
    if (start > 0)
        start -= tile;
    // The distance by which the end of that tile falls short of low. With low at 100 it is 90,
    // which rounds up to 3 tiles, so start moves from -22 to 74 and the tile from 74 to 106 covers
    // 100.
    const double behind = static_cast<double>(low) - static_cast<double>(start + tile);
    if (behind > 0)
        start += static_cast<int64_t>(std::ceil(behind / static_cast<double>(tile))) * tile;
    return start;
}

// NaN and infinity have no integer value, so both drawers test here before rounding or casting
// coordinates.
bool Finite(float a, float b, float c, float d)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

}  // namespace

bool GR_Texture_DrawSlotTiled(int32_t id, float xorigin, float yorigin, float x, float y, float xscale, float yscale,
                              bool htiled, bool vtiled, float left, float top, float width, float height,
                              uint32_t colour, float alpha)
{
    const TextureSlot* slot = GR_Texture_GetSlot(id);
    if (slot == nullptr || !Finite(x, y, left, top) || !Finite(width, height, xscale, yscale))
        return false;
    // The step is cut to whole pixels while the quad keeps its exact size: width 33 at scale 0.5
    // steps by 16 but draws 16.5 wide, so neighbours overlap by half a pixel.
    const double tileWd = std::trunc(slot->width * static_cast<double>(xscale));
    const double tileHd = std::trunc(slot->height * static_cast<double>(yscale));
    // Mirrored scales and tiles under one pixel end here; a step of 0 would reach the remainder in
    // FirstTile and the divisions below.
    if (tileWd <= 0 || tileHd <= 0 || tileWd > 1e9 || tileHd > 1e9)
        return false;
    const auto tileW = static_cast<int64_t>(tileWd);
    const auto tileH = static_cast<int64_t>(tileHd);
    const float dl = -xscale * xorigin;
    const float dr = slot->width * xscale + dl;
    const float dt = -yscale * yorigin;
    const float db = slot->height * yscale + dt;

    // An axis that is not tiled gets one tile at the rounded position, whatever the area.
    const int64_t firstX = htiled ? FirstTile(x, tileW, left) : std::llround(x);
    const int64_t firstY = vtiled ? FirstTile(y, tileH, top) : std::llround(y);
    const double right = static_cast<double>(left) + width;
    const double bottom = static_cast<double>(top) + height;
    // Rounded up so that the last tile reaches the right edge: from 74 to 150 with step 32 is
    // 2.375, so 3 columns at 74, 106 and 138. An area ending before the first tile gives 0, and
    // the call still answers true.
    const int64_t columns =
        htiled ? (firstX < right ? static_cast<int64_t>(std::ceil((right - firstX) / tileW)) : 0) : 1;
    const int64_t rows =
        vtiled ? (firstY < bottom ? static_cast<int64_t>(std::ceil((bottom - firstY) / tileH)) : 0) : 1;
    if (columns * rows > kMostTiles)
        return false;

    uint32_t colours[4];
    colours[0] = colours[1] = colours[2] = colours[3] = TextureQuad_RoundedARGB(colour, alpha);
    const float ur = slot->texelU * slot->width;
    const float vb = slot->texelV * slot->height;
    for (int64_t column = 0; column < columns; ++column) {
        // Multiplied from the integer start, so no rounding error builds up across the columns.
        const auto cx = static_cast<float>(firstX + column * tileW);
        for (int64_t row = 0; row < rows; ++row) {
            const auto cy = static_cast<float>(firstY + row * tileH);
            const TextureQuad quad = TextureQuad_Place(cx, cy, dl, dt, dr, db, 0, 1);
            TextureQuad_EmitFan(slot->device, quad, 0, 0, ur, vb, colours);
        }
    }
    return true;
}

// The four unnamed floats are the area, which this drawer ignores: it covers the device's view
// area instead. With neither axis tiled it is a plain DrawEntryExt call.
bool GR_Texture_DrawEntryTiled(TexturePageEntry* entry, float xorigin, float yorigin, float x, float y, float xscale,
                               float yscale, bool htiled, bool vtiled, float, float, float, float, uint32_t colour,
                               float alpha)
{
    if (xscale < 0.0001f || yscale < 0.0001f)
        return false;
    if (!htiled && !vtiled)
        return GR_Texture_DrawEntryExt(entry, xorigin, yorigin, x, y, xscale, yscale, 0, colour, alpha);
    TextureEntryView e;
    if (!TextureQuad_ViewEntry(entry, &e) || !Finite(x, y, xscale, yscale))
        return false;
    // The step is the whole frame, while each quad is only targetW by targetH at the entry's
    // offsets, so a frame's margins remain between tiles.
    const float sx = e.frameW() * xscale;
    const float sy = e.frameH() * yscale;
    if (!(sx > 0) || !(sy > 0))
        return false;  // a frame of no size has no tile step
    const float* view = g_GraphicsDevice.viewArea;
    int64_t columns = 1;
    int64_t rows = 1;
    if (htiled) {
        // fmod lies between -sx and sx, so the first tile starts less than two steps before the
        // view. With x 10, sx 32 and view[0] 100 it is -26 + 100 - 32 = 42; the 2 added to the
        // count below makes up for those steps.
        x = std::fmod(x - view[0], sx) + view[0] - sx;
        const double n = std::trunc((static_cast<double>(view[2]) + sx - 1) / sx + 2);
        // A count too large to cast becomes kMostTiles + 1, which the limit below refuses when the
        // other axis has tiles; NaN becomes 0.
        columns = n > 0 ? (n < 1e9 ? static_cast<int64_t>(n) : kMostTiles + 1) : 0;
    }
    if (vtiled) {
        y = std::fmod(y - view[1], sy) + view[1] - sy;
        const double n = std::trunc((static_cast<double>(view[3]) + sy - 1) / sy + 2);
        rows = n > 0 ? (n < 1e9 ? static_cast<int64_t>(n) : kMostTiles + 1) : 0;
    }
    if (columns * rows > kMostTiles)
        return false;
    if (columns * rows == 0)
        return true;
    // One allocation holds the whole grid, two triangles per tile; the loops write exactly columns
    // * rows * 6 vertices into it.
    auto* v = static_cast<Vertex2DTextured*>(
        Graphics::AllocVerts(4, e.slot->device, 24, static_cast<int32_t>(columns * rows * 6)));
    if (v == nullptr)
        return true;

    uint32_t base[4];
    base[0] = base[1] = base[2] = base[3] = ColourToARGB(colour, alpha);
    // This drawer's own corner order: TL, TR, BR, BL take ids 1, 2, 3, 0.
    uint32_t tagged[4] = {base[3], base[0], base[1], base[2]};
    // The array is ordered by id, BL first, so the colours must be read back below in that same
    // order.
    TextureQuad_CornerIds(tagged);
    const uint32_t cTL = tagged[1], cTR = tagged[2], cBR = tagged[3], cBL = tagged[0];
    const float ul = e.x() * e.slot->texelU;
    const float vt = e.y() * e.slot->texelV;
    const float ur = (e.x() + e.w()) * e.slot->texelU;
    const float vb = (e.y() + e.h()) * e.slot->texelV;
    const float w = e.targetW() * xscale;
    const float h = e.targetH() * yscale;
    const float z = GR_3D_GetDepth();
    float rowTop = y + e.yoffset() * yscale;
    for (int64_t row = 0; row < rows; ++row, rowTop += sy) {
        float columnLeft = x + e.xoffset() * xscale;
        for (int64_t column = 0; column < columns; ++column, columnLeft += sx) {
            const Vertex2DTextured bl{columnLeft, rowTop + h, z, cBL, ul, vb};
            const Vertex2DTextured tl{columnLeft, rowTop, z, cTL, ul, vt};
            const Vertex2DTextured tr{columnLeft + w, rowTop, z, cTR, ur, vt};
            const Vertex2DTextured br{columnLeft + w, rowTop + h, z, cBR, ur, vb};
            *v++ = bl;
            *v++ = tl;
            *v++ = tr;
            *v++ = tr;
            *v++ = br;
            *v++ = bl;
        }
    }
    return true;
}
