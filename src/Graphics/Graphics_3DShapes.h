// Ready-made 3-D shapes built from 3-D primitives in the draw colour, with normals and texture
// coordinates repeated hrepeat x vrepeat times across their faces (texture repeat is on while a
// shape is drawn and restored after). Round shapes take 3..128 steps. Main thread only.
#pragma once

#include <cstdint>

void GR_3D_DrawBlock(float x1, float y1, float z1, float x2, float y2, float z2, int64_t texture, float hrepeat,
                     float vrepeat);
void GR_3D_DrawCylinder(float x1, float y1, float z1, float x2, float y2, float z2, int64_t texture, float hrepeat,
                        float vrepeat, bool closed, int32_t steps);
void GR_3D_DrawCone(float x1, float y1, float z1, float x2, float y2, float z2, int64_t texture, float hrepeat,
                    float vrepeat, bool closed, int32_t steps);
void GR_3D_DrawEllipsoid(float x1, float y1, float z1, float x2, float y2, float z2, int64_t texture, float hrepeat,
                         float vrepeat, int32_t steps);
// A vertical wall from (x1, y1) to (x2, y2); one of zero length draws nothing.
void GR_3D_DrawWall(float x1, float y1, float z1, float x2, float y2, float z2, int64_t texture, float hrepeat,
                    float vrepeat);
// A floor whose far corners (at x2) take z2, so it can slope.
void GR_3D_DrawFloor(float x1, float y1, float z1, float x2, float y2, float z2, int64_t texture, float hrepeat,
                     float vrepeat);

// The step count a round shape uses.
int32_t GR_3D_ClampSteps(int32_t steps);
