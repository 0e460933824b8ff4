// 3-D mode, the projection set-ups, the world transform and its stack. 3-D mode and the drawing
// depth are declared with the graphics services; this adds the rest. Angles are in degrees.
// Main thread only.
#pragma once

#include "Graphics/Graphics_Interface.h"

#include <cstdint>

// The saved world matrices: 51 entries.
inline constexpr int32_t kTransformStackSize = 51;

// Clears depth to 1 and stencil to 0 in 3-D mode; nothing otherwise.
void GR_3D_ClearDepth();
// Depth range of the last projection set-up and whether it was orthographic.
float GR_3D_GetZNear();
float GR_3D_GetZFar();
bool GR_3D_IsOrthographic();

void GR_3D_SetProjection(float xfrom, float yfrom, float zfrom, float xto, float yto, float zto, float xup, float yup,
                         float zup);
void GR_3D_SetProjectionExt(float xfrom, float yfrom, float zfrom, float xto, float yto, float zto, float xup,
                            float yup, float zup, float angle, float aspect, float znear, float zfar);
// The view and projection of the room rectangle (x, y, w, h) turned by `angle`: in perspective
// from an eye w in front of its centre, or orthographic.
void GR_3D_SetRectProjection(float x, float y, float w, float h, float angle, bool perspective);
void GR_3D_SetProjectionOrtho(float x, float y, float w, float h, float angle);
void GR_3D_SetProjectionPerspective(float x, float y, float w, float h, float angle);

// Set: the world matrix becomes the transform.
void GR_3D_TransformSetIdentity();
void GR_3D_TransformSetTranslation(float x, float y, float z);
void GR_3D_TransformSetScaling(float x, float y, float z);
void GR_3D_TransformSetRotationX(float angle);
void GR_3D_TransformSetRotationY(float angle);
void GR_3D_TransformSetRotationZ(float angle);
void GR_3D_TransformSetRotationAxis(float x, float y, float z, float angle);
// Add: the transform acts after what the world matrix already does (world = world x M).
void GR_3D_TransformAddTranslation(float x, float y, float z);
void GR_3D_TransformAddScaling(float x, float y, float z);
void GR_3D_TransformAddRotationX(float angle);
void GR_3D_TransformAddRotationY(float angle);
void GR_3D_TransformAddRotationZ(float angle);
void GR_3D_TransformAddRotationAxis(float x, float y, float z, float angle);

// The stack of world matrices: push fails when full, pop, top and discard when empty.
void GR_3D_TransformStackClear();
bool GR_3D_TransformStackEmpty();
bool GR_3D_TransformStackPush();
bool GR_3D_TransformStackPop();
bool GR_3D_TransformStackTop();
bool GR_3D_TransformStackDiscard();

// Transforms a point by the world matrix in place.
void GR_3D_TransformVertex(float* x, float* y, float* z);
