// Raw byte access of the buffers: byte reads and writes at the position, ranges, and copies
// between buffers with their wrap and growth rules.
#include "Buffer/Buffer_Interface.h"

#include <algorithm>
#include <cstring>

#include "Buffer/Buffer_Element.h"
#include "Platform/MemoryManager.h"
#include "Support/Support_Stop.h"

namespace {

bool PointsInto(const uint8_t* p, const IBuffer* buffer)
{
    // Compared as integers because ordering pointers into unrelated blocks has no defined result.
    // Subtracting the start, rather than adding the size to it, cannot overflow.
    const auto address = reinterpret_cast<uintptr_t>(p);
    const auto start = reinterpret_cast<uintptr_t>(buffer->raw);
    return buffer->raw != nullptr && address >= start && address - start < static_cast<uintptr_t>(buffer->rawSize);
}

// Total of a count of elements, 0 when not positive, at most what a buffer can hold.
int64_t ByteTotal(int32_t elementSize, int32_t count)
{
    // Multiplied in 64 bits: 65536 elements of 65536 bytes would overflow 32.
    const int64_t total = static_cast<int64_t>(elementSize) * count;
    return total <= 0 ? 0 : std::min<int64_t>(total, kBufferMaxSize);
}

}  // namespace

// Returns the bytes written, 0 when nothing was. What happens at the end depends on the kind: a
// wrapping buffer continues at its start, a growing one is resized first, and any other takes only
// what fits.
int32_t IBuffer::WriteBytes(const void* bytes, int32_t elementSize, int32_t count)
{
    int64_t total = ByteTotal(elementSize, count);
    if (total == 0 || bytes == nullptr)
        return 0;
    const auto* source = static_cast<const uint8_t*>(bytes);
    uint8_t* staged = nullptr;
    // A local copy, so the early returns below leave the buffer's own position as it was.
    Cursor cursor{std::max<int64_t>(position, 0), wrapOffset};
    if (kind == BUFFER_WRAP) {
        if (size <= 0)
            return 0;
        cursor.position %= size;
    } else if (kind == BUFFER_GROW) {
        // A growing buffer takes the write whole or not at all. With size 8, position 6 and 4
        // bytes, need is 10 and the buffer is resized to 10.
        const int64_t need = cursor.position + total;
        if (need > kBufferMaxSize)
            return 0;
        if (need > size) {
            // The source may be this buffer's own bytes, which the resize frees.
            if (PointsInto(source, this)) {
                staged = static_cast<uint8_t*>(MEM_ALLOC(static_cast<size_t>(total)));
                std::memcpy(staged, source, static_cast<size_t>(total));
                source = staged;
            }
            if (!Resize(static_cast<int32_t>(need))) {
                MEM_FREE(staged);
                return 0;
            }
        }
    } else {
        if (cursor.position >= size)
            return 0;
        // With size 8 and position 6, a write of 4 bytes is cut to 2.
        total = std::min<int64_t>(total, size - cursor.position);
    }
    Buffer_RingPut(this, cursor.position, source, total);
    Advance(cursor, total, true);
    MEM_FREE(staged);
    return static_cast<int32_t>(total);
}

int32_t IBuffer::ReadBytes(void* destination, int32_t elementSize, int32_t count)
{
    int64_t total = ByteTotal(elementSize, count);
    if (total == 0 || destination == nullptr)
        return 0;
    Cursor cursor{std::max<int64_t>(position, 0), wrapOffset};
    if (kind == BUFFER_WRAP) {
        if (size <= 0)
            return 0;
        cursor.position %= size;
    } else {
        // Growing buffers take this branch too: a read never enlarges a buffer, it ends at its
        // size.
        if (cursor.position >= size)
            return 0;
        total = std::min<int64_t>(total, size - cursor.position);
    }
    Buffer_RingGet(this, cursor.position, static_cast<uint8_t*>(destination), total);
    Advance(cursor, total, false);
    return static_cast<int32_t>(total);
}

// Returns a new block that the caller frees with MEM_FREE, or nullptr with *outSize 0 when the
// range is empty. The parameter `size` hides the member, hence this->size.
uint8_t* IBuffer::ExtractRange(int32_t offset, int32_t size, int32_t* outSize)
{
    *outSize = 0;
    if (this->size <= 0 || data == nullptr)
        return nullptr;
    // An offset past the end is pulled back to the last byte: for size 10, offset 12 becomes 9 and
    // at most one byte is returned. A negative size means everything from the offset on.
    const int32_t from = std::clamp(offset, 0, this->size - 1);
    const int32_t length = size < 0 ? this->size - from : std::min(size, this->size - from);
    if (length <= 0)
        return nullptr;
    auto* block = static_cast<uint8_t*>(MEM_ALLOC(static_cast<size_t>(length)));
    std::memcpy(block, data + from, static_cast<size_t>(length));
    *outSize = length;
    return block;
}

// Returns the destination offset just after the last byte copied, -1 when the copy is refused, or
// 0 when a destination that may not grow is empty.
int32_t IBuffer_CopyMemory(IBuffer* dst, const uint8_t* src, int32_t sourceLength, int32_t sourceOffset, int32_t size,
                           int32_t destinationOffset, bool grow, bool destinationWraps, bool sourceWraps)
{
    if (dst == nullptr || src == nullptr || sourceLength <= 0)
        return -1;
    // A negative size asks for sourceLength bytes. A wrapping source keeps that count from any
    // offset; otherwise it is cut at the end, so length 10 from offset 4 gives 6.
    int64_t count = size < 0 ? sourceLength : size;
    int64_t from = sourceOffset;
    if (sourceWraps) {
        from = Buffer_Modulo(from, sourceLength);
    } else {
        from = std::clamp<int64_t>(from, 0, sourceLength - 1);
        count = std::min<int64_t>(count, sourceLength - from);
    }
    int64_t to = destinationOffset;
    uint8_t* staged = nullptr;
    if (grow) {
        to = std::max<int64_t>(to, 0);
        if (to + count > kBufferMaxSize)
            return -1;
        if (to + count > dst->size) {
            // The source may be the destination's own bytes, which the resize frees.
            if (PointsInto(src, dst)) {
                // The whole source is staged, not just the range, because `from` goes on indexing
                // from its start.
                staged = static_cast<uint8_t*>(MEM_ALLOC(static_cast<size_t>(sourceLength)));
                std::memcpy(staged, src, static_cast<size_t>(sourceLength));
                src = staged;
            }
            if (!dst->Resize(static_cast<int32_t>(to + count))) {
                MEM_FREE(staged);
                return -1;
            }
        }
    } else {
        if (dst->size <= 0)
            return 0;
        if (destinationWraps) {
            to = Buffer_Modulo(to, dst->size);
        } else {
            to = std::clamp<int64_t>(to, 0, dst->size - 1);
            count = std::min<int64_t>(count, dst->size - to);
        }
    }
    // Piece by piece: each piece ends where the destination or the source ends, and a side that
    // wraps continues at its byte 0. A stop request ends the copy between two pieces, or inside a
    // long one; the range of a piece begun counts as used (its bytes are copied or kept).
    const bool wraps = !grow && destinationWraps;
    // For example, 5 bytes to offset 6 of a wrapping destination of size 8, from offset 0 of a
    // 10-byte source: the first piece is 2 bytes, `to` returns to 0, the second piece is 3, and
    // the result is 3.
    for (bool first = true; count > 0; first = false) {
        const int64_t piece = std::min({count, dst->size - to, sourceLength - from});
        // The first piece is exempt, so a copy made while a stop is already pending still begins.
        if (!first && Support_StopRequested())
            break;
        const bool whole = Support_MoveInPieces(dst->data + to, src + from, piece);
        count -= piece;
        to += piece;
        from += piece;
        // Raises the used mark to the end of this piece; after a wrap, the smaller `to` does not
        // lower it.
        dst->used = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(dst->used, to), dst->size));
        if (!whole)
            break;
        if (to >= dst->size && wraps)
            to = 0;
        // A source that does not wrap gets here only with count 0, since its count was cut to its
        // end above.
        if (from >= sourceLength)
            from = 0;
    }
    MEM_FREE(staged);
    return static_cast<int32_t>(to);
}

int32_t IBuffer::InsertBytes(const uint8_t* bytes, int32_t length, int32_t sourceOffset, int32_t size,
                             int32_t destinationOffset)
{
    // An empty buffer of any kind is sized by its first insert; growing then overrides wrapping in
    // the copy.
    const bool grow = kind == BUFFER_GROW || this->size == 0;
    return IBuffer_CopyMemory(this, bytes, length, sourceOffset, size, destinationOffset, grow, kind == BUFFER_WRAP,
                              false);
}

// The destination's kind decides growth and wrapping on its side, this buffer's kind only whether
// reading wraps. An empty source leaves the destination unchanged.
void IBuffer::Copy(int32_t sourceOffset, int32_t size, IBuffer* destination, int32_t destinationOffset)
{
    if (destination == nullptr)
        return;
    const bool grow = destination->kind == BUFFER_GROW || destination->size == 0;
    IBuffer_CopyMemory(destination, data, this->size, sourceOffset, size, destinationOffset, grow,
                       destination->kind == BUFFER_WRAP, kind == BUFFER_WRAP);
}
