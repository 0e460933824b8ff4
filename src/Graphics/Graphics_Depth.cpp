// The drawing depth: the z of every 2-D vertex, 0 outside 3-D mode.
#include "Graphics/Graphics_Primitives.h"

#include <algorithm>

namespace {
float s_depth = 0.0f;
}

void GR_3D_SetDepth(float depth)
{
    s_depth = GR_3DMode != 0 ? std::clamp(depth, -16000.0f, 16000.0f) : 0.0f;
}

float GR_3D_GetDepth()
{
    return s_depth;
}
