// The vertex batcher: every primitive is written into one growing batch in a pooled vertex
// buffer, and the batch goes to the device as one draw only when the primitive kind, texture or
// vertex format changes, a strip or fan starts, the buffer is full, a state change is pending, or
// an operation reads or changes device state (each such operation flushes first).
#include "Graphics_API/Graphics_Device.h"

#include "Base/Base_Console.h"
#include "Buffer/Buffer_VertexFormat.h"
#include "Graphics_API/GL/Graphics_DeviceGL.h"
#include "Services/Debug.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// These three are bits of PoolBuffer::flags. kDynamic stays for the buffer's life, kLocked lasts
// while the buffer is mapped, and kUsedThisFrame lasts from the first mapping in a frame until
// ResetFrameBuffers.
constexpr uint32_t kLocked = 1;
constexpr uint32_t kDynamic = 2;
constexpr uint32_t kUsedThisFrame = 4;

// One vertex buffer that successive batches fill from front to back. batchStart, used and capacity
// count vertices, not bytes, and the open batch is the range from batchStart up to used. Copying
// is deleted because the destructor releases the device buffer, which a copy would release a
// second time.
struct PoolBuffer {
    uint32_t flags = 0;
    GLBuffer* buffer = nullptr;
    uint32_t format = 0;
    int32_t stride = 0;
    int32_t batchStart = 0;
    int32_t used = 0;
    int32_t capacity = 0;
    uint8_t* locked = nullptr;
    uint64_t frameStamp = 0;

    PoolBuffer() = default;
    PoolBuffer(const PoolBuffer&) = delete;
    PoolBuffer& operator=(const PoolBuffer&) = delete;
    ~PoolBuffer() { GLDevice_ReleaseBuffer(buffer); }
};

// Stands for "no batch" where a texture is expected; equals no texture record.
D3DTexture s_noBatchTexture;

// The one open batch and the pool it draws from. A kind of -1 means no batch is open, whatever
// current still points to. base is the mapped address of the vertex at batchStart, so it is good
// only until the buffer is unlocked.
struct Batcher {
    std::vector<std::unique_ptr<PoolBuffer>> pool;  // in creation order
    PoolBuffer* current = nullptr;
    int32_t kind = -1;
    D3DTexture* texture = &s_noBatchTexture;
    int32_t stride = 0;
    uint8_t* base = nullptr;
    // Starts above 7 so that the subtraction in NewPoolBuffer cannot wrap the unsigned stamp.
    uint64_t frameCounter = 10;
    int32_t minimumCapacity = 16384;
    int32_t drawCalls = 0;
    int32_t lastFrameDrawCalls = 0;  // the count of the frame before, kept at the reset
    bool workaround = false;
};
Batcher s_batch;

void Unlock(PoolBuffer* buffer)
{
    if ((buffer->flags & kLocked) == 0)
        return;
    GLDevice_UnmapBuffer(buffer->buffer);
    buffer->flags &= ~kLocked;
    buffer->locked = nullptr;
}

bool LockRange(PoolBuffer* buffer)
{
    if (buffer->flags & kLocked)
        return true;
    // The new batch begins where the last one ended, and everything from there to the end of the
    // buffer is mapped, so later allocations can extend the batch without mapping again.
    buffer->batchStart = buffer->used;
    const size_t offset = static_cast<size_t>(buffer->used) * static_cast<size_t>(buffer->stride);
    const size_t size = static_cast<size_t>(buffer->capacity - buffer->used) * static_cast<size_t>(buffer->stride);
    // The first mapping in a frame may discard the old contents, since ResetFrameBuffers has put
    // used back to 0. Later mappings in that frame must keep the earlier vertices, which queued
    // draws may still read, so they promise not to overwrite them.
    int32_t mode = GL_MAP_PLAIN;
    if ((buffer->flags & kUsedThisFrame) == 0) {
        buffer->flags |= kUsedThisFrame;
        mode = (buffer->flags & kDynamic) ? GL_MAP_DISCARD : GL_MAP_PLAIN;
    } else if (buffer->flags & kDynamic) {
        mode = offset > 0 ? GL_MAP_NO_OVERWRITE : GL_MAP_DISCARD;
    }
    void* pointer = GLDevice_MapBuffer(buffer->buffer, offset, size, mode);
    if (pointer == nullptr)
        return false;
    buffer->locked = static_cast<uint8_t*>(pointer);
    buffer->flags |= kLocked;
    return true;
}

PoolBuffer* NewPoolBuffer(uint32_t format, int32_t n)
{
    auto buffer = std::make_unique<PoolBuffer>();
    // A request above the minimum gets a buffer of just its own size: with a minimum of 16384, a
    // request for 20000 vertices makes room for 20000.
    buffer->capacity = std::max(n, s_batch.minimumCapacity);
    buffer->stride = Graphics::VertexSizeFromFVF(static_cast<int32_t>(format));
    buffer->format = format;
    buffer->buffer = GLDevice_CreateBuffer(static_cast<size_t>(buffer->capacity) * static_cast<size_t>(buffer->stride));
    if (buffer->buffer == nullptr) {
        DebugConsole.Output("Fatel Error: Can not create vertex buffer\n");
        return nullptr;
    }
    buffer->flags = kDynamic;
    buffer->frameStamp = s_batch.frameCounter - 7;  // usable at once
    // The pool holds pointers, so the address returned stays good when the vector grows.
    s_batch.pool.push_back(std::move(buffer));
    return s_batch.pool.back().get();
}

// A buffer of the format and stride: the id of a game's vertex format names another format (of
// another size) once the formats were freed and made again.
PoolBuffer* GetPoolBuffer(int32_t n, uint32_t format, int32_t stride)
{
    // A buffer used in a frame is stamped at that frame's reset and then rests: stamped at 10, it
    // is taken again once the counter reaches 15. During the frame itself the old stamp still
    // stands, so several batches can share the buffer while it has room.
    for (const auto& buffer : s_batch.pool) {
        if (buffer->format == format && buffer->stride == stride && buffer->capacity - buffer->used >= n &&
            buffer->frameStamp + 4 < s_batch.frameCounter)
            return buffer.get();
    }
    return NewPoolBuffer(format, n);
}

void DrawBatch(int32_t kind, int32_t n)
{
    PoolBuffer* buffer = s_batch.current;
    // Unlocked even when nothing is drawn, so the next batch starts after these vertices.
    Unlock(buffer);
    const int32_t count = Graphics::PrimitiveCount(kind, n);
    if (count <= 0)
        return;
    GLDevice_Draw(kind, buffer->buffer, static_cast<size_t>(buffer->batchStart) * static_cast<size_t>(buffer->stride),
                  buffer->format, buffer->stride, count);
    ++s_batch.drawCalls;
}

}  // namespace

namespace Graphics {

static_assert(kQuadList == kGLQuadList, "the batch's quad kind is the device's");

// Adds up the bytes of the elements whose bits are set: 0x142 gives 12 + 4 + 8 = 24. A custom id
// that is not found, or a format with none of the tested bits, gives 0, which AllocVerts refuses.
int32_t VertexSizeFromFVF(int32_t format)
{
    if (format & kCustomFormatBit) {
        const VertexFormat* custom = VertexFormat_Get(format);
        return custom != nullptr ? custom->vertexSize : 0;
    }
    int32_t size = 0;
    if (format & 0x4)
        size += 16;
    if (format & 0x2) {
        size += 12;
        if (format & 0x4000)
            size += 16;
    }
    if (format & 0x10)
        size += 12;
    if (format & 0x40)
        size += 4;
    if (format & 0x100)
        size += 8;
    return size;
}

// Turns three short format codes into full FVF values; other numbers pass through as they are.
int32_t FvfOfFormat(int32_t format)
{
    switch (format) {
    case 16:
        return static_cast<int32_t>(kFvfVertex2D);
    case 24:
        return static_cast<int32_t>(kFvfVertex2DTextured);
    case 36:
        return static_cast<int32_t>(kFvfVertex3D);
    default:
        return format;
    }
}

// Incomplete primitives are dropped by the integer division: 10 quad vertices give 10 / 4 * 2 = 4
// triangles. Strips and fans with too few vertices give zero or less, which DrawBatch takes as
// nothing to draw.
int32_t PrimitiveCount(int32_t kind, int32_t vertices)
{
    switch (kind) {
    case 2:
        return vertices / 2;
    case 3:
        return vertices - 1;
    case 4:
        return vertices / 3;
    case 5:
    case 6:
        return vertices - 2;
    case kQuadList:
        return vertices / 4 * 2;
    default:
        return vertices;
    }
}

// Returns mapped memory for the caller to fill before the next flush, which unmaps it. Null means
// nothing was reserved.
void* AllocVerts(int32_t kind, D3DTexture* texture, int32_t format, int32_t count)
{
    Batcher& b = s_batch;
    if (!IsOpen() || count <= 0)
        return nullptr;
    PoolBuffer* current = b.current;
    // Strips and fans never join an open batch, because their vertices would connect to those
    // already there. A pending state change also ends the batch, so that vertices written before
    // and after it are drawn apart.
    if (current != nullptr && kind == b.kind && texture == b.texture && format == b.stride && kind != 3 && kind != 5 &&
        kind != 6 && current->used + count <= current->capacity && (current->flags & kLocked) &&
        !RenderStateCache::IsDirty()) {
        uint8_t* result = b.base + static_cast<size_t>(current->used - current->batchStart) * b.stride;
        current->used += count;
        return result;
    }
    Flush();
    format = FvfOfFormat(format);
    const int32_t stride = VertexSizeFromFVF(format);
    if (stride <= 0) {
        DebugConsole.Output("Graphics::AllocVerts: vertex format %x is not supported\n", static_cast<unsigned>(format));
        return nullptr;
    }
    PoolBuffer* buffer = GetPoolBuffer(count, static_cast<uint32_t>(format), stride);
    if (buffer == nullptr || !LockRange(buffer))
        return nullptr;
    b.current = buffer;
    b.kind = kind;
    b.texture = texture;
    b.stride = stride;
    b.base = buffer->locked;
    uint8_t* result = b.base + static_cast<size_t>(buffer->used - buffer->batchStart) * stride;
    buffer->used += count;
    return result;
}

// Gives back the vertices at the end of the open batch, stopping at its start so that vertices of
// earlier batches stay untouched. An emptied batch remains open, and the next flush unlocks it
// without drawing.
void UnallocVerts(int32_t count)
{
    PoolBuffer* current = s_batch.current;
    if (current == nullptr || count <= 0 || s_batch.kind == -1)
        return;
    current->used = std::max(current->used - count, current->batchStart);
}

void Flush()
{
    ProfilerScope profile(6, 13);
    Batcher& b = s_batch;
    if (b.kind != -1 && b.current != nullptr) {
        SetTexture(BaseTextureStage, b.texture);
        DrawBatch(b.kind, b.current->used - b.current->batchStart);
        // Marking the buffer full makes GetPoolBuffer pass it over, so each batch gets a buffer to
        // itself for the rest of the frame.
        if (b.workaround)
            b.current->used = b.current->capacity;
        b.kind = -1;
        b.texture = &s_noBatchTexture;
        b.stride = 0;
    }
    // Pending state is applied after the draw, so the batch goes out before the change takes hold.
    // This runs even when no batch was open.
    RenderStateCache::Apply();
}

// A texture about to be freed must not stay the open batch's: its vertices go out first.
void ForgetBatchTexture(D3DTexture* texture)
{
    if (s_batch.kind != -1 && s_batch.texture == texture)
        Flush();
}

// Ends the frame for the pool. An open batch is discarded here, not drawn, so Flush has to come
// first if its vertices are wanted.
void ResetFrameBuffers()
{
    Batcher& b = s_batch;
    for (const auto& buffer : b.pool) {
        Unlock(buffer.get());
        if (buffer->flags & kUsedThisFrame) {
            buffer->used = 0;
            buffer->batchStart = 0;
            buffer->frameStamp = b.frameCounter;
            buffer->flags &= ~kUsedThisFrame;
        }
    }
    ++b.frameCounter;
    b.current = nullptr;
    b.kind = -1;
    b.texture = &s_noBatchTexture;
    if (b.workaround)
        b.minimumCapacity = 4096;
}

// Destroys the buffers, and any open batch goes undrawn. Pointers from AllocVerts are dead after
// this; the next allocation builds a new pool.
void FreePoolBuffers()
{
    s_batch.pool.clear();
    s_batch.current = nullptr;
    s_batch.kind = -1;
    s_batch.texture = &s_noBatchTexture;
}

int32_t GetDrawCallCount()
{
    return s_batch.drawCalls;
}

void ResetDrawCallCount()
{
    s_batch.lastFrameDrawCalls = s_batch.drawCalls;
    s_batch.drawCalls = 0;
}

int32_t GetLastFrameDrawCallCount()
{
    return s_batch.lastFrameDrawCalls;
}

void CountDrawCall()
{
    ++s_batch.drawCalls;
}

// Turning this on lowers the minimum capacity only at the next ResetFrameBuffers, while turning it
// off restores it at once. Buffers already in the pool keep their size.
void SetBufferWorkaround(bool on)
{
    s_batch.workaround = on;
    if (!on)
        s_batch.minimumCapacity = 16384;
}

int32_t GetPoolBufferCount()
{
    return static_cast<int32_t>(s_batch.pool.size());
}

int32_t GetPoolBufferCapacity(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= s_batch.pool.size())
        return 0;
    return s_batch.pool[static_cast<size_t>(index)]->capacity;
}

}  // namespace Graphics
