// Filling a range of a buffer with a repeated element.
#include "Buffer/Buffer_Interface.h"

#include <algorithm>
#include <cstring>

#include "Buffer/Buffer_Element.h"

namespace {

void ZeroRing(IBuffer* buffer, int64_t at, int64_t n)
{
    while (n > 0) {
        const int64_t piece = std::min(n, buffer->size - at);
        std::memset(buffer->data + at, 0, static_cast<size_t>(piece));
        n -= piece;
        at = 0;
    }
}

}  // namespace

// Elements and gaps alternate from the offset until the range is covered. An element goes where
// it fits in the rest of the range and (stride not positive) the place is a multiple of the
// alignment; a gap runs to the next multiple of the alignment or, with a positive stride, to the
// start of the next stride. Every round covers at least one byte or ends the fill.
void IBuffer::Fill(int32_t offset, int32_t size, int32_t type, const ScriptValue* value, int32_t stride, bool zeroGaps)
{
    BufferElement element;
    if (type == BUFFER_U64 || !BufferElement_Encode(type, value, &element))
        return;
    int64_t count = size < 0 ? this->size : size;
    int64_t start = offset;
    if (kind == BUFFER_WRAP) {
        if (this->size <= 0)
            return;
        start = Buffer_Modulo(start, this->size);
    } else {
        if (start < 0 || start >= this->size)
            return;
        count = std::min<int64_t>(count, this->size - start);
    }
    if (count <= 0)
        return;

    int64_t covered = 0;
    int64_t writtenEnd = 0;  // bytes from the offset up to the end of the last write
    while (covered < count) {
        const int64_t elementStart = covered;
        bool progressed = false;
        int64_t place = (start + covered) % this->size;
        if (element.length <= count - covered && (stride > 0 || place % alignment == 0)) {
            Buffer_RingPut(this, place, element.Bytes(), element.length);
            covered += element.length;
            writtenEnd = covered;
            progressed = true;
        }
        if (covered >= count)
            break;
        place = (start + covered) % this->size;
        const int64_t target =
            stride > 0 ? (elementStart / stride + 1) * stride : covered + (alignment - place % alignment) % alignment;
        const int64_t gap = std::min(target - covered, count - covered);
        if (gap > 0) {
            if (zeroGaps) {
                ZeroRing(this, place, gap);
                writtenEnd = covered + gap;
            }
            covered += gap;
            progressed = true;
        }
        if (!progressed)
            break;
    }
    RaiseUsed(start + writtenEnd);
}
