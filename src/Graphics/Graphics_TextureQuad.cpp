/*
 * Turns rectangles into four-corner quads and writes them to the vertex batch for the texture
 * drawers. A drawer first gets its slot or entry view, then places the corners, settles the four
 * colours and emits. Corners, colours and vertices share the order TL, TR, BR, BL, and a change to
 * it in one place breaks the others. The corner-id switch is the only state kept here; it affects
 * colours passed through TextureQuad_CornerIds later, not vertices already queued.
 */
#include "Graphics/Graphics_TextureQuad.h"

#include "Graphics/Graphics_Primitives.h"
#include "Graphics/Graphics_TextureDraw.h"

#include <cmath>

namespace {

bool s_cornerIds = false;

Vertex2DTextured At(const TextureQuad& quad, int corner, float z, uint32_t colour, float u, float v)
{
    return Vertex2DTextured{quad.x[corner], quad.y[corner], z, colour, u, v};
}

// Allocates `count` vertices of primitive `kind` and writes the corners TL, TR, BR, BL at the
// current depth into the first four; nullptr when the batch gives none.
Vertex2DTextured* EmitCorners(int32_t kind, int32_t count, D3DTexture* texture, const TextureQuad& quad, float ul,
                              float vt, float ur, float vb, const uint32_t colours[4])
{
    auto* v = static_cast<Vertex2DTextured*>(Graphics::AllocVerts(kind, texture, 24, count));
    if (v == nullptr)
        return nullptr;
    // One depth is read per quad, so all four corners lie at the same z.
    const float z = GR_3D_GetDepth();
    v[0] = At(quad, 0, z, colours[0], ul, vt);
    v[1] = At(quad, 1, z, colours[1], ur, vt);
    v[2] = At(quad, 2, z, colours[2], ur, vb);
    v[3] = At(quad, 3, z, colours[3], ul, vb);
    return v;
}

}  // namespace

void GR_SetCornerIds(bool on)
{
    s_cornerIds = on;
}

bool GR_GetCornerIds()
{
    return s_cornerIds;
}

TextureQuad TextureQuad_Place(float qx, float qy, float left, float top, float right, float bottom, float angle,
                              float threshold)
{
    const float dx[4] = {left, right, right, left};
    const float dy[4] = {top, top, bottom, bottom};
    TextureQuad quad;
    // Small angles skip the sine and cosine, so the corners stay exactly on the given offsets.
    if (std::fabs(angle) < threshold) {
        for (int i = 0; i < 4; ++i) {
            quad.x[i] = qx + dx[i];
            quad.y[i] = qy + dy[i];
        }
        return quad;
    }
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    for (int i = 0; i < 4; ++i) {
        // Since y grows downwards, the sine is subtracted in y to turn anticlockwise. A quarter
        // turn takes the offset (10, 0) to (0, -10), straight up.
        quad.x[i] = qx + dx[i] * c + dy[i] * s;
        quad.y[i] = qy - dx[i] * s + dy[i] * c;
    }
    return quad;
}

uint32_t TextureQuad_RoundedARGB(uint32_t colour, float alpha)
{
    float a = alpha * 255.0f;
    // NaN becomes 0 and the rest is clamped, so the rounded value always fits the top byte.
    a = std::isnan(a) ? 0.0f : std::fmin(std::fmax(a, 0.0f), 255.0f);
    const auto byte = static_cast<uint32_t>(std::lround(a));
    return (ColourToARGB(colour, 1.0) & 0x00FFFFFFu) | byte << 24;
}

void TextureQuad_CornerIds(uint32_t colours[4])
{
    if (!s_cornerIds)
        return;
    constexpr uint32_t kBits = 0x00010001u;
    // Each corner gets its own pair of bits 0 and 16. The old bits are cleared first, so white
    // 0xFFFFFFFF becomes 0xFFFEFFFE at TL and stays as it is at BL.
    const uint32_t set[4] = {0, 0x1u, 0x10000u, kBits};  // TL, TR, BR, BL
    for (int i = 0; i < 4; ++i)
        colours[i] = (colours[i] & ~kBits) | set[i];
}

bool TextureQuad_EmitList(D3DTexture* texture, const TextureQuad& quad, float ul, float vt, float ur, float vb,
                          const uint32_t colours[4])
{
    // The triangles TL, TR, BR and BR, BL, TL from the four corners.
    return EmitCorners(Graphics::kQuadList, 4, texture, quad, ul, vt, ur, vb, colours) != nullptr;
}

bool TextureQuad_EmitFan(D3DTexture* texture, const TextureQuad& quad, float ul, float vt, float ur, float vb,
                         const uint32_t colours[4])
{
    return EmitCorners(6, 4, texture, quad, ul, vt, ur, vb, colours) != nullptr;
}

bool TextureQuad_ViewEntry(const TexturePageEntry* entry, TextureEntryView* out)
{
    if (entry == nullptr)
        return false;
    // The fields are a snapshot, but slot points at the live record in the table, so changes made
    // through it persist.
    out->fields = GR_Texture_ReadEntry(entry);
    out->slot = GR_Texture_GetSlot(out->fields.texture);
    return out->slot != nullptr;
}

void TextureQuad_PatchTargetSize(TexturePageEntry* entry, TextureEntryView* view)
{
    // Both the snapshot and the entry are written, so this draw and later ones agree. Only 0 is
    // replaced; a negative size stays.
    for (const TexturePageField field : {TEXTURE_PAGE_TARGET_WIDTH, TEXTURE_PAGE_TARGET_HEIGHT}) {
        if (view->fields.placement[field] != 0)
            continue;
        view->fields.placement[field] = 1;
        GR_Texture_WriteEntryField(entry, field, 1);
    }
}
