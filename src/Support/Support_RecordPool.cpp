/*
 * Serves equal-sized records from page blocks: Take first pops the free list, then advances a
 * cursor through the newest block, and gets another block only when both are spent. Give pushes a
 * record back on the list. Requests of another rounded size, and all requests of a pool that does
 * not carve, go to the heap and stay out of the live count.
 */
#include "Support/Support_RecordPool.h"

#include <cstddef>
#include <new>

#include "Platform/Platform_PageBlock.h"

namespace {

size_t Rounded(size_t size, size_t align)
{
    // A freed record holds the free-list link in its own bytes, so it needs room for a pointer;
    // with alignment 16, 20 bytes become 32.
    const size_t atLeast = size < sizeof(void*) ? sizeof(void*) : size;
    return (atLeast + align - 1) / align * align;
}

// Alignments up to that of any object: a stricter one must be a power of two no larger than a block.
size_t Alignment(size_t align)
{
    return align < alignof(std::max_align_t) ? alignof(std::max_align_t) : align;
}

}  // namespace

// m_size is declared before m_align and so set first: it must work from the parameter, not the
// member.
CRecordPool::CRecordPool(size_t recordSize, bool carve, size_t align)
    : m_size(Rounded(recordSize, Alignment(align))),
      m_align(Alignment(align)),
      m_carve(carve && m_size <= PLATFORM_PAGE_BLOCK_SIZE)
{
}

CRecordPool::~CRecordPool()
{
    for (void* block : m_blocks)
        Platform_FreePageBlock(block);
}

void* CRecordPool::Take(size_t size)
{
    if (!m_carve || Rounded(size, m_align) != m_size)
        return HeapTake(size);
    ++m_live;
    if (m_free != nullptr) {
        FreeRecord* record = m_free;
        m_free = record->next;
        return record;
    }
    if (static_cast<size_t>(m_end - m_cursor) < m_size) {
        // With the room reserved first, push_back cannot throw and lose the new block.
        m_blocks.reserve(m_blocks.size() + 1);
        void* block = nullptr;
        // As operator new does: the new handler may free memory or end the process.
        while ((block = Platform_AllocPageBlock()) == nullptr) {
            const std::new_handler handler = std::get_new_handler();
            if (handler == nullptr) {
                --m_live;
                throw std::bad_alloc();
            }
            handler();
        }
        m_blocks.push_back(block);
        m_cursor = static_cast<char*>(block);
        m_end = m_cursor + PLATFORM_PAGE_BLOCK_SIZE;
    }
    void* record = m_cursor;
    m_cursor += m_size;
    return record;
}

void* CRecordPool::HeapTake(size_t size) const
{
    if (m_align > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
        return ::operator new(size, std::align_val_t(m_align));
    return ::operator new(size);
}

void CRecordPool::HeapGive(void* record) const
{
    if (m_align > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
        ::operator delete(record, std::align_val_t(m_align));
    else
        ::operator delete(record);
}

void CRecordPool::Give(void* record, size_t size)
{
    if (record == nullptr)
        return;
    // This repeats Take's test, so the size must match the one taken with for the record to return
    // where it came from.
    if (!m_carve || Rounded(size, m_align) != m_size) {
        HeapGive(record);
        return;
    }
    --m_live;
    auto* freed = static_cast<FreeRecord*>(record);
    freed->next = m_free;
    m_free = freed;
}
