// 3-D primitives built vertex by vertex: position, optional colour, texture coordinates and
// normal, as 36-byte vertices handed to the batcher (or to the model recording being made) in
// batches, long strips and fans continued across batches. Main thread only.
#pragma once

#include "Graphics_API/Graphics_Device.h"

#include <cstdint>

class GraphicsRecorder;

// Primitive kinds.
enum GR_PrimitiveKind : int32_t {
    GR_PointList = 1,
    GR_LineList = 2,
    GR_LineStrip = 3,
    GR_TriangleList = 4,
    GR_TriangleStrip = 5,
    GR_TriangleFan = 6,
};

// Kinds 1 point list .. 6 triangle fan; another kind draws nothing. The texture is -1, a texture
// id or a page-entry handle; any other value is refused ("Illegal texture supplied.", fatal) and
// the primitive draws nothing.
void GR_3D_PrimitiveBegin(int32_t kind, int64_t texture);
// Draws (or records) what was collected since the last partial batch; the vertices stay held.
void GR_3D_PrimitiveEnd();

// A vertex without a colour takes the draw colour with red bit 0 cleared; a given colour
// (0xBBGGRR) takes red bit 0 set, so a recording can tell the two apart. Omitted parts are 0.
void GR_3D_Vertex(float x, float y, float z);
void GR_3D_VertexColour(float x, float y, float z, uint32_t colour, double alpha);
void GR_3D_VertexTexture(float x, float y, float z, float u, float v);
void GR_3D_VertexTextureColour(float x, float y, float z, float u, float v, uint32_t colour, double alpha);
void GR_3D_VertexNormal(float x, float y, float z, float nx, float ny, float nz);
void GR_3D_VertexNormalColour(float x, float y, float z, float nx, float ny, float nz, uint32_t colour, double alpha);
void GR_3D_VertexNormalTexture(float x, float y, float z, float nx, float ny, float nz, float u, float v);
void GR_3D_VertexNormalTextureColour(float x, float y, float z, float nx, float ny, float nz, float u, float v,
                                     uint32_t colour, double alpha);

// The ARGB word of a vertex in the draw colour, and of one given its own colour.
uint32_t GR_3D_DrawColourWord();
uint32_t GR_3D_ExplicitColourWord(uint32_t colour, double alpha);

// While set, primitive ends go to this recording instead of the batcher (nullptr: none).
void GR_3D_SetRecording(GraphicsRecorder* recorder);
GraphicsRecorder* GR_3D_GetRecording();
