/*
 * Keeps bytecode words in a heap block that grows on demand, and lets words already written be
 * read back or replaced. Append moves m_cursor forward; Patch and WordAt accept only whole,
 * aligned words below it. Growth moves the block, so byte offsets stay valid across an Append
 * while pointers into data may not.
 */
#include "Code/VM_WriteBuffer.h"

#include <cstring>

#include "Platform/MemoryManager.h"

namespace {

int32_t InitialCapacity(int32_t capacity)
{
    if (capacity < 4)
        return 4;
    return capacity < VMWriteBuffer::MAX_BYTES ? capacity : VMWriteBuffer::MAX_BYTES;
}

}  // namespace

VMWriteBuffer::VMWriteBuffer(int32_t capacity) : VMBuffer(nullptr, 0, true), m_capacity(InitialCapacity(capacity))
{
    data = static_cast<uint8_t*>(MEM_ALLOC(static_cast<size_t>(m_capacity)));
}

bool VMWriteBuffer::Append(const uint32_t* words, int32_t count)
{
    if (count <= 0)
        return true;
    // Summed in 64 bits, because count * 4 can overflow int32_t before the limit is tested.
    const int64_t needed = static_cast<int64_t>(m_cursor) + static_cast<int64_t>(count) * 4;
    if (needed > MAX_BYTES)
        return false;
    if (needed > m_capacity) {
        int64_t grown = m_capacity;
        // From a capacity of 4, 20 needed bytes give 8, 16, then 32.
        while (grown < needed)
            grown *= 2;
        if (grown > MAX_BYTES)
            grown = MAX_BYTES;
        auto* block = static_cast<uint8_t*>(MEM_ALLOC(static_cast<size_t>(grown)));
        memcpy(block, data, static_cast<size_t>(m_cursor));
        MEM_FREE(data);
        data = block;
        m_capacity = static_cast<int32_t>(grown);
    }
    memcpy(data + m_cursor, words, static_cast<size_t>(count) * 4);
    m_cursor = static_cast<int32_t>(needed);
    return true;
}

bool VMWriteBuffer::Patch(int32_t position, uint32_t word)
{
    if (position < 0 || (position & 3) != 0 || position + 4 > m_cursor)
        return false;
    memcpy(data + position, &word, 4);
    return true;
}

uint32_t VMWriteBuffer::WordAt(int32_t position) const
{
    if (position < 0 || (position & 3) != 0 || position + 4 > m_cursor)
        return 0;
    uint32_t word;
    memcpy(&word, data + position, 4);
    return word;
}
