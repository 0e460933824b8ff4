// Device buffers of the scripts' vertex buffers: creation, update and drawing. Formats are FVF
// codes, the vertex sizes 16, 24, 36, or ids of the game's own vertex formats (bit 24).
#include "Graphics_API/Graphics_Device.h"

#include "Base/Base_Console.h"
#include "Code/Code_Error.h"
#include "Graphics_API/GL/Graphics_DeviceGL.h"

#include <algorithm>
#include <cstring>

namespace Graphics {

// Holds vertices in device buffers whose capacity and stride are fixed at creation. The stored
// format is the FVF code the id stands for, which drawing later passes to the device. Update
// writes from the start of the buffer and notes how many whole vertices it wrote, and drawing
// never goes past that number. The caller's pointer is cleared first, so it stays null when
// creation fails.
bool CreateVertexBuffer(D3DVertexBuffer** buffer, int32_t formatId, int32_t vertexCount, uint32_t flags)
{
    if (buffer == nullptr)
        return false;
    *buffer = nullptr;
    const int32_t format = FvfOfFormat(formatId);
    const int32_t stride = VertexSizeFromFVF(format);
    if (!IsOpen() || stride <= 0 || vertexCount <= 0) {
        DebugConsole.Output("Graphics::CreateVertexBuffer: cannot make a buffer of %d vertices of format %x\n",
                            vertexCount, static_cast<unsigned>(formatId));
        return false;
    }
    GLBuffer* device = GLDevice_CreateBuffer(static_cast<size_t>(vertexCount) * static_cast<size_t>(stride));
    if (device == nullptr) {
        DebugConsole.Output("Fatel Error: Can not create vertex buffer\n");
        return false;
    }
    auto* record = new D3DVertexBuffer;
    record->device = device;
    record->format = format;
    record->stride = stride;
    record->capacity = vertexCount;
    // Only this bit is kept; Update reads it to choose how the buffer is mapped.
    record->flags = flags & 2;
    *buffer = record;
    return true;
}

bool VertexBuffersSupported()
{
    return true;
}

void DrawVertexBuffer(int32_t kind, int32_t vertexCount, int32_t, int32_t, D3DTexture* texture, D3DVertexBuffer* buffer)
{
    if (buffer == nullptr || buffer->device == nullptr || vertexCount <= 0)
        return;
    // The flush comes before the texture is bound and the buffer drawn, so batched drawing is sent
    // ahead of this draw.
    Flush();
    SetTexture(BaseTextureStage, texture);
    // The device is given primitives, not vertices, and too few vertices for one primitive draw
    // nothing.
    const int32_t count = PrimitiveCount(kind, std::min(vertexCount, buffer->written));
    if (count <= 0)
        return;
    GLDevice_Draw(kind, buffer->device, 0, static_cast<uint32_t>(buffer->format), buffer->stride, count);
    CountDrawCall();
}

}  // namespace Graphics

bool D3DVertexBuffer::Update(D3DVertexBuffer* buffer, const void* bytes, size_t byteCount)
{
    if (buffer == nullptr || buffer->device == nullptr || bytes == nullptr || buffer->device->mapped)
        return false;
    // Bytes past the capacity are dropped: 100 vertices of 24 bytes take at most 2400.
    const size_t size = std::min(byteCount, static_cast<size_t>(buffer->capacity) * buffer->stride);
    if (size == 0)
        return true;
    void* out = GLDevice_MapBuffer(buffer->device, 0, size, (buffer->flags & 2) ? GL_MAP_DISCARD : GL_MAP_PLAIN);
    if (out == nullptr) {
        Error_ShowAction("Error: Could not update vertex buffer", false);
        return false;
    }
    std::memcpy(out, bytes, size);
    GLDevice_UnmapBuffer(buffer->device);
    // A trailing part of a vertex is not counted: 100 bytes at stride 24 make 4 vertices. The
    // number replaces the old one, so a shorter update also shortens what can be drawn.
    buffer->written = static_cast<int32_t>(size / static_cast<size_t>(buffer->stride));
    return true;
}

void D3DVertexBuffer::Release(D3DVertexBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    // The device buffer goes first, since the record holds the only pointer used here to reach it.
    GLDevice_ReleaseBuffer(buffer->device);
    delete buffer;
}
