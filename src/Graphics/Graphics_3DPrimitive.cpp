// The 3-D primitive builder: a staging array of at most 1000 vertices (999 for triangle lists),
// drawn when full and restarted with what the primitive needs to continue without a gap.
#include "Graphics/Graphics_3DPrimitive.h"

#include "Code/Code_Error.h"
#include "Graphics/Graphics_Colour.h"
#include "Graphics/Graphics_Model3D.h"
#include "Graphics/Graphics_TextureMapping.h"

#include <algorithm>

namespace {

constexpr int32_t kStagingSize = 1000;
constexpr uint32_t kRedLowBit = 0x00010000;  // bit 0 of the red byte of an ARGB word

struct Primitive3D {
    int32_t kind = 0;
    int32_t limit = 0;
    GR_TextureMapping texture;
    Vertex3D vertices[kStagingSize] = {};
    int32_t count = 0;
};
Primitive3D s_primitive;
GraphicsRecorder* s_recording = nullptr;

int32_t BatchLimit(int32_t kind)
{
    if (kind == 4)
        return 999;
    return kind >= 1 && kind <= 6 ? kStagingSize : 0;
}

// Draws or records the collected vertices; list kinds send whole lines and triangles only.
void Send()
{
    const Primitive3D& p = s_primitive;
    if (p.kind < 1 || p.kind > 6)
        return;
    int32_t count = p.count;
    if (p.kind == 2)
        count -= count % 2;
    else if (p.kind == 4)
        count -= count % 3;
    if (count <= 0)
        return;
    if (s_recording != nullptr) {
        s_recording->AddVertices(p.kind, count, p.vertices);
        return;
    }
    void* out = Graphics::AllocVerts(p.kind, p.texture.Device(), static_cast<int32_t>(sizeof(Vertex3D)), count);
    if (out != nullptr)
        std::copy_n(p.vertices, count, static_cast<Vertex3D*>(out));
}

// Sends a full staging array and keeps what the kind needs to go on: a line strip its last
// vertex, a triangle strip its last two (the second-last twice after an odd count, so the
// winding order carries on), a fan its centre and last vertex.
void FlushPartial()
{
    Primitive3D& p = s_primitive;
    const Vertex3D first = p.vertices[0];
    const Vertex3D secondLast = p.vertices[std::max(p.count - 2, 0)];
    const Vertex3D last = p.vertices[std::max(p.count - 1, 0)];
    const int32_t count = p.count;
    Send();
    p.count = 0;
    if (count == 0)
        return;
    if (p.kind == 3) {
        p.vertices[p.count++] = last;
    } else if (p.kind == 5 && count >= 2) {
        p.vertices[p.count++] = secondLast;
        if (count % 2 != 0)
            p.vertices[p.count++] = secondLast;
        p.vertices[p.count++] = last;
    } else if (p.kind == 6) {
        p.vertices[p.count++] = first;
        p.vertices[p.count++] = last;
    }
}

void StageVertex(const Vertex3D& vertex)
{
    Primitive3D& p = s_primitive;
    if (p.limit <= 0)
        return;  // a kind that draws nothing keeps nothing
    if (p.count >= p.limit)
        FlushPartial();
    Vertex3D v = vertex;
    p.texture.Map(&v.u, &v.v);
    p.vertices[p.count++] = v;
}

}  // namespace

uint32_t GR_3D_DrawColourWord()
{
    return GR_GetDrawColourARGB() & ~kRedLowBit;
}

uint32_t GR_3D_ExplicitColourWord(uint32_t colour, double alpha)
{
    return ColourAlphaToARGB(colour | 1u, AlphaToByte(alpha));
}

void GR_3D_PrimitiveBegin(int32_t kind, int64_t texture)
{
    Primitive3D& p = s_primitive;
    p.count = 0;
    p.kind = kind;
    p.limit = BatchLimit(kind);
    if (!p.texture.Set(texture)) {
        p.kind = 0;
        p.limit = 0;
        Error_ShowAction("Illegal texture supplied.", true);
    }
}

void GR_3D_PrimitiveEnd()
{
    Send();
}

void GR_3D_Vertex(float x, float y, float z)
{
    StageVertex(Vertex3D{x, y, z, 0, 0, 0, GR_3D_DrawColourWord(), 0, 0});
}

void GR_3D_VertexColour(float x, float y, float z, uint32_t colour, double alpha)
{
    StageVertex(Vertex3D{x, y, z, 0, 0, 0, GR_3D_ExplicitColourWord(colour, alpha), 0, 0});
}

void GR_3D_VertexTexture(float x, float y, float z, float u, float v)
{
    StageVertex(Vertex3D{x, y, z, 0, 0, 0, GR_3D_DrawColourWord(), u, v});
}

void GR_3D_VertexTextureColour(float x, float y, float z, float u, float v, uint32_t colour, double alpha)
{
    StageVertex(Vertex3D{x, y, z, 0, 0, 0, GR_3D_ExplicitColourWord(colour, alpha), u, v});
}

void GR_3D_VertexNormal(float x, float y, float z, float nx, float ny, float nz)
{
    StageVertex(Vertex3D{x, y, z, nx, ny, nz, GR_3D_DrawColourWord(), 0, 0});
}

void GR_3D_VertexNormalColour(float x, float y, float z, float nx, float ny, float nz, uint32_t colour, double alpha)
{
    StageVertex(Vertex3D{x, y, z, nx, ny, nz, GR_3D_ExplicitColourWord(colour, alpha), 0, 0});
}

void GR_3D_VertexNormalTexture(float x, float y, float z, float nx, float ny, float nz, float u, float v)
{
    StageVertex(Vertex3D{x, y, z, nx, ny, nz, GR_3D_DrawColourWord(), u, v});
}

void GR_3D_VertexNormalTextureColour(float x, float y, float z, float nx, float ny, float nz, float u, float v,
                                     uint32_t colour, double alpha)
{
    StageVertex(Vertex3D{x, y, z, nx, ny, nz, GR_3D_ExplicitColourWord(colour, alpha), u, v});
}

void GR_3D_SetRecording(GraphicsRecorder* recorder)
{
    s_recording = recorder;
}

GraphicsRecorder* GR_3D_GetRecording()
{
    return s_recording;
}
