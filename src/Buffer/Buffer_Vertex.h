// Vertex buffers that scripts fill vertex by vertex and element by element in a vertex format of
// theirs, then draw or freeze into a device buffer. The table gives ids like the buffer table:
// the first empty entry, else the table doubles (32 entries when empty).
#pragma once

#include <cstdint>

struct D3DVertexBuffer;
struct VertexFormat;

// Bytes a vertex buffer may hold at most; writes that would grow it further are refused.
constexpr uint32_t kVertexBufferMostBytes = 1u << 28;

struct CVertexBuffer {
    uint8_t* data = nullptr;  // kept when frozen, so it can be frozen again after a device release
    uint32_t capacity = 0;    // bytes allocated
    uint32_t spare = 0;
    uint32_t writeOffset = 0;     // bytes written; the current vertex starts here
    int32_t elementCounter = 0;   // elements of the current vertex written by the quiet writers
    int32_t elementsPerVertex = 0;
    int32_t writtenMask = 0;  // bits of the elements of the current vertex written by the checked writers
    int32_t vertexCount = 0;  // complete vertices
    bool frozen = false;
    VertexFormat* buildFormat = nullptr;    // between vertex_begin and vertex_end
    VertexFormat* contentFormat = nullptr;  // of the finished content
    D3DVertexBuffer* deviceBuffer = nullptr;

    CVertexBuffer() = default;
    CVertexBuffer(const CVertexBuffer&) = delete;
    CVertexBuffer& operator=(const CVertexBuffer&) = delete;
    ~CVertexBuffer();
};

// A new buffer of `bytes` cleared bytes (at most kVertexBufferMostBytes); answers its id.
int32_t VertexBuffer_Create(uint32_t bytes);
// The buffer of an id; nullptr outside the table or for an empty entry.
CVertexBuffer* VertexBuffer_Get(int32_t id);
// Frees the buffer of an id and empties its entry (its device buffer must be released first).
void VertexBuffer_Delete(int32_t id);
// Entries in the table, empty ones included.
int32_t VertexBuffer_TableSize();
// Frees every buffer and the table (shutdown; device buffers released first).
void VertexBuffer_FreeAll();

// Starts writing the buffer's content in a format.
void VertexBuffer_Begin(CVertexBuffer* buffer, VertexFormat* format);

enum VertexWriteStatus : int32_t {
    VERTEX_WRITE_OK = 0,
    VERTEX_WRITE_NO_ELEMENT,       // the format has no element of that type and usage
    VERTEX_WRITE_ALREADY_WRITTEN,  // every such element of the current vertex is written
    VERTEX_WRITE_TOO_LARGE,        // the buffer would grow past kVertexBufferMostBytes
    VERTEX_WRITE_NOT_BUILDING,     // no format (vertex_begin not called)
};

// Writes an element of the building format by type and usage (0: any usage), in any order within
// a vertex: the first such element not yet written takes the `size` bytes.
VertexWriteStatus VertexBuffer_WriteChecked(CVertexBuffer* buffer, int32_t type, int32_t usage, const void* bytes,
                                            int32_t size);
// Writes the next element of the vertex in the format's order, whatever its type.
VertexWriteStatus VertexBuffer_WriteNext(CVertexBuffer* buffer, const void* bytes, int32_t size);
