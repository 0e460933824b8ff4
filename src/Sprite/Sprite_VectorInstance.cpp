// Queuing the triangles of one vector instance: solid fills with the instance's colour transform,
// gradient fills on their gradient texture, bitmap fills on the bitmap item's texture, and lines.
#include "Graphics/Graphics_Primitives.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics_API/Graphics_Device.h"
#include "Sprite/Sprite_Vector.h"
#include "Sprite/Sprite_VectorDraw.h"

#include <algorithm>
#include <cmath>

namespace {

// Fill matrices work on the stored coordinates (twentieths of a pixel); meshes hold pixels.
constexpr float kTwipsPerPixel = 20.0f;
// A gradient's matrix maps the shape into a square 32768 twentieths wide centred on 0.
constexpr float kGradientSquare = 32768.0f;
constexpr size_t kMostIndices = 65536 * 3;

// Sampler addressing values of the render-state cache.
constexpr uint32_t kAddressWrap = 0;
constexpr uint32_t kAddressClamp = 1;

uint32_t Channel(uint32_t argb, int shift)
{
    return (argb >> shift) & 0xFF;
}

// Solid fill colour: per channel add + ((fill * draw) >> 8) * multiply >> 8 (256 = 1), limited to
// 0..255.
uint32_t SolidColour(uint32_t fill, uint32_t draw, const VectorInstance& instance)
{
    static constexpr int kShift[4] = {16, 8, 0, 24};  // red, green, blue, alpha
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        const float mixed = static_cast<float>((Channel(fill, kShift[c]) * Channel(draw, kShift[c])) >> 8);
        const float value = instance.colourAdd[c] + mixed * instance.colourMultiply[c] / 256.0f;
        const float clamped = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 255.0f);
        out |= static_cast<uint32_t>(clamped) << kShift[c];
    }
    return out;
}

// Line colour: channels times the draw colour's (out of 256), alpha times the draw alpha.
uint32_t LineColour(uint32_t line, uint32_t draw)
{
    uint32_t out = ((Channel(line, 24) * Channel(draw, 24)) >> 8) << 24;
    for (int shift : {16, 8, 0})
        out |= ((Channel(line, shift) * Channel(draw, shift)) / 256) << shift;
    return out;
}

int32_t IndexCount(const std::vector<uint16_t>& triangles)
{
    return static_cast<int32_t>(std::min(triangles.size(), kMostIndices));
}

void EmitSolid(const VectorFrameTransform& t, const VectorInstance& instance, const std::vector<float>& vertices,
               const std::vector<uint16_t>& triangles, uint32_t colour)
{
    if (triangles.empty())
        return;
    const int32_t count = IndexCount(triangles);
    auto* v = static_cast<Vertex2D*>(Graphics::AllocVerts(4, nullptr, 16, count));
    if (v == nullptr)
        return;
    const float z = GR_3D_GetDepth();
    for (int32_t i = 0; i < count; ++i) {
        const size_t at = static_cast<size_t>(triangles[static_cast<size_t>(i)]) * 2;
        float px = 0, py = 0;
        if (at + 1 < vertices.size())
            t.Apply(instance, vertices[at], vertices[at + 1], &px, &py);
        v[i] = Vertex2D{px, py, z, colour};
    }
}

// Texture coordinates of a textured fill: the fill matrix applied to the stored position, then
// scaled (u, v) = value * scale + offset.
struct FillMapping {
    const float* matrix;  // a, c, tx, b, d, ty
    float uScale, vScale, offset;
};

void EmitTextured(const VectorFrameTransform& t, const VectorInstance& instance, const VectorMesh& mesh,
                  D3DTexture* texture, const FillMapping& map, uint32_t colour)
{
    if (mesh.triangles.empty())
        return;
    const int32_t count = IndexCount(mesh.triangles);
    auto* v = static_cast<Vertex2DTextured*>(Graphics::AllocVerts(4, texture, 24, count));
    if (v == nullptr)
        return;
    const float z = GR_3D_GetDepth();
    const float* m = map.matrix;
    for (int32_t i = 0; i < count; ++i) {
        const size_t at = static_cast<size_t>(mesh.triangles[static_cast<size_t>(i)]) * 2;
        float px = 0, py = 0, u = 0, w = 0;
        if (at + 1 < mesh.vertices.size()) {
            const float sx = mesh.vertices[at];
            const float sy = mesh.vertices[at + 1];
            t.Apply(instance, sx, sy, &px, &py);
            const float x = sx * kTwipsPerPixel;
            const float y = sy * kTwipsPerPixel;
            u = (m[0] * x + m[1] * y + m[2]) * map.uScale + map.offset;
            w = (m[3] * x + m[4] * y + m[5]) * map.vScale + map.offset;
        }
        v[i] = Vertex2DTextured{px, py, z, colour, u, w};
    }
}

void SetStageZeroAddressing(uint32_t mode)
{
    RenderStateCache::SetSampler(0, 2, mode);
    RenderStateCache::SetSampler(0, 3, mode);
}

void EmitFill(const CVectorSprite& sprite, const VectorFrameTransform& t, const VectorInstance& instance,
              const VectorFillStyle& fill, const VectorMesh& mesh, uint32_t draw)
{
    switch (fill.type) {
    case kFillSolid:
        EmitSolid(t, instance, mesh.vertices, mesh.triangles, SolidColour(fill.colour, draw, instance));
        return;
    case kFillGradient: {
        const TextureSlot* slot = GR_Texture_GetSlot(fill.texture);
        if (slot == nullptr)
            return;
        SetStageZeroAddressing(kAddressClamp);
        const FillMapping map{fill.matrix, 1.0f / kGradientSquare, 1.0f / kGradientSquare, 0.5f};
        EmitTextured(t, instance, mesh, slot->device, map, draw);
        return;
    }
    case kFillBitmap: {
        if (fill.bitmapItem < 0 || static_cast<size_t>(fill.bitmapItem) >= sprite.items.size())
            return;
        const VectorItem& item = sprite.items[static_cast<size_t>(fill.bitmapItem)];
        const TextureSlot* slot = item.kind == kItemBitmap ? GR_Texture_GetSlot(item.bitmap.texture) : nullptr;
        if (slot == nullptr || item.bitmap.decodedWidth <= 0 || item.bitmap.decodedHeight <= 0)
            return;
        // Flags 1 and 3 hold the bitmap's edge beyond it, 0 and 2 repeat it. The texture holds the
        // bitmap stretched to its whole size, so bitmap pixels map through the decoded size.
        SetStageZeroAddressing((fill.bitmapFlags & 1) != 0 ? kAddressClamp : kAddressWrap);
        const FillMapping map{fill.matrix, 1.0f / static_cast<float>(item.bitmap.decodedWidth),
                              1.0f / static_cast<float>(item.bitmap.decodedHeight), 0.0f};
        EmitTextured(t, instance, mesh, slot->device, map, draw);
        return;
    }
    default:
        return;
    }
}

}  // namespace

void VectorFrameTransform::Apply(const VectorInstance& instance, float px, float py, float* ox, float* oy) const
{
    const float* m = instance.matrix;  // a, c, tx, b, d, ty
    const float wx = (m[0] * px + m[1] * py + m[2] - xorigin) * xscale;
    const float wy = (m[3] * px + m[4] * py + m[5] - yorigin) * yscale;
    *ox = x + wx * cos + wy * sin;
    *oy = y - wx * sin + wy * cos;
}

void VectorSprite_DrawInstance(const CVectorSprite& sprite, const VectorFrameTransform& transform,
                               const VectorInstance& instance, uint32_t draw)
{
    if (instance.item < 0 || static_cast<size_t>(instance.item) >= sprite.items.size())
        return;
    const VectorItem& item = sprite.items[static_cast<size_t>(instance.item)];
    if (item.kind != kItemShape)
        return;
    for (const VectorSubShape& shape : item.subShapes) {
        for (const VectorMesh& mesh : shape.meshes) {
            if (mesh.fillStyle >= 0 && static_cast<size_t>(mesh.fillStyle) < shape.fills.size())
                EmitFill(sprite, transform, instance, shape.fills[static_cast<size_t>(mesh.fillStyle)], mesh, draw);
            if (mesh.lineColour >= 0 && static_cast<size_t>(mesh.lineColour) < shape.lineColours.size())
                EmitSolid(transform, instance, mesh.lineVertices, mesh.lineTriangles,
                          LineColour(shape.lineColours[static_cast<size_t>(mesh.lineColour)], draw));
        }
    }
}
