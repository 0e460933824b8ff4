// Construction, alignment, position, seeking and resizing of the binary buffers.
#include "Buffer/Buffer_Interface.h"

#include <algorithm>
#include <cstring>

#include "Base/Base_Console.h"
#include "Buffer/Buffer_Element.h"
#include "Platform/MemoryManager.h"
#include "Support/Support_Stop.h"

int32_t Buffer_TypeSize(int32_t type)
{
    // Indexed by the type code, so the order must follow BufferType. Text has 0 because its length
    // depends on the value.
    static const int32_t kSizes[] = {0, 1, 1, 2, 2, 4, 4, 2, 4, 8, 1, 0, 8};
    return type >= 0 && type <= BUFFER_U64 ? kSizes[type] : 0;
}

int32_t Buffer_NormaliseAlignment(int32_t requested)
{
    // The mask keeps the result within 1 to 512: 5 gives 8, 511 gives 512, and 512 itself masks to
    // 0 and gives 1.
    const int32_t wanted = requested & 511;
    int32_t alignment = 1;
    while (alignment < wanted)
        alignment <<= 1;
    return alignment;
}

IBuffer::IBuffer(int32_t size, int32_t kind, int32_t alignment)
    : alignment(Buffer_NormaliseAlignment(alignment)), kind(kind)
{
    if (size < 0 || size > kBufferMaxSize) {
        DebugConsole.Output("Buffer: size %d is not possible, the buffer is empty\n", size);
        size = 0;
    }
    // The extra alignment bytes leave room for AlignData to move data forward by up to alignment -
    // 1 and still have size bytes behind it.
    rawSize = size + this->alignment;
    raw = static_cast<uint8_t*>(MEM_ALLOC_CLEAR(static_cast<size_t>(rawSize)));
    this->size = size;
    used = size;
    AlignData();
}

IBuffer::IBuffer(uint8_t* bytes, int32_t size, int32_t kind, int32_t alignment, bool owns)
    : raw(bytes), data(bytes), alignment(Buffer_NormaliseAlignment(alignment)), kind(kind), owns(owns)
{
    if (bytes == nullptr || size < 0)
        size = 0;
    // No padding is added and data stays equal to raw. The first successful resize moves the
    // content into an aligned block of the buffer's own.
    rawSize = size;
    this->size = size;
    used = size;
}

IBuffer::~IBuffer()
{
    if (owns)
        MEM_FREE(raw);
    ScriptValue::Free(&scratch);
}

void IBuffer::AlignData()
{
    const auto address = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t mask = static_cast<uintptr_t>(alignment) - 1;
    // Rounding up by mask works because the alignment is a power of two: an address ending in 3
    // with alignment 8 moves data 5 bytes into raw.
    data = raw + (((address + mask) & ~mask) - address);
}

bool IBuffer::PrepareAccess(Cursor* cursor) const
{
    const int64_t mask = alignment - 1;
    const int64_t start = std::max<int64_t>(position, 0);
    // The stream position (position plus wrapOffset) is what gets aligned, not the place in the
    // buffer. With size 10, alignment 4 and position 9 it rounds to 12, which wraps to position 2
    // with wrap offset 2, so the next 4-byte access starts at 6 without padding.
    int64_t at = ((start + wrapOffset + mask) & ~mask) - wrapOffset;
    int64_t wrap = wrapOffset;
    if (kind == BUFFER_WRAP) {
        if (size <= 0)
            return false;
        if (at >= size) {
            const int64_t laps = at / size;
            at -= laps * size;
            wrap = (wrap + laps * size) % alignment;
        }
    } else if (at > INT32_MAX) {
        // This only keeps the place within the int32_t position. A place past the size still
        // succeeds, so the caller has to compare it with size.
        return false;
    }
    cursor->position = at;
    cursor->wrapOffset = static_cast<int32_t>(wrap);
    return true;
}

void IBuffer::Advance(const Cursor& cursor, int64_t n, bool wrote)
{
    int64_t at = cursor.position + n;
    int64_t wrap = cursor.wrapOffset;
    if (kind == BUFFER_WRAP) {
        const int64_t laps = Buffer_RingLaps(this, cursor.position, n);
        at -= laps * size;
        wrap = (wrap + laps * size) % alignment;
        // Passing the end means the last byte was written, while the wrapped position alone would
        // suggest a much lower end.
        if (wrote && laps > 0)
            used = size;
    }
    position = static_cast<int32_t>(at);
    wrapOffset = static_cast<int32_t>(wrap);
    if (wrote)
        RaiseUsed(at);
}

void IBuffer::RaiseUsed(int64_t end)
{
    // The outer min also lowers a value above size, which ResizeTo relies on after shrinking.
    used = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(used, end), size));
}

bool IBuffer::GrowFor(int64_t need)
{
    if (need > kBufferMaxSize) {
        DebugConsole.Output("Buffer: cannot grow to %lld bytes\n", static_cast<long long>(need));
        return false;
    }
    // Doubling keeps repeated small writes from copying the block each time: size 100 grows to 200
    // for a need of 130, but to 500 for a need of 500. The arithmetic is 64-bit so that doubling
    // cannot overflow before the cap.
    const int64_t grown = std::max<int64_t>({need, 2 * static_cast<int64_t>(size), 1});
    return Resize(static_cast<int32_t>(std::min<int64_t>(grown, kBufferMaxSize)));
}

int32_t IBuffer::Seek(int32_t base, int32_t offset)
{
    switch (base) {
    case 0:
        position = std::max(offset, 0);
        wrapOffset = 0;
        break;
    case 2:
        // The offset counts backwards from the end: 30 in a buffer of 100 gives 70. Negative
        // offsets count as 0 and large ones stop at the start.
        position = size - std::min(size, std::max(offset, 0));
        wrapOffset = 0;
        break;
    case 1: {
        int64_t at = static_cast<int64_t>(position) + offset;
        if (kind == BUFFER_WRAP) {
            if (size <= 0) {
                position = 0;
                break;
            }
            const int64_t lap = size % alignment;
            if (at < 0) {
                // Laps are rounded up to bring the position back inside. With size 10, alignment
                // 4, position 3 and offset -5, at is -2, one lap makes it 8, and wrapOffset gains
                // 4 - 2 = 2, which equals -10 modulo 4.
                const int64_t laps = (-at + size - 1) / size;
                at += laps * size;
                wrapOffset = static_cast<int32_t>((wrapOffset + laps % alignment * (alignment - lap)) % alignment);
            } else if (at >= size) {
                const int64_t laps = at / size;
                at -= laps * size;
                wrapOffset = static_cast<int32_t>((wrapOffset + laps % alignment * lap) % alignment);
            }
        } else {
            // A grow buffer may be positioned beyond its size; other kinds reaching this branch
            // stop at the end.
            const int64_t limit = kind == BUFFER_GROW ? INT32_MAX : size;
            at = std::clamp<int64_t>(at, 0, std::max<int64_t>(limit, 0));
        }
        position = static_cast<int32_t>(at);
        break;
    }
    default:
        break;
    }
    return position;
}

bool IBuffer::Resize(int32_t newSize)
{
    return ResizeTo(newSize, false);
}

bool IBuffer::TryResize(int32_t newSize)
{
    return ResizeTo(newSize, true);
}

bool IBuffer::ResizeTo(int32_t newSize, bool fallible)
{
    if (newSize < 1 || newSize > kBufferMaxSize)
        return false;
    const int32_t newRawSize = newSize + alignment;
    auto* block = static_cast<uint8_t*>(fallible ? MEM_TRY_ALLOC_CLEAR(static_cast<size_t>(newRawSize))
                                                 : MEM_ALLOC_CLEAR(static_cast<size_t>(newRawSize)));
    if (block == nullptr)
        return false;
    // The old pointers are kept until the copy has succeeded, since AlignData overwrites data and
    // the rollback needs both.
    uint8_t* oldRaw = raw;
    uint8_t* oldData = data;
    const int32_t kept = std::min(size, newSize);
    raw = block;
    AlignData();
    // A stop request during the copy leaves the buffer as it was.
    if (oldData != nullptr && kept > 0 && !Support_MoveInPieces(data, oldData, kept)) {
        raw = oldRaw;
        data = oldData;
        MEM_FREE(block);
        return false;
    }
    rawSize = newRawSize;
    // Borrowed bytes stay with their owner, but the new block belongs to the buffer, so owns is
    // set either way.
    if (owns)
        MEM_FREE(oldRaw);
    owns = true;
    size = newSize;
    if (position >= newSize) {
        position = 0;
        wrapOffset = 0;
    }
    // Besides covering the position, this cuts used down to the new size after a shrink.
    RaiseUsed(position);
    return true;
}
