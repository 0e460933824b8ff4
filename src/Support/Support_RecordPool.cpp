#include "Support/Support_RecordPool.h"

#include <cstddef>
#include <new>

#include "Platform/Platform_PageBlock.h"

namespace {

size_t Rounded(size_t size)
{
    constexpr size_t kAlign = alignof(std::max_align_t);
    const size_t atLeast = size < sizeof(void*) ? sizeof(void*) : size;
    return (atLeast + kAlign - 1) / kAlign * kAlign;
}

}  // namespace

CRecordPool::CRecordPool(size_t recordSize, bool carve)
    : m_size(Rounded(recordSize)), m_carve(carve && Rounded(recordSize) <= PLATFORM_PAGE_BLOCK_SIZE)
{
}

CRecordPool::~CRecordPool()
{
    for (void* block : m_blocks)
        Platform_FreePageBlock(block);
}

void* CRecordPool::Take(size_t size)
{
    if (!m_carve || Rounded(size) != m_size)
        return ::operator new(size);
    ++m_live;
    if (m_free != nullptr) {
        FreeRecord* record = m_free;
        m_free = record->next;
        return record;
    }
    if (static_cast<size_t>(m_end - m_cursor) < m_size) {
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

void CRecordPool::Give(void* record, size_t size)
{
    if (record == nullptr)
        return;
    if (!m_carve || Rounded(size) != m_size) {
        ::operator delete(record);
        return;
    }
    --m_live;
    auto* freed = static_cast<FreeRecord*>(record);
    freed->next = m_free;
    m_free = freed;
}
