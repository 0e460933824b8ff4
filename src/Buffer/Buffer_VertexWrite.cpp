// The two ways elements reach a vertex buffer: by type and usage in any order (checked), or in
// the format's order (quiet). Both grow the block by half its size plus a vertex when full.
#include "Buffer/Buffer_Vertex.h"

#include "Buffer/Buffer_VertexFormat.h"
#include "Platform/MemoryManager.h"

#include <cstring>

namespace {

// Room for `needed` bytes in all: capacity + capacity / 2 + vertex size when short.
bool EnsureRoom(CVertexBuffer* buffer, uint64_t needed, int32_t vertexSize)
{
    if (needed <= buffer->capacity)
        return true;
    // Computed in 64 bits so the sum cannot wrap before the limit test. A capacity of 100 with
    // 20-byte vertices grows to 170.
    uint64_t grown = static_cast<uint64_t>(buffer->capacity) + buffer->capacity / 2 + static_cast<uint64_t>(vertexSize);
    // Covers a request that the usual step would not reach.
    if (grown < needed)
        grown = needed;
    // Refused before the reallocation, so the block and its contents stay as they were.
    if (grown > kVertexBufferMostBytes)
        return false;
    buffer->data = static_cast<uint8_t*>(MEM_REALLOC(buffer->data, static_cast<size_t>(grown)));
    buffer->capacity = static_cast<uint32_t>(grown);
    return true;
}

}  // namespace

// Keeps writeOffset at the start of the current vertex until the mask is full, so elements land at
// their own offsets in whatever order they come.
VertexWriteStatus VertexBuffer_WriteChecked(CVertexBuffer* buffer, int32_t type, int32_t usage, const void* bytes,
                                            int32_t size)
{
    const VertexFormat* format = buffer->buildFormat;
    if (format == nullptr)
        return VERTEX_WRITE_NOT_BUILDING;
    // An empty mask means a new vertex. Room for all of it is made here, so its later elements
    // need no test.
    if (buffer->writtenMask == 0 &&
        !EnsureRoom(buffer, static_cast<uint64_t>(buffer->writeOffset) + format->vertexSize, format->vertexSize))
        return VERTEX_WRITE_TOO_LARGE;
    const VertexElement* found = nullptr;
    bool matched = false;
    for (int32_t i = 0; i < format->elementCount && found == nullptr; ++i) {
        const VertexElement& element = format->elements[i];
        if (element.type != type || (usage != 0 && element.usage != usage))
            continue;
        // Remembers that the type and usage exist, to tell a repeated write from an element the
        // format lacks.
        matched = true;
        // Equal elements fill in format order: with two of type 2 and usage 4, the first write
        // takes the earlier one and the second the later.
        if ((buffer->writtenMask & element.bit) == 0)
            found = &element;
    }
    if (found == nullptr)
        return matched ? VERTEX_WRITE_ALREADY_WRITTEN : VERTEX_WRITE_NO_ELEMENT;
    std::memcpy(buffer->data + buffer->writeOffset + found->offset, bytes, static_cast<size_t>(size));
    buffer->writtenMask |= found->bit;
    // With three elements the vertex is complete at mask 7; clearing it makes the next write start
    // a vertex.
    if (buffer->writtenMask == format->fullMask) {
        buffer->writtenMask = 0;
        ++buffer->vertexCount;
        buffer->writeOffset += static_cast<uint32_t>(format->vertexSize);
    }
    return VERTEX_WRITE_OK;
}

// Moves writeOffset on by each element and counts in elementCounter, not in writtenMask, so a
// vertex begun here has to be finished here. The sizes passed must add up to the format's vertex
// size for the next vertex to start in the right place.
VertexWriteStatus VertexBuffer_WriteNext(CVertexBuffer* buffer, const void* bytes, int32_t size)
{
    const VertexFormat* format = buffer->buildFormat;
    if (format == nullptr || buffer->elementsPerVertex <= 0)
        return VERTEX_WRITE_NOT_BUILDING;
    // Room is tested for each element, as writeOffset may stand inside a vertex.
    if (!EnsureRoom(buffer, static_cast<uint64_t>(buffer->writeOffset) + static_cast<uint64_t>(size),
                    format->vertexSize))
        return VERTEX_WRITE_TOO_LARGE;
    std::memcpy(buffer->data + buffer->writeOffset, bytes, static_cast<size_t>(size));
    buffer->writeOffset += static_cast<uint32_t>(size);
    if (++buffer->elementCounter >= buffer->elementsPerVertex) {
        buffer->elementCounter = 0;
        ++buffer->vertexCount;
    }
    return VERTEX_WRITE_OK;
}
