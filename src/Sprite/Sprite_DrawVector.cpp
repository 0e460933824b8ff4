// Drawing vector frames: each instance's meshes transformed by the instance matrix and the frame
// transform (origin, scale, rotation, position) and queued as untextured triangle lists.
#include "Graphics/Graphics_Primitives.h"
#include "Graphics/Graphics_TextureDraw.h"
#include "Graphics_API/Graphics_Device.h"
#include "Sprite/Sprite_Class.h"
#include "Sprite/Sprite_Vector.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDegreesToRadians = 3.1415927f / 180.0f;

struct FrameTransform {
    float xorigin, yorigin, x, y, xscale, yscale, sin, cos;
    void Apply(const VectorInstance& instance, float px, float py, float* ox, float* oy) const
    {
        const float* m = instance.matrix;  // a, c, tx, b, d, ty
        const float wx = (m[0] * px + m[1] * py + m[2] - xorigin) * xscale;
        const float wy = (m[3] * px + m[4] * py + m[5] - yorigin) * yscale;
        *ox = x + wx * cos + wy * sin;
        *oy = y - wx * sin + wy * cos;
    }
};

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

void EmitTriangles(const FrameTransform& t, const VectorInstance& instance, const std::vector<float>& vertices,
                   const std::vector<uint16_t>& triangles, uint32_t colour)
{
    if (triangles.empty())
        return;
    const auto count = static_cast<int32_t>(std::min<size_t>(triangles.size(), 65536 * 3));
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

}  // namespace

void CSprite::DrawVector(int32_t frame, float xorigin, float yorigin, float x, float y, float xscale, float yscale,
                         float angle, uint32_t colour, float alpha)
{
    if (vectorData == nullptr || vectorData->frames.empty() || vectorData->items.empty())
        return;
    const auto frames = static_cast<int32_t>(vectorData->frames.size());
    int32_t at = frame % frames;
    if (at < 0)
        at += frames;
    const float radians = angle * kDegreesToRadians;
    const FrameTransform t{xorigin, yorigin, x, y, xscale, yscale, std::sin(radians), std::cos(radians)};
    const uint32_t draw = ColourToARGB(colour, alpha);
    for (const VectorInstance& instance : vectorData->frames[static_cast<size_t>(at)].instances) {
        if (instance.clipDepth > 0 || instance.item < 0 ||
            static_cast<size_t>(instance.item) >= vectorData->items.size())
            continue;
        const VectorItem& item = vectorData->items[static_cast<size_t>(instance.item)];
        if (item.kind != kItemShape)
            continue;
        for (const VectorSubShape& shape : item.subShapes) {
            for (const VectorMesh& mesh : shape.meshes) {
                if (mesh.fillStyle >= 0 && static_cast<size_t>(mesh.fillStyle) < shape.fills.size()) {
                    const VectorFillStyle& fill = shape.fills[static_cast<size_t>(mesh.fillStyle)];
                    if (fill.type == kFillSolid)
                        EmitTriangles(t, instance, mesh.vertices, mesh.triangles,
                                      SolidColour(fill.colour, draw, instance));
                }
                if (mesh.lineColour >= 0 && static_cast<size_t>(mesh.lineColour) < shape.lineColours.size())
                    EmitTriangles(t, instance, mesh.lineVertices, mesh.lineTriangles,
                                  LineColour(shape.lineColours[static_cast<size_t>(mesh.lineColour)], draw));
            }
        }
    }
}

void CSprite::DrawVectorTiled(int32_t frame, float x, float y, float xscale, float yscale, float left, float top,
                              float areaWidth, float areaHeight, uint32_t colour, float alpha)
{
    if (xscale == 0 || yscale == 0 || width <= 0 || height <= 0)
        return;
    const float tw = std::fabs(xscale) * static_cast<float>(width);
    const float th = std::fabs(yscale) * static_cast<float>(height);
    const float ox = static_cast<float>(xOrigin) * xscale + (xscale < 0 ? tw : 0);
    const float oy = static_cast<float>(yOrigin) * yscale + (yscale < 0 ? th : 0);
    auto wrap = [](float a, float b) { return b > 0 ? (a / b - std::floor(a / b)) * b : a; };
    float dx = wrap(x - left - ox, tw);
    float dy = wrap(y - top - oy, th);
    if (dx > 0)
        dx -= tw;
    if (dy > 0)
        dy -= th;
    const double columns = std::ceil(areaWidth / tw) + 1;
    const double rows = std::ceil(areaHeight / th) + 1;
    if (!(columns > 0) || !(rows > 0) || columns * rows > static_cast<double>(kMostTiles))
        return;
    for (int32_t row = 0; row < static_cast<int32_t>(rows); ++row) {
        for (int32_t column = 0; column < static_cast<int32_t>(columns); ++column)
            DrawVector(frame, static_cast<float>(xOrigin), static_cast<float>(yOrigin),
                       left + ox + dx + static_cast<float>(column) * tw, top + oy + dy + static_cast<float>(row) * th,
                       xscale, yscale, 0, colour, alpha);
    }
}
