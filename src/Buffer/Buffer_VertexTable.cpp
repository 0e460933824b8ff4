/*
 * Owns the vertex buffers by id and resets their writing state. Each record sits behind a
 * unique_ptr, so its address survives the table's growth, and emptying an entry frees the record
 * and its bytes.
 */
#include "Buffer/Buffer_Vertex.h"

#include "Buffer/Buffer_VertexFormat.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

std::vector<std::unique_ptr<CVertexBuffer>> s_vertexBuffers;

}  // namespace

CVertexBuffer::~CVertexBuffer()
{
    MEM_FREE(data);
}

int32_t VertexBuffer_Create(uint32_t bytes)
{
    auto record = std::make_unique<CVertexBuffer>();
    // A larger request is cut to the limit, not refused, so capacity may be less than was asked
    // for.
    record->capacity = std::min(bytes, kVertexBufferMostBytes);
    record->data = static_cast<uint8_t*>(MEM_ALLOC_CLEAR(record->capacity));
    auto free = std::find(s_vertexBuffers.begin(), s_vertexBuffers.end(), nullptr);
    if (free == s_vertexBuffers.end()) {
        const size_t first = s_vertexBuffers.size();
        s_vertexBuffers.resize(first == 0 ? 32 : first * 2);
        // Resizing invalidates the iterator, so it is made anew at the first added entry.
        free = s_vertexBuffers.begin() + static_cast<std::ptrdiff_t>(first);
    }
    *free = std::move(record);
    return static_cast<int32_t>(free - s_vertexBuffers.begin());
}

CVertexBuffer* VertexBuffer_Get(int32_t id)
{
    if (id < 0 || static_cast<size_t>(id) >= s_vertexBuffers.size())
        return nullptr;
    return s_vertexBuffers[static_cast<size_t>(id)].get();
}

void VertexBuffer_Delete(int32_t id)
{
    // The lookup also proves the id in range, which makes the indexing below valid.
    if (VertexBuffer_Get(id) != nullptr)
        s_vertexBuffers[static_cast<size_t>(id)].reset();
}

int32_t VertexBuffer_TableSize()
{
    return static_cast<int32_t>(s_vertexBuffers.size());
}

void VertexBuffer_FreeAll()
{
    s_vertexBuffers.clear();
    s_vertexBuffers.shrink_to_fit();
}

// Rewinds to the start but keeps the block and its capacity for reuse; an unfinished vertex is
// dropped. A null format leaves both writers answering VERTEX_WRITE_NOT_BUILDING.
void VertexBuffer_Begin(CVertexBuffer* buffer, VertexFormat* format)
{
    buffer->spare = 0;
    buffer->writtenMask = 0;
    buffer->writeOffset = 0;
    buffer->vertexCount = 0;
    buffer->elementCounter = 0;
    buffer->buildFormat = format;
    buffer->elementsPerVertex = format != nullptr ? format->elementCount : 0;
}
