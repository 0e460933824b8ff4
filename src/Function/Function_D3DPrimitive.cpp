// The "3D.." builtins that draw: primitives built vertex by vertex and the six shapes. Colours and
// kinds are rounded; a texture is -1, a texture id or a page-entry handle (a value of another kind
// is the argument getters' fatal report, and the primitive or shape is not drawn).
#include "Function/Function_D3D.h"
#include "Function/Function_GraphicsArgs.h"
#include "Graphics/Graphics_3DPrimitive.h"
#include "Graphics/Graphics_3DShapes.h"

namespace {

// Arguments first .. first + count - 1 as floats.
template <int32_t N> struct Floats {
    float v[N];
    Floats(const ScriptValue* args, int32_t first)
    {
        for (int32_t i = 0; i < N; ++i)
            v[i] = Graphic_Float(args, first + i);
    }
};

// The texture argument; false for a value of a kind that names none (already reported).
bool TextureArgument(const ScriptValue* args, int32_t i, int64_t* texture)
{
    const bool usable = Function_IsNumber(&args[i]) || args[i].Kind() == VALUE_PTR;
    *texture = Arg_GetPointerInt(&args[i], i + 1);
    return usable;
}

// Shapes: the corners, the texture, the repeats, then closed and steps where the shape has them.
// `draw` gets the six corner values, the texture and the two repeats.
template <typename Draw> void DrawShape(const ScriptValue* args, Draw draw)
{
    const Floats<6> c(args, 0);
    int64_t texture = -1;
    if (TextureArgument(args, 6, &texture))
        draw(c.v, texture, Graphic_Float(args, 7), Graphic_Float(args, 8));
}

}  // namespace

FUNCTION_BUILTIN(F_D3dPrimitiveBegin)
{
    GR_3D_PrimitiveBegin(Graphic_Int(args, 0), -1);
}

FUNCTION_BUILTIN(F_D3dPrimitiveBeginTexture)
{
    const int32_t kind = Graphic_Int(args, 0);
    int64_t texture = -1;
    const bool usable = TextureArgument(args, 1, &texture);
    GR_3D_PrimitiveBegin(usable ? kind : 0, usable ? texture : -1);
}

FUNCTION_BUILTIN(F_D3dPrimitiveEnd)
{
    GR_3D_PrimitiveEnd();
}

FUNCTION_BUILTIN(F_D3dVertex)
{
    const Floats<3> p(args, 0);
    GR_3D_Vertex(p.v[0], p.v[1], p.v[2]);
}

FUNCTION_BUILTIN(F_D3dVertexColor)
{
    const Floats<3> p(args, 0);
    GR_3D_VertexColour(p.v[0], p.v[1], p.v[2], Graphic_Colour(args, 3), Function_Real(args, 4));
}

FUNCTION_BUILTIN(F_D3dVertexTexture)
{
    const Floats<5> p(args, 0);
    GR_3D_VertexTexture(p.v[0], p.v[1], p.v[2], p.v[3], p.v[4]);
}

FUNCTION_BUILTIN(F_D3dVertexTextureColor)
{
    const Floats<5> p(args, 0);
    GR_3D_VertexTextureColour(p.v[0], p.v[1], p.v[2], p.v[3], p.v[4], Graphic_Colour(args, 5), Function_Real(args, 6));
}

FUNCTION_BUILTIN(F_D3dVertexNormal)
{
    const Floats<6> p(args, 0);
    GR_3D_VertexNormal(p.v[0], p.v[1], p.v[2], p.v[3], p.v[4], p.v[5]);
}

FUNCTION_BUILTIN(F_D3dVertexNormalColor)
{
    const Floats<6> p(args, 0);
    GR_3D_VertexNormalColour(p.v[0], p.v[1], p.v[2], p.v[3], p.v[4], p.v[5], Graphic_Colour(args, 6),
                             Function_Real(args, 7));
}

FUNCTION_BUILTIN(F_D3dVertexNormalTexture)
{
    const Floats<8> p(args, 0);
    GR_3D_VertexNormalTexture(p.v[0], p.v[1], p.v[2], p.v[3], p.v[4], p.v[5], p.v[6], p.v[7]);
}

FUNCTION_BUILTIN(F_D3dVertexNormalTextureColor)
{
    const Floats<8> p(args, 0);
    GR_3D_VertexNormalTextureColour(p.v[0], p.v[1], p.v[2], p.v[3], p.v[4], p.v[5], p.v[6], p.v[7],
                                    Graphic_Colour(args, 8), Function_Real(args, 9));
}

FUNCTION_BUILTIN(F_D3dDrawBlock)
{
    DrawShape(args, [](const float* c, int64_t t, float h, float v) {
        GR_3D_DrawBlock(c[0], c[1], c[2], c[3], c[4], c[5], t, h, v);
    });
}

FUNCTION_BUILTIN(F_D3dDrawCylinder)
{
    DrawShape(args, [&](const float* c, int64_t t, float h, float v) {
        GR_3D_DrawCylinder(c[0], c[1], c[2], c[3], c[4], c[5], t, h, v, Graphic_Flag(args, 9), Graphic_Int(args, 10));
    });
}

FUNCTION_BUILTIN(F_D3dDrawCone)
{
    DrawShape(args, [&](const float* c, int64_t t, float h, float v) {
        GR_3D_DrawCone(c[0], c[1], c[2], c[3], c[4], c[5], t, h, v, Graphic_Flag(args, 9), Graphic_Int(args, 10));
    });
}

FUNCTION_BUILTIN(F_D3dDrawEllipsoid)
{
    DrawShape(args, [&](const float* c, int64_t t, float h, float v) {
        GR_3D_DrawEllipsoid(c[0], c[1], c[2], c[3], c[4], c[5], t, h, v, Graphic_Int(args, 9));
    });
}

FUNCTION_BUILTIN(F_D3dDrawWall)
{
    DrawShape(args, [](const float* c, int64_t t, float h, float v) {
        GR_3D_DrawWall(c[0], c[1], c[2], c[3], c[4], c[5], t, h, v);
    });
}

FUNCTION_BUILTIN(F_D3dDrawFloor)
{
    DrawShape(args, [](const float* c, int64_t t, float h, float v) {
        GR_3D_DrawFloor(c[0], c[1], c[2], c[3], c[4], c[5], t, h, v);
    });
}
