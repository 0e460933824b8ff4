// Filling a range of a buffer with a repeated element.
#include "Buffer/Buffer_Interface.h"

#include <algorithm>
#include <cstring>

#include "Buffer/Buffer_Element.h"
#include "Support/Support_Stop.h"

namespace {

// Zeroes n bytes from `at`, round the ring; false when a stop request ended it first.
bool ZeroRing(IBuffer* buffer, int64_t at, int64_t n)
{
    for (bool first = true; n > 0; first = false) {
        if (!first && Support_StopRequested())
            return false;
        const int64_t piece = std::min({n, buffer->size - at, SUPPORT_STOP_PIECE});
        std::memset(buffer->data + at, 0, static_cast<size_t>(piece));
        n -= piece;
        at += piece;
        if (at == buffer->size)
            at = 0;
    }
    return true;
}

}  // namespace

// Elements and gaps alternate from the offset until the range is covered. An element goes where
// it fits in the rest of the range and (stride not positive) the place is a multiple of the
// alignment; a gap runs to the next multiple of the alignment or, with a positive stride, to the
// start of the next stride. Every round covers at least one byte or ends the fill; a stop request
// ends it too, with what it wrote counted as used.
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
    for (uint64_t round = 0; covered < count && !Support_StopDue(round); ++round) {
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
                if (!ZeroRing(this, place, gap))
                    break;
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
