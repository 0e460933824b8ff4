// Drawing the scripts' vertex buffers: into the current batch, or from a device buffer once
// frozen.
#pragma once

#include <cstdint>

struct CVertexBuffer;
struct D3DTexture;

// Copies the finished content into a new device buffer and marks the buffer frozen; false (the
// buffer unchanged) without finished vertices or when the device refuses. The bytes are kept.
bool Vertex_Freeze(CVertexBuffer* buffer);
// Draws the complete vertices of the finished content as primitive kind 1..6: a frozen buffer
// from its device buffer (made again from the kept bytes after a device release), any other
// through the batch. Nothing without finished content.
void Vertex_Submit(CVertexBuffer* buffer, int32_t kind, D3DTexture* texture);
// Releases the device buffer of every vertex buffer (they stay frozen).
void Vertex_ReleaseDeviceBuffers();
// Releases the device buffers, frees every vertex buffer and every vertex format (shutdown).
void Vertex_FreeAll();
