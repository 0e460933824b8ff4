// The user primitive builder (draw_primitive_begin, draw_vertex*, draw_primitive_end): up to 1001
// vertices staged, then sent as one batch.
#include "Code/Code_Error.h"
#include "Graphics/Graphics_Colour.h"
#include "Graphics/Graphics_Primitives.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics_API/Graphics_Device.h"

#include <algorithm>

namespace {

constexpr int32_t kMostVertices = 1001;

struct Builder {
    int32_t kind = 0;
    int32_t slot = -1;
    // A copy of the page entry's fields: the entry may be freed while the primitive is open.
    bool onEntry = false;
    TexturePageEntry entry = {};
    float allocatedWidth = 1.0f;
    float allocatedHeight = 1.0f;
    Vertex2DTextured vertices[kMostVertices] = {};
    int32_t count = 0;
};
Builder s_builder;

void Stage(float x, float y, uint32_t colour, float u, float v)
{
    Builder& b = s_builder;
    if (b.count >= kMostVertices)
        return;
    if (b.onEntry) {
        u = (static_cast<float>(b.entry.placement[6]) * u + static_cast<float>(b.entry.placement[0])) /
            b.allocatedWidth;
        v = (static_cast<float>(b.entry.placement[7]) * v + static_cast<float>(b.entry.placement[1])) /
            b.allocatedHeight;
    }
    b.vertices[b.count++] = Vertex2DTextured{x, y, GR_3D_GetDepth(), colour, u, v};
}

void Begin(int32_t kind)
{
    s_builder.count = 0;
    s_builder.kind = kind;
    s_builder.slot = -1;
    s_builder.onEntry = false;
    s_builder.allocatedWidth = 1.0f;
    s_builder.allocatedHeight = 1.0f;
}

// Textures the begun primitive with the part of its page the entry locates.
void UseEntry(const TexturePageEntry* entry)
{
    const TexturePageEntry fields = GR_Texture_ReadEntry(entry);
    s_builder.slot = fields.texture;
    D3DTexture* device = GR_Texture_GetDeviceTexture(fields.texture);
    if (device == nullptr)
        return;
    s_builder.onEntry = true;
    s_builder.entry = fields;
    s_builder.allocatedWidth = static_cast<float>(device->Width());
    s_builder.allocatedHeight = static_cast<float>(device->Height());
}

}  // namespace

void GR_PrimitiveBegin(int32_t kind, intptr_t texture)
{
    Begin(kind);
    if (texture == -1)
        return;
    // A slot id or a page-entry handle: a number is never read as an address.
    TextureRef ref;
    if (!GR_Texture_Resolve(texture, &ref)) {
        s_builder.kind = 0;  // no primitive is started: its vertices are not drawn
        Error_ShowAction("Illegal texture supplied.", true);
        return;
    }
    if (ref.entry != nullptr) {
        UseEntry(ref.entry);
        return;
    }
    s_builder.slot = ref.slot;
}

void GR_Vertex(float x, float y)
{
    Stage(x, y, GR_GetDrawColourARGB(), 0.0f, 0.0f);
}

void GR_VertexColour(float x, float y, uint32_t colour, double alpha)
{
    Stage(x, y, ColourAlphaToARGB(colour, AlphaToByte(alpha)), 0.0f, 0.0f);
}

void GR_VertexTexture(float x, float y, float u, float v)
{
    Stage(x, y, GR_GetDrawColourARGB(), u, v);
}

void GR_VertexTextureColour(float x, float y, float u, float v, uint32_t colour, double alpha)
{
    Stage(x, y, ColourAlphaToARGB(colour, AlphaToByte(alpha)), u, v);
}

int32_t GR_PrimitiveVertexCount()
{
    return s_builder.count;
}

void GR_PrimitiveEnd()
{
    const Builder& b = s_builder;
    if (b.kind < 1 || b.kind > 6)
        return;
    // Line and triangle lists join the open batch of their kind: a part-made line or triangle
    // left at the end would pair with the next shape's vertices, so it is not sent.
    int32_t count = b.count;
    if (b.kind == 2)
        count -= count % 2;
    else if (b.kind == 4)
        count -= count % 3;
    if (count == 0)
        return;
    D3DTexture* texture = b.slot >= 0 ? GR_Texture_GetDeviceTexture(b.slot) : nullptr;
    void* out = Graphics::AllocVerts(b.kind, texture, 24, count);
    if (out != nullptr)
        std::copy_n(b.vertices, count, static_cast<Vertex2DTextured*>(out));
}
