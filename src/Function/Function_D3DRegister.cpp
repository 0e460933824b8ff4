// The "3D.." builtin family: its names, handlers and argument counts in registration order.
#include "Function/Function_D3D.h"
#include "Function/Function_MediaInterface.h"

namespace {

// One row of the registration table: a script name tied to its handler and argument count. Several
// rows may share a handler, which is how second spellings are made.
struct D3DBuiltin {
    // The name scripts call, spelled exactly as registered. The rows use string literals, so the
    // pointer stays valid for the whole run.
    const char* name;
    // Has the signature that FUNCTION_BUILTIN declares, so a handler from the family header fits
    // without a cast.
    BuiltinHandler handler;
    // Must match what the handler reads, since most handlers here index args without testing argc.
    // F_D3dSetFog reads indices 0 to 3, so its row says 4; a smaller number would let it read past
    // the arguments a script passed.
    int32_t argCount;
};

// The loop in InitD3DFunctions walks these rows from top to bottom, so moving a row changes the
// order in which the names are registered. The model vertex rows count one more than their drawing
// twins because the model id comes first: d3d_vertex has 3 and d3d_model_vertex has 4. The block,
// wall and floor rows have 9 in both sets, as the model form takes an id but no texture. Cylinder
// and cone likewise have 11 in both, and the ellipsoid 10.
constexpr D3DBuiltin kD3DBuiltins[] = {
    {"d3d_start", F_D3dStart, 0},
    {"d3d_end", F_D3dEnd, 0},
    {"d3d_set_perspective", F_D3dSetPerspective, 1},
    {"d3d_set_hidden", F_D3dSetHidden, 1},
    {"d3d_set_depth", F_D3dSetDepth, 1},
    {"d3d_set_lighting", F_D3dSetLighting, 1},
    {"d3d_set_shading", F_D3dSetShading, 1},
    {"d3d_set_fog", F_D3dSetFog, 4},
    {"d3d_set_culling", F_D3dSetCulling, 1},
    {"d3d_set_zwriteenable", F_D3dSetZwriteenable, 1},
    {"d3d_primitive_begin", F_D3dPrimitiveBegin, 1},
    {"d3d_primitive_begin_texture", F_D3dPrimitiveBeginTexture, 2},
    {"d3d_primitive_end", F_D3dPrimitiveEnd, 0},
    {"d3d_vertex", F_D3dVertex, 3},
    {"d3d_vertex_color", F_D3dVertexColor, 5},
    {"d3d_vertex_colour", F_D3dVertexColor, 5},
    {"d3d_vertex_texture", F_D3dVertexTexture, 5},
    {"d3d_vertex_texture_color", F_D3dVertexTextureColor, 7},
    {"d3d_vertex_texture_colour", F_D3dVertexTextureColor, 7},
    {"d3d_vertex_normal", F_D3dVertexNormal, 6},
    {"d3d_vertex_normal_color", F_D3dVertexNormalColor, 8},
    {"d3d_vertex_normal_colour", F_D3dVertexNormalColor, 8},
    {"d3d_vertex_normal_texture", F_D3dVertexNormalTexture, 8},
    {"d3d_vertex_normal_texture_color", F_D3dVertexNormalTextureColor, 10},
    {"d3d_vertex_normal_texture_colour", F_D3dVertexNormalTextureColor, 10},
    {"d3d_draw_block", F_D3dDrawBlock, 9},
    {"d3d_draw_cylinder", F_D3dDrawCylinder, 11},
    {"d3d_draw_cone", F_D3dDrawCone, 11},
    {"d3d_draw_ellipsoid", F_D3dDrawEllipsoid, 10},
    {"d3d_draw_wall", F_D3dDrawWall, 9},
    {"d3d_draw_floor", F_D3dDrawFloor, 9},
    {"d3d_set_projection", F_D3dSetProjection, 9},
    {"d3d_set_projection_ext", F_D3dSetProjectionExt, 13},
    {"d3d_set_projection_ortho", F_D3dSetProjectionOrtho, 5},
    {"d3d_set_projection_perspective", F_D3dSetProjectionPerspective, 5},
    {"d3d_transform_set_identity", F_D3dTransformSetIdentity, 0},
    {"d3d_transform_set_translation", F_D3dTransformSetTranslation, 3},
    {"d3d_transform_set_scaling", F_D3dTransformSetScaling, 3},
    {"d3d_transform_set_rotation_x", F_D3dTransformSetRotationX, 1},
    {"d3d_transform_set_rotation_y", F_D3dTransformSetRotationY, 1},
    {"d3d_transform_set_rotation_z", F_D3dTransformSetRotationZ, 1},
    {"d3d_transform_set_rotation_axis", F_D3dTransformSetRotationAxis, 4},
    {"d3d_transform_add_translation", F_D3dTransformAddTranslation, 3},
    {"d3d_transform_add_scaling", F_D3dTransformAddScaling, 3},
    {"d3d_transform_add_rotation_x", F_D3dTransformAddRotationX, 1},
    {"d3d_transform_add_rotation_y", F_D3dTransformAddRotationY, 1},
    {"d3d_transform_add_rotation_z", F_D3dTransformAddRotationZ, 1},
    {"d3d_transform_add_rotation_axis", F_D3dTransformAddRotationAxis, 4},
    {"d3d_transform_stack_clear", F_D3dTransformStackClear, 0},
    {"d3d_transform_stack_empty", F_D3dTransformStackEmpty, 0},
    {"d3d_transform_stack_push", F_D3dTransformStackPush, 0},
    {"d3d_transform_stack_pop", F_D3dTransformStackPop, 0},
    {"d3d_transform_stack_top", F_D3dTransformStackTop, 0},
    {"d3d_transform_stack_discard", F_D3dTransformStackDiscard, 0},
    {"d3d_transform_vertex", F_D3dTransformVertex, 3},
    {"matrix_get", F_MatrixGet, 1},
    {"matrix_set", F_MatrixSet, 2},
    {"matrix_build", F_MatrixBuild, 9},
    {"matrix_multiply", F_MatrixMultiply, 2},
    {"frustum_build", F_FrustumBuild, 0},
    {"frustum_test_sphere", F_FrustumTestSphere, 4},
    {"d3d_light_define_ambient", F_D3dLightDefineAmbient, 1},
    {"d3d_light_define_direction", F_D3dLightDefineDirection, 5},
    {"d3d_light_define_point", F_D3dLightDefinePoint, 6},
    {"d3d_light_enable", F_D3dLightEnable, 2},
    {"d3d_model_create", F_D3dModelCreate, 0},
    {"d3d_model_destroy", F_D3dModelDestroy, 1},
    {"d3d_model_clear", F_D3dModelClear, 1},
    {"d3d_model_load", F_D3dModelLoad, 2},
    {"d3d_model_save", F_D3dModelSave, 2},
    {"d3d_model_draw", F_D3dModelDraw, 5},
    {"d3d_model_primitive_begin", F_D3dModelPrimitiveBegin, 2},
    {"d3d_model_primitive_end", F_D3dModelPrimitiveEnd, 1},
    {"d3d_model_vertex", F_D3dModelVertex, 4},
    {"d3d_model_vertex_color", F_D3dModelVertexColor, 6},
    {"d3d_model_vertex_colour", F_D3dModelVertexColor, 6},
    {"d3d_model_vertex_texture", F_D3dModelVertexTexture, 6},
    {"d3d_model_vertex_texture_color", F_D3dModelVertexTextureColor, 8},
    {"d3d_model_vertex_texture_colour", F_D3dModelVertexTextureColor, 8},
    {"d3d_model_vertex_normal", F_D3dModelVertexNormal, 7},
    {"d3d_model_vertex_normal_color", F_D3dModelVertexNormalColor, 9},
    {"d3d_model_vertex_normal_texture", F_D3dModelVertexNormalTexture, 9},
    {"d3d_model_vertex_normal_texture_color", F_D3dModelVertexNormalTextureColor, 11},
    {"d3d_model_vertex_normal_texture_colour", F_D3dModelVertexNormalTextureColor, 11},
    {"d3d_model_block", F_D3dModelBlock, 9},
    {"d3d_model_cylinder", F_D3dModelCylinder, 11},
    {"d3d_model_cone", F_D3dModelCone, 11},
    {"d3d_model_ellipsoid", F_D3dModelEllipsoid, 10},
    {"d3d_model_wall", F_D3dModelWall, 9},
    {"d3d_model_floor", F_D3dModelFloor, 9},
    {"Zuka_EnableAlphaBlend", F_Zuka_EnableAlphaBlend, 1},
    {"draw_enable_alphablend", F_Zuka_EnableAlphaBlend, 1},
    {"draw_texture_flush", F_DrawTextureFlush, 0},
};

// Stops the build when a row is added or lost without this number being changed too. The 93 names
// stand for 85 handlers: eight handlers have a second name, seven for the "colour" spelling and
// one for alpha blending. A new builtin needs its declaration in the family header, its
// definition, a row in the table and a new count here.
static_assert(sizeof kD3DBuiltins / sizeof kD3DBuiltins[0] == 93, "the family registers 93 names");

}  // namespace

// Makes the whole family known to the script system by handing over each row as it stands. It
// keeps no state and has no guard against a second call, which would add the same 93 names again.
void InitD3DFunctions()
{
    for (const D3DBuiltin& builtin : kD3DBuiltins)
        Code_Function_Add(builtin.name, builtin.handler, builtin.argCount);
}
