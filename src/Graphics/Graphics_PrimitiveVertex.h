// What the untextured 2-D primitive drawers share: vertices at the drawing depth, ordered corners,
// the far-edge nudge and colours with the draw alpha.
#pragma once

#include "Graphics/Graphics_Colour.h"
#include "Graphics/Graphics_Primitives.h"
#include "Graphics_API/Graphics_Device.h"

#include <cmath>
#include <cstdint>
#include <utility>

inline void GR_PutVertex(Vertex2D* v, float x, float y, uint32_t colour)
{
    *v = Vertex2D{x, y, GR_3D_GetDepth(), colour};
}

inline void GR_PutVertex(Vertex2DTextured* v, float x, float y, uint32_t colour)
{
    *v = Vertex2DTextured{x, y, GR_3D_GetDepth(), colour, 0.0f, 0.0f};
}

// Puts the smaller of a and b first.
inline void GR_OrderPair(float& a, float& b)
{
    if (a > b)
        std::swap(a, b);
}

// A far edge on a whole number moved a little past it, so a fill covers the pixel it names.
inline float GR_FarEdge(float edge)
{
    return std::floor(edge) == edge ? edge + 0.01f : edge;
}

// ARGB of a BGR word with the draw alpha.
inline uint32_t GR_WithDrawAlpha(uint32_t bgr)
{
    return ColourAlphaToARGB(bgr, GR_GetDrawAlphaByte());
}
