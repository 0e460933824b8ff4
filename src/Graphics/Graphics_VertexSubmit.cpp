/*
 * Turns finished vertex buffer content into draw calls. An unfrozen buffer is copied into the
 * current batch on each submit; a frozen one is drawn from a device buffer, which is made again
 * from the kept bytes if it has been released. Both paths take their vertex count from the same
 * helper, so a draw stays within the bytes really written.
 */
#include "Graphics/Graphics_VertexSubmit.h"

#include "Buffer/Buffer_Vertex.h"
#include "Buffer/Buffer_VertexFormat.h"
#include "Graphics_API/Graphics_Device.h"

#include <algorithm>
#include <cstring>

namespace {

// Complete vertices the bytes hold: the quiet writers may have written elements of other sizes
// than the format's, so the count is limited by the bytes written.
int32_t CompleteVertices(const CVertexBuffer* buffer)
{
    const VertexFormat* format = buffer->contentFormat;
    if (format == nullptr || format->vertexSize <= 0 || buffer->data == nullptr)
        return 0;
    // With 5 vertices counted but 100 bytes written at 24 bytes each, only 4 are complete.
    const auto held = static_cast<int32_t>(std::min(buffer->writeOffset, buffer->capacity) /
                                           static_cast<uint32_t>(format->vertexSize));
    return std::min(buffer->vertexCount, held);
}

void ReleaseDevice(CVertexBuffer* buffer)
{
    D3DVertexBuffer::Release(buffer->deviceBuffer);
    buffer->deviceBuffer = nullptr;
}

// A device buffer holding the content; false when none could be made.
bool MakeDeviceBuffer(CVertexBuffer* buffer)
{
    const int32_t count = CompleteVertices(buffer);
    if (count <= 0)
        return false;
    D3DVertexBuffer* device = nullptr;
    if (!Graphics::CreateVertexBuffer(&device, buffer->contentFormat->id, count, 0))
        return false;
    const size_t bytes = static_cast<size_t>(count) * static_cast<size_t>(buffer->contentFormat->vertexSize);
    // The device buffer is attached only once filled, so a failed update must release it here.
    if (!D3DVertexBuffer::Update(device, buffer->data, bytes)) {
        D3DVertexBuffer::Release(device);
        return false;
    }
    buffer->deviceBuffer = device;
    return true;
}

}  // namespace

bool Vertex_Freeze(CVertexBuffer* buffer)
{
    // A buffer with a buildFormat is still being written and cannot be frozen.
    if (buffer == nullptr || buffer->buildFormat != nullptr)
        return false;
    ReleaseDevice(buffer);
    if (!MakeDeviceBuffer(buffer))
        return false;
    buffer->frozen = true;
    return true;
}

void Vertex_Submit(CVertexBuffer* buffer, int32_t kind, D3DTexture* texture)
{
    if (buffer == nullptr || buffer->contentFormat == nullptr)
        return;
    const int32_t count = CompleteVertices(buffer);
    if (count <= 0)
        return;
    const int32_t formatId = buffer->contentFormat->id;
    if (buffer->frozen) {
        // A frozen buffer loses its device buffer in Vertex_ReleaseDeviceBuffers and gets a new
        // one at its next submit.
        if (buffer->deviceBuffer == nullptr && !MakeDeviceBuffer(buffer))
            return;
        Graphics::DrawVertexBuffer(kind, count, 0, formatId, texture, buffer->deviceBuffer);
        return;
    }
    void* out = Graphics::AllocVerts(kind, texture, formatId, count);
    if (out != nullptr)
        std::memcpy(out, buffer->data, static_cast<size_t>(count) * static_cast<size_t>(buffer->contentFormat->vertexSize));
}

void Vertex_ReleaseDeviceBuffers()
{
    for (int32_t id = 0; id < VertexBuffer_TableSize(); ++id) {
        if (CVertexBuffer* buffer = VertexBuffer_Get(id))
            ReleaseDevice(buffer);
    }
}

void Vertex_FreeAll()
{
    // Device buffers are found through the buffer table, so they go before the table's buffers are
    // freed.
    Vertex_ReleaseDeviceBuffers();
    VertexBuffer_FreeAll();
    VertexFormat_FreeAll();
}
