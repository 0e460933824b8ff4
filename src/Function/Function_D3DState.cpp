// The "3D.." builtins that set the 3-D drawing state: mode, depth and render settings, the
// projections, the world transform and its stack, the lights, alpha blending and the texture flush.
// Flags are true at 0.5; the state builtins take their arguments as they come.
#include "Code/Code_Error.h"
#include "Function/Function_D3D.h"
#include "Function/Function_GraphicsArgs.h"
#include "Graphics/Graphics_3D.h"
#include "Graphics/Graphics_3DLights.h"
#include "Graphics/Graphics_RenderStates.h"
#include "Graphics/Graphics_Texture.h"

namespace {

// Fog distances truncated toward zero into the 16-bit range.
int32_t FogDistance(const ScriptValue* args, int32_t i)
{
    // The value is limited while still a double, since casting one outside the int32 range is
    // undefined. 40000 becomes 32767 and -12.9 becomes -12.
    const double d = std::trunc(Function_Real(args, i));
    // NaN is the one value that differs from itself. It would pass through the clamp unchanged, so
    // it is turned into 0 before the cast.
    return d == d ? static_cast<int32_t>(std::clamp(d, -32768.0, 32767.0)) : 0;
}

// A light index truncated toward zero; outside 0..7 the error is reported. The light builtins
// answer -1 either way.
bool LightIndex(ScriptValue* result, const ScriptValue* args, int32_t* index)
{
    // Set before any check, so the callers need not touch the result on either path. A script
    // can't tell success from failure by it.
    Function_SetReal(result, -1);
    *index = Function_TruncInt32(Function_Real(args, 0));
    // Truncation comes first, so 7.9 selects light 7 and -0.5 light 0. NaN and huge values arrive
    // as INT32_MIN and fail the lower bound.
    if (*index >= 0 && *index < kLightCount)
        return true;
    // The false makes this a non-fatal report; the calling builtin then returns without changing a
    // light.
    Error_ShowAction("Light index out of range - must be between 0 and 7 (inclusive)", false);
    return false;
}

// Truncates the colour of a directional or point light, where the ambient light goes through
// Graphic_Colour. The cast keeps the bit pattern: 16777215 gives 0x00FFFFFF and -1 gives
// 0xFFFFFFFF. A number outside the int32 range gives 0x80000000.
uint32_t LightColour(const ScriptValue* args, int32_t i)
{
    return static_cast<uint32_t>(Function_TruncInt32(Function_Real(args, i)));
}

}  // namespace

FUNCTION_BUILTIN(F_D3dStart)
{
    // The answer is what the mode switch reports, as 1 or 0, not the mode that was asked for.
    Function_SetFlag(result, GR_3D_SetMode(true));
}

FUNCTION_BUILTIN(F_D3dEnd)
{
    Function_SetFlag(result, GR_3D_SetMode(false));
}

FUNCTION_BUILTIN(F_D3dSetPerspective)
{
    // Like the other switches in this group it sets no result, so the script gets the value the
    // call started with.
    GR_3D_SetPerspective(Graphic_Flag(args, 0));
}

FUNCTION_BUILTIN(F_D3dSetHidden)
{
    GR_SetHidden(Graphic_Flag(args, 0));
}

FUNCTION_BUILTIN(F_D3dSetDepth)
{
    GR_3D_SetDepth(Graphic_Float(args, 0));
}

FUNCTION_BUILTIN(F_D3dSetLighting)
{
    GR_3D_SetLighting(Graphic_Flag(args, 0));
}

FUNCTION_BUILTIN(F_D3dSetShading)
{
    GR_SetShading(Graphic_Flag(args, 0));
}

FUNCTION_BUILTIN(F_D3dSetFog)
{
    // Arguments are the switch, the colour and two distances. The distances are whole numbers
    // within -32768 to 32767 by the time they are passed on.
    GR_SetFog(Graphic_Flag(args, 0), Graphic_Colour(args, 1), FogDistance(args, 2), FogDistance(args, 3));
}

FUNCTION_BUILTIN(F_D3dSetCulling)
{
    GR_SetCulling(Graphic_Flag(args, 0));
}

FUNCTION_BUILTIN(F_D3dSetZwriteenable)
{
    GR_SetZWriteEnable(Graphic_Flag(args, 0));
}

// ---------------------------------------------------------------------------------------------
// Projections

FUNCTION_BUILTIN(F_D3dSetProjection)
{
    float v[9];
    // Reading in a loop fixes the order from argument 0 upward; C++ leaves the order open when the
    // reads stand inside the call itself.
    for (int32_t i = 0; i < 9; ++i)
        v[i] = Graphic_Float(args, i);
    GR_3D_SetProjection(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
}

FUNCTION_BUILTIN(F_D3dSetProjectionExt)
{
    float v[13];
    // The highest index read is 12, which is why this builtin is registered with 13 arguments.
    for (int32_t i = 0; i < 13; ++i)
        v[i] = Graphic_Float(args, i);
    GR_3D_SetProjectionExt(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12]);
}

FUNCTION_BUILTIN(F_D3dSetProjectionOrtho)
{
    // All five values are passed on in script order without a range check here.
    GR_3D_SetProjectionOrtho(Graphic_Float(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2),
                             Graphic_Float(args, 3), Graphic_Float(args, 4));
}

FUNCTION_BUILTIN(F_D3dSetProjectionPerspective)
{
    GR_3D_SetProjectionPerspective(Graphic_Float(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2),
                                   Graphic_Float(args, 3), Graphic_Float(args, 4));
}

// ---------------------------------------------------------------------------------------------
// The world transform

FUNCTION_BUILTIN(F_D3dTransformSetIdentity)
{
    // The transform handlers keep no matrix of their own: they read their floats and leave the
    // state to the GR_3D functions.
    GR_3D_TransformSetIdentity();
}

FUNCTION_BUILTIN(F_D3dTransformSetTranslation)
{
    GR_3D_TransformSetTranslation(Graphic_Float(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2));
}

FUNCTION_BUILTIN(F_D3dTransformSetScaling)
{
    GR_3D_TransformSetScaling(Graphic_Float(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2));
}

FUNCTION_BUILTIN(F_D3dTransformSetRotationX)
{
    GR_3D_TransformSetRotationX(Graphic_Float(args, 0));
}

FUNCTION_BUILTIN(F_D3dTransformSetRotationY)
{
    GR_3D_TransformSetRotationY(Graphic_Float(args, 0));
}

FUNCTION_BUILTIN(F_D3dTransformSetRotationZ)
{
    GR_3D_TransformSetRotationZ(Graphic_Float(args, 0));
}

FUNCTION_BUILTIN(F_D3dTransformSetRotationAxis)
{
    // Four floats in script order, the same layout as the add form further down, so the two must
    // be changed together.
    GR_3D_TransformSetRotationAxis(Graphic_Float(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2),
                                   Graphic_Float(args, 3));
}

FUNCTION_BUILTIN(F_D3dTransformAddTranslation)
{
    GR_3D_TransformAddTranslation(Graphic_Float(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2));
}

FUNCTION_BUILTIN(F_D3dTransformAddScaling)
{
    GR_3D_TransformAddScaling(Graphic_Float(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2));
}

FUNCTION_BUILTIN(F_D3dTransformAddRotationX)
{
    GR_3D_TransformAddRotationX(Graphic_Float(args, 0));
}

FUNCTION_BUILTIN(F_D3dTransformAddRotationY)
{
    GR_3D_TransformAddRotationY(Graphic_Float(args, 0));
}

FUNCTION_BUILTIN(F_D3dTransformAddRotationZ)
{
    GR_3D_TransformAddRotationZ(Graphic_Float(args, 0));
}

FUNCTION_BUILTIN(F_D3dTransformAddRotationAxis)
{
    GR_3D_TransformAddRotationAxis(Graphic_Float(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2),
                                   Graphic_Float(args, 3));
}

FUNCTION_BUILTIN(F_D3dTransformStackClear)
{
    GR_3D_TransformStackClear();
}

FUNCTION_BUILTIN(F_D3dTransformStackEmpty)
{
    // This and the next four stack builtins answer 1 or 0 from the GR_3D call, so a script can
    // test whether the operation was done. The clear builtin alone answers nothing.
    Function_SetFlag(result, GR_3D_TransformStackEmpty());
}

FUNCTION_BUILTIN(F_D3dTransformStackPush)
{
    Function_SetFlag(result, GR_3D_TransformStackPush());
}

FUNCTION_BUILTIN(F_D3dTransformStackPop)
{
    Function_SetFlag(result, GR_3D_TransformStackPop());
}

FUNCTION_BUILTIN(F_D3dTransformStackTop)
{
    Function_SetFlag(result, GR_3D_TransformStackTop());
}

FUNCTION_BUILTIN(F_D3dTransformStackDiscard)
{
    Function_SetFlag(result, GR_3D_TransformStackDiscard());
}

// ---------------------------------------------------------------------------------------------
// Lights

FUNCTION_BUILTIN(F_D3dLightDefineAmbient)
{
    // A value that is no number is ignored without a report. There is no light index here, so the
    // result is not set to -1 as in the other light builtins.
    if (!Function_IsNumber(&args[0]))
        return;
    GR_3D_LightDefineAmbient(Graphic_Colour(args, 0));
}

FUNCTION_BUILTIN(F_D3dLightDefineDirection)
{
    int32_t index = 0;
    if (!LightIndex(result, args, &index))
        return;
    // After the index come three floats and, as argument 4, the colour. The result stays -1
    // although the light was defined.
    GR_3D_LightDefineDirection(index, Graphic_Float(args, 1), Graphic_Float(args, 2), Graphic_Float(args, 3),
                               LightColour(args, 4));
}

FUNCTION_BUILTIN(F_D3dLightDefinePoint)
{
    int32_t index = 0;
    if (!LightIndex(result, args, &index))
        return;
    // One float more than the directional form, which moves the colour to argument 5.
    GR_3D_LightDefinePoint(index, Graphic_Float(args, 1), Graphic_Float(args, 2), Graphic_Float(args, 3),
                           Graphic_Float(args, 4), LightColour(args, 5));
}

FUNCTION_BUILTIN(F_D3dLightEnable)
{
    int32_t index = 0;
    if (!LightIndex(result, args, &index))
        return;
    // The index is known to be in range here; the switch is true from 0.5 upward.
    GR_3D_LightEnable(index, Graphic_Flag(args, 1));
}

// ---------------------------------------------------------------------------------------------
// Blending and the texture flush

FUNCTION_BUILTIN(F_Zuka_EnableAlphaBlend)
{
    if (argc != 1) {
        Error_ShowAction("Illegal argument count", false);
        return;
    }
    // Only a real passes, because the value is read straight from the real field below. An int32
    // or int64 is refused here, though Function_IsNumber would accept it.
    if (args[0].Kind() != VALUE_REAL) {
        Error_ShowAction("Illegal argument type: true/false expected", false);
        return;
    }
    // Truncated, unlike the flags elsewhere in this family: 0.9 counts as 0, where Graphic_Flag
    // would make it true.
    const int32_t on = Function_TruncInt32(args[0].real);
    // INT32_MIN marks NaN or a number out of range and is replaced by 0. Other values are passed
    // on as they are and not reduced to 1, so 2 arrives as 2.
    RenderStateCache::Set(12, static_cast<uint32_t>(on == INT32_MIN ? 0 : on));
}

FUNCTION_BUILTIN(F_DrawTextureFlush)
{
    // Graphics::Flush runs before the texture flush. Neither call's outcome is given to the
    // script.
    Graphics::Flush();
    GR_Texture_Flush();
}
