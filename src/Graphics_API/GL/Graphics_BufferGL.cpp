// Vertex buffers, the vertex layouts of Direct3D's flexible formats, and the draw call.
#include "Graphics_API/GL/Graphics_StateGL.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kFvfXyz = 0x2;
constexpr uint32_t kFvfXyzRhw = 0x4;
constexpr uint32_t kFvfNormal = 0x10;
constexpr uint32_t kFvfDiffuse = 0x40;
constexpr uint32_t kFvfTex1 = 0x100;

// Attribute locations of the fixed-function program.
enum : GLuint { kPosition = 0, kNormal = 1, kColour = 2, kTexCoord = 3 };

void SetLayout(GLDeviceState& s, uint32_t fvf)
{
    if (s.layoutFvf == fvf)
        return;
    const GLuint array = s.vertexArray;
    GLuint offset = 0;
    const bool preTransformed = (fvf & kFvfXyzRhw) != 0;
    glEnableVertexArrayAttrib(array, kPosition);
    glVertexArrayAttribFormat(array, kPosition, preTransformed ? 4 : 3, GL_FLOAT, GL_FALSE, offset);
    glVertexArrayAttribBinding(array, kPosition, 0);
    offset += preTransformed ? 16 : 12;
    if (fvf & kFvfNormal) {
        glEnableVertexArrayAttrib(array, kNormal);
        glVertexArrayAttribFormat(array, kNormal, 3, GL_FLOAT, GL_FALSE, offset);
        glVertexArrayAttribBinding(array, kNormal, 0);
        offset += 12;
    } else {
        glDisableVertexArrayAttrib(array, kNormal);
        glVertexAttrib3f(kNormal, 0.0f, 0.0f, 0.0f);
    }
    if (fvf & kFvfDiffuse) {
        // ARGB words are bytes blue, green, red, alpha in memory.
        glEnableVertexArrayAttrib(array, kColour);
        glVertexArrayAttribFormat(array, kColour, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, offset);
        glVertexArrayAttribBinding(array, kColour, 0);
        offset += 4;
    } else {
        glDisableVertexArrayAttrib(array, kColour);
        glVertexAttrib4f(kColour, 1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (fvf & kFvfTex1) {
        glEnableVertexArrayAttrib(array, kTexCoord);
        glVertexArrayAttribFormat(array, kTexCoord, 2, GL_FLOAT, GL_FALSE, offset);
        glVertexArrayAttribBinding(array, kTexCoord, 0);
    } else {
        glDisableVertexArrayAttrib(array, kTexCoord);
        glVertexAttrib2f(kTexCoord, 0.0f, 0.0f);
    }
    if (s.fixed.switches[3] != (preTransformed ? 1 : 0)) {
        s.fixed.switches[3] = preTransformed ? 1 : 0;
        s.fixedDirty = true;
    }
    s.layoutFvf = fvf;
}

GLenum Mode(int32_t kind)
{
    switch (kind) {
    case 2:
        return GL_LINES;
    case 3:
        return GL_LINE_STRIP;
    case 4:
        return GL_TRIANGLES;
    case 5:
        return GL_TRIANGLE_STRIP;
    case 6:
        return GL_TRIANGLE_FAN;
    case kGLQuadList:
        return GL_TRIANGLES;
    default:
        return GL_POINTS;
    }
}

GLsizei VertexCount(int32_t kind, int32_t primitives)
{
    switch (kind) {
    case kGLQuadList:
        return primitives * 2;
    case 2:
        return primitives * 2;
    case 3:
        return primitives + 1;
    case 4:
        return primitives * 3;
    case 5:
    case 6:
        return primitives + 2;
    default:
        return primitives;
    }
}

// The index list of quad batches, grown to hold at least `quads` quads: 0 1 2 2 3 0, then the
// same for each next four vertices. The vertex array keeps it bound; draws without indices
// ignore it.
bool EnsureQuadIndices(GLDeviceState& s, int32_t quads)
{
    if (quads <= s.quadIndexCapacity)
        return true;
    constexpr int32_t kLargestQuads = (1 << 30) / 6;
    if (quads > kLargestQuads)
        return false;
    int32_t capacity = std::max(s.quadIndexCapacity, 4096);
    while (capacity < quads)
        capacity = capacity > kLargestQuads / 2 ? kLargestQuads : capacity * 2;
    std::vector<uint32_t> indices(static_cast<size_t>(capacity) * 6);
    for (uint32_t q = 0; q < static_cast<uint32_t>(capacity); ++q) {
        const uint32_t v = q * 4;
        uint32_t* at = &indices[static_cast<size_t>(q) * 6];
        at[0] = v;
        at[1] = v + 1;
        at[2] = v + 2;
        at[3] = v + 2;
        at[4] = v + 3;
        at[5] = v;
    }
    if (s.quadIndices == 0)
        glCreateBuffers(1, &s.quadIndices);
    glNamedBufferData(s.quadIndices, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                      GL_STATIC_DRAW);
    glVertexArrayElementBuffer(s.vertexArray, s.quadIndices);
    s.quadIndexCapacity = capacity;
    return true;
}

// A software driver turns vertices into triangles on this thread and fills pixels on its own
// threads only once the queued work is flushed; flushing every so many vertices lets the filling
// of earlier sprites run while later ones are still being set up. Each flush costs every tile of
// the target a load and a store of its pixels, so the pieces are large: a few thousand sprites
// a flush made frames of many small sprites slower than one flush every sixteen thousand.
constexpr int64_t kFlushVertices = 65536;

void CountVertices(GLDeviceState& s, int64_t vertices)
{
    s.verticesSinceFlush += vertices;
    if (s.verticesSinceFlush < kFlushVertices)
        return;
    glFlush();
    s.verticesSinceFlush = 0;
}

// Quad lists go out in pieces of at most kFlushVertices vertices (whole quads, in order, so the
// pixels are the same as one draw's).
void DrawQuads(GLDeviceState& s, int32_t primitives)
{
    constexpr int32_t kPieceQuads = static_cast<int32_t>(kFlushVertices / 4);
    const int32_t quads = primitives / 2;
    for (int32_t first = 0; first < quads; first += kPieceQuads) {
        const int32_t count = std::min(kPieceQuads, quads - first);
        const auto offset = static_cast<uintptr_t>(first) * 6 * sizeof(uint32_t);
        glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_INT, reinterpret_cast<const void*>(offset));
        CountVertices(s, static_cast<int64_t>(count) * 4);
    }
}

}  // namespace

GLBuffer* GLDevice_CreateBuffer(size_t bytes)
{
    if (!GLDevice_IsOpen() || bytes == 0)
        return nullptr;
    auto* buffer = new GLBuffer;
    glCreateBuffers(1, &buffer->name);
    glNamedBufferData(buffer->name, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
    buffer->bytes = bytes;
    return buffer;
}

void GLDevice_ReleaseBuffer(GLBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    if (GLDevice_IsOpen()) {
        if (buffer->mapped)
            glUnmapNamedBuffer(buffer->name);
        glDeleteBuffers(1, &buffer->name);
    }
    delete buffer;
}

void* GLDevice_MapBuffer(GLBuffer* buffer, size_t offset, size_t bytes, int32_t mode)
{
    if (!GLDevice_IsOpen() || buffer == nullptr || buffer->mapped || bytes == 0 || offset > buffer->bytes ||
        bytes > buffer->bytes - offset)
        return nullptr;
    GLbitfield access = GL_MAP_WRITE_BIT;
    if (mode == GL_MAP_DISCARD)
        access |= offset == 0 && bytes == buffer->bytes ? GL_MAP_INVALIDATE_BUFFER_BIT : GL_MAP_INVALIDATE_RANGE_BIT;
    else if (mode == GL_MAP_NO_OVERWRITE)
        access |= GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT;
    void* pointer =
        glMapNamedBufferRange(buffer->name, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), access);
    buffer->mapped = pointer != nullptr ? 1 : 0;
    return pointer;
}

void GLDevice_UnmapBuffer(GLBuffer* buffer)
{
    if (!GLDevice_IsOpen() || buffer == nullptr || !buffer->mapped)
        return;
    glUnmapNamedBuffer(buffer->name);
    buffer->mapped = 0;
}

void GLDevice_Draw(int32_t kind, GLBuffer* buffer, size_t byteOffset, uint32_t fvf, int32_t stride, int32_t primitives)
{
    GLDeviceState& s = GLDevice_State();
    if (s.context == nullptr || buffer == nullptr || buffer->mapped || primitives <= 0 || stride <= 0)
        return;
    const bool custom = (fvf & kGLCustomLayoutBit) != 0;
    if (custom ? !GLDevice_HasVertexLayout(fvf) : (fvf & (kFvfXyz | kFvfXyzRhw)) == 0)
        return;
    const GLsizei count = VertexCount(kind, primitives);
    if (byteOffset > buffer->bytes ||
        static_cast<size_t>(count) * static_cast<size_t>(stride) > buffer->bytes - byteOffset)
        return;
    GLDevice_ResolveSampled();
    GLDevice_BeforeDraw();
    GLDevice_BindTargets(s.renderState[RS_ZENABLE] != 0 || s.renderState[RS_STENCILENABLE] != 0);
    GLDevice_MarkTargetsDrawn();
    if (custom)
        GLDevice_SetCustomLayout(s, fvf);
    else
        SetLayout(s, fvf);
    GLDevice_UploadFixedState();
    glVertexArrayVertexBuffer(s.vertexArray, 0, buffer->name, static_cast<GLintptr>(byteOffset), stride);
    if (kind == kGLQuadList && !EnsureQuadIndices(s, primitives / 2))
        return;
    const uint32_t swapped = GLDevice_GuardFeedback();
    if (kind == kGLQuadList) {
        DrawQuads(s, primitives);
    } else {
        glDrawArrays(Mode(kind), 0, count);
        CountVertices(s, count);
    }
    GLDevice_EndFeedbackGuard(swapped);
    ++s.drawCalls;
}

uint64_t GLDevice_DrawCallCount()
{
    return GLDevice_State().drawCalls;
}

void GLDevice_Finish()
{
    if (GLDevice_IsOpen())
        glFinish();
}
