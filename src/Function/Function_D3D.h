// The handlers of the "3D.." builtin family, registered in order by InitD3DFunctions
// (Function_D3DRegister.cpp): 3-D state, projections, the world transform and its stack, matrices,
// the frustum and lights (Function_D3DState.cpp, Function_D3DMatrix.cpp), primitives and shapes
// (Function_D3DPrimitive.cpp) and models (Function_D3DModel.cpp).
#pragma once

#include "Function/Function_Args.h"

// Puts the frustum planes back to all zero, as before the first frustum_build (tests).
void D3D_ResetFrustum();

// Apart from the matrix, frustum and alpha-blend handlers, and the point transform, the handlers
// in this list read args without looking at argc. The count registered for each must therefore
// cover the highest index it reads.
FUNCTION_BUILTIN(F_D3dStart);
FUNCTION_BUILTIN(F_D3dEnd);
FUNCTION_BUILTIN(F_D3dSetPerspective);
FUNCTION_BUILTIN(F_D3dSetHidden);
FUNCTION_BUILTIN(F_D3dSetDepth);
FUNCTION_BUILTIN(F_D3dSetLighting);
FUNCTION_BUILTIN(F_D3dSetShading);
FUNCTION_BUILTIN(F_D3dSetFog);
FUNCTION_BUILTIN(F_D3dSetCulling);
FUNCTION_BUILTIN(F_D3dSetZwriteenable);
FUNCTION_BUILTIN(F_D3dPrimitiveBegin);
// With a texture value of an unusable kind this still begins a primitive, of kind 0 and with
// texture -1.
FUNCTION_BUILTIN(F_D3dPrimitiveBeginTexture);
FUNCTION_BUILTIN(F_D3dPrimitiveEnd);
FUNCTION_BUILTIN(F_D3dVertex);
// The Color vertex variants take the colour and then one real after the plain variant's arguments:
// F_D3dVertex reads 3 values, this one 5.
FUNCTION_BUILTIN(F_D3dVertexColor);
FUNCTION_BUILTIN(F_D3dVertexTexture);
FUNCTION_BUILTIN(F_D3dVertexTextureColor);
FUNCTION_BUILTIN(F_D3dVertexNormal);
FUNCTION_BUILTIN(F_D3dVertexNormalColor);
FUNCTION_BUILTIN(F_D3dVertexNormalTexture);
FUNCTION_BUILTIN(F_D3dVertexNormalTextureColor);
// The six shapes share their first nine arguments: six corner values, the texture and two repeats.
// The cylinder and cone add a flag and a step count (11 in all), the ellipsoid only the step count
// (10).
FUNCTION_BUILTIN(F_D3dDrawBlock);
FUNCTION_BUILTIN(F_D3dDrawCylinder);
FUNCTION_BUILTIN(F_D3dDrawCone);
FUNCTION_BUILTIN(F_D3dDrawEllipsoid);
FUNCTION_BUILTIN(F_D3dDrawWall);
FUNCTION_BUILTIN(F_D3dDrawFloor);
FUNCTION_BUILTIN(F_D3dSetProjection);
FUNCTION_BUILTIN(F_D3dSetProjectionExt);
FUNCTION_BUILTIN(F_D3dSetProjectionOrtho);
FUNCTION_BUILTIN(F_D3dSetProjectionPerspective);
FUNCTION_BUILTIN(F_D3dTransformSetIdentity);
FUNCTION_BUILTIN(F_D3dTransformSetTranslation);
FUNCTION_BUILTIN(F_D3dTransformSetScaling);
FUNCTION_BUILTIN(F_D3dTransformSetRotationX);
FUNCTION_BUILTIN(F_D3dTransformSetRotationY);
FUNCTION_BUILTIN(F_D3dTransformSetRotationZ);
FUNCTION_BUILTIN(F_D3dTransformSetRotationAxis);
FUNCTION_BUILTIN(F_D3dTransformAddTranslation);
FUNCTION_BUILTIN(F_D3dTransformAddScaling);
FUNCTION_BUILTIN(F_D3dTransformAddRotationX);
FUNCTION_BUILTIN(F_D3dTransformAddRotationY);
FUNCTION_BUILTIN(F_D3dTransformAddRotationZ);
FUNCTION_BUILTIN(F_D3dTransformAddRotationAxis);
FUNCTION_BUILTIN(F_D3dTransformStackClear);
FUNCTION_BUILTIN(F_D3dTransformStackEmpty);
FUNCTION_BUILTIN(F_D3dTransformStackPush);
FUNCTION_BUILTIN(F_D3dTransformStackPop);
FUNCTION_BUILTIN(F_D3dTransformStackTop);
FUNCTION_BUILTIN(F_D3dTransformStackDiscard);
FUNCTION_BUILTIN(F_D3dTransformVertex);
// These four and the frustum pair check argc themselves and report a wrong count as a fatal error,
// leaving the result as it was.
FUNCTION_BUILTIN(F_MatrixGet);
FUNCTION_BUILTIN(F_MatrixSet);
FUNCTION_BUILTIN(F_MatrixBuild);
FUNCTION_BUILTIN(F_MatrixMultiply);
// Fills the planes that F_FrustumTestSphere reads. Until it has run they are all zero, so that
// test answers 1 for a radius of 0 or more.
FUNCTION_BUILTIN(F_FrustumBuild);
FUNCTION_BUILTIN(F_FrustumTestSphere);
FUNCTION_BUILTIN(F_D3dLightDefineAmbient);
FUNCTION_BUILTIN(F_D3dLightDefineDirection);
FUNCTION_BUILTIN(F_D3dLightDefinePoint);
FUNCTION_BUILTIN(F_D3dLightEnable);
// Answers the id that the other model builtins take as their first argument.
FUNCTION_BUILTIN(F_D3dModelCreate);
FUNCTION_BUILTIN(F_D3dModelDestroy);
FUNCTION_BUILTIN(F_D3dModelClear);
// Load and save answer -1 when the id is no number or the name no string, otherwise 1 or 0.
FUNCTION_BUILTIN(F_D3dModelLoad);
FUNCTION_BUILTIN(F_D3dModelSave);
FUNCTION_BUILTIN(F_D3dModelDraw);
FUNCTION_BUILTIN(F_D3dModelPrimitiveBegin);
FUNCTION_BUILTIN(F_D3dModelPrimitiveEnd);
// The model vertex and shape handlers draw nothing: each appends one record, of kinds 2 to 15 in
// the order declared here, for F_D3dModelDraw to use later.
FUNCTION_BUILTIN(F_D3dModelVertex);
FUNCTION_BUILTIN(F_D3dModelVertexColor);
FUNCTION_BUILTIN(F_D3dModelVertexTexture);
FUNCTION_BUILTIN(F_D3dModelVertexTextureColor);
FUNCTION_BUILTIN(F_D3dModelVertexNormal);
FUNCTION_BUILTIN(F_D3dModelVertexNormalColor);
FUNCTION_BUILTIN(F_D3dModelVertexNormalTexture);
FUNCTION_BUILTIN(F_D3dModelVertexNormalTextureColor);
FUNCTION_BUILTIN(F_D3dModelBlock);
FUNCTION_BUILTIN(F_D3dModelCylinder);
FUNCTION_BUILTIN(F_D3dModelCone);
FUNCTION_BUILTIN(F_D3dModelEllipsoid);
FUNCTION_BUILTIN(F_D3dModelWall);
FUNCTION_BUILTIN(F_D3dModelFloor);
// Registered under two names, which both reach this one handler.
FUNCTION_BUILTIN(F_Zuka_EnableAlphaBlend);
FUNCTION_BUILTIN(F_DrawTextureFlush);
