// A fixed-length array of zero-filled plain elements, for tables that are replaced whole when they
// grow. An array of half a page block or more lies in page blocks (Platform_PageBlock.h), which the
// system fills with zeros and backs with huge pages where it can: a large table costs a few page
// faults rather than one for every 4 KiB, and no pass of zeroing. A smaller one (and every one in
// sanitizer builds, so the sanitizers see it) comes from the memory manager.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

// `bytes` zero-filled bytes (nullptr for 0); `*blocks` receives the page blocks they lie in, 0
// for a block of the memory manager. Never nullptr otherwise: out of memory is the memory
// manager's failure.
void* Support_AllocZeroed(size_t bytes, size_t* blocks);
// Gives back a block of Support_AllocZeroed with the page block count it answered.
void Support_FreeZeroed(void* block, size_t blocks);

template <typename T> class CZeroedArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "elements are plain data whose zero bytes are their empty state");

public:
    CZeroedArray() = default;
    // `count` elements of zero bytes.
    explicit CZeroedArray(size_t count) : m_count(count)
    {
        m_data = static_cast<T*>(Support_AllocZeroed(count * sizeof(T), &m_blocks));
    }
    ~CZeroedArray() { Support_FreeZeroed(m_data, m_blocks); }
    CZeroedArray(const CZeroedArray&) = delete;
    CZeroedArray& operator=(const CZeroedArray&) = delete;
    CZeroedArray(CZeroedArray&& other) noexcept { Swap(other); }
    CZeroedArray& operator=(CZeroedArray&& other) noexcept
    {
        CZeroedArray gone(std::move(other));
        Swap(gone);
        return *this;
    }

    void Swap(CZeroedArray& other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_count, other.m_count);
        std::swap(m_blocks, other.m_blocks);
    }

    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    T& operator[](size_t i) { return m_data[i]; }
    const T& operator[](size_t i) const { return m_data[i]; }
    T* begin() { return m_data; }
    T* end() { return m_data + m_count; }
    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_count; }

private:
    T* m_data = nullptr;
    size_t m_count = 0;
    size_t m_blocks = 0;
};
