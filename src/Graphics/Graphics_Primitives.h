// The untextured 2-D primitives of the draw builtins, written at the current drawing depth into
// the vertex batcher, and the user primitive builder. Colours are BGR words; each colour form
// takes its colours with the draw alpha.
#pragma once

#include "Graphics/Graphics_Interface.h"

#include <cstdint>

float GR_3D_GetDepth();

void GR_DrawPoint(float x, float y);
void GR_DrawPointColour(float x, float y, uint32_t colour);
void GR_DrawLine(float x1, float y1, float x2, float y2);
void GR_DrawLineColour(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2);
void GR_DrawLineWidth(float x1, float y1, float x2, float y2, float width);
void GR_DrawLineWidthColour(float x1, float y1, float x2, float y2, float width, uint32_t colour1, uint32_t colour2);
void GR_DrawTriangle(float x1, float y1, float x2, float y2, float x3, float y3, bool outline);
void GR_DrawTriangleColour(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t colour1,
                           uint32_t colour2, uint32_t colour3, bool outline);
void GR_DrawRectangle(float x1, float y1, float x2, float y2, bool outline);
void GR_DrawCircle(float x, float y, float radius, bool outline);
void GR_DrawCircleColour(float x, float y, float radius, uint32_t centre, uint32_t edge, bool outline);
void GR_DrawEllipse(float x1, float y1, float x2, float y2, bool outline);
void GR_DrawEllipseColour(float x1, float y1, float x2, float y2, uint32_t centre, uint32_t edge, bool outline);
void GR_DrawRoundRect(float x1, float y1, float x2, float y2, float rx, float ry, bool outline);
void GR_DrawRoundRectColour(float x1, float y1, float x2, float y2, float rx, float ry, uint32_t centre, uint32_t edge,
                            bool outline);
void GR_DrawArrow(float x1, float y1, float x2, float y2, float size);
void GR_DrawButton(float x1, float y1, float x2, float y2, bool up);
// amount 0..100; direction 0 left to right, 1 right to left, 2 top to bottom, 3 bottom to top.
void GR_DrawHealthbar(float x1, float y1, float x2, float y2, float amount, uint32_t back, uint32_t minimum,
                      uint32_t middle, uint32_t maximum, int32_t direction, bool showBack, bool showBorder);
// n limited to 4..64 and cut to a multiple of 4.
void GR_SetCirclePrecision(int32_t n);
int32_t GR_GetCirclePrecision();

// The ellipse and rounded-rectangle shapes behind the circle, ellipse and roundrect forms (ARGB).
void GR_DrawEllipseShape(float x1, float y1, float x2, float y2, uint32_t centre, uint32_t edge, bool outline);
void GR_DrawRoundRectShape(float x1, float y1, float x2, float y2, float rx, float ry, uint32_t centre, uint32_t edge,
                           bool outline);

// User primitives: kind 1..6, texture a slot id, -1, or a page entry; at most 1001 vertices.
void GR_VertexColour(float x, float y, uint32_t colour, double alpha);
void GR_VertexTexture(float x, float y, float u, float v);
void GR_VertexTextureColour(float x, float y, float u, float v, uint32_t colour, double alpha);
// Vertices staged by the open primitive.
int32_t GR_PrimitiveVertexCount();
