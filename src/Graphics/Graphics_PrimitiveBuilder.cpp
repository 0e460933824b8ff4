// The user primitive builder (draw_primitive_begin, draw_vertex*, draw_primitive_end): up to 1001
// vertices staged, then sent as one batch.
#include "Code/Code_Error.h"
#include "Graphics/Graphics_Colour.h"
#include "Graphics/Graphics_Primitives.h"
#include "Graphics/Graphics_TextureMapping.h"
#include "Graphics_API/Graphics_Device.h"

#include <algorithm>

namespace {

constexpr int32_t kMostVertices = 1001;

struct Builder {
    int32_t kind = 0;
    GR_TextureMapping texture;
    Vertex2DTextured vertices[kMostVertices] = {};
    int32_t count = 0;
};
Builder s_builder;

void Stage(float x, float y, uint32_t colour, float u, float v)
{
    Builder& b = s_builder;
    if (b.count >= kMostVertices)
        return;
    b.texture.Map(&u, &v);
    b.vertices[b.count++] = Vertex2DTextured{x, y, GR_3D_GetDepth(), colour, u, v};
}

}  // namespace

void GR_PrimitiveBegin(int32_t kind, intptr_t texture)
{
    s_builder.count = 0;
    s_builder.kind = kind;
    if (!s_builder.texture.Set(texture)) {
        s_builder.kind = 0;  // no primitive is started: its vertices are not drawn
        Error_ShowAction("Illegal texture supplied.", true);
    }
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
    void* out = Graphics::AllocVerts(b.kind, b.texture.Device(), 24, count);
    if (out != nullptr)
        std::copy_n(b.vertices, count, static_cast<Vertex2DTextured*>(out));
}
