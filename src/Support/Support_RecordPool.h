// Fixed-size records carved from large page blocks (Platform_PageBlock.h) for things made by the
// hundred thousand, such as instances: taking and giving back a record costs the same whatever the
// number alive, and filling a block costs a few page faults rather than one for every 4 KiB.
// Records given back wait in a free list for the next Take; the blocks stay with the pool.
//
// A pool that does not carve hands every request to the C++ heap instead: sanitizer builds make
// their pools that way, so the sanitizers still see every record. Main thread only.
#pragma once

#include "Platform/Platform_Sanitizers.h"

#include <cstddef>
#include <vector>

// Whether pools carve records by default (not in sanitizer builds).
constexpr bool RECORD_POOL_CARVES = !PLATFORM_SANITIZED_ALLOCATOR;

class CRecordPool {
public:
    // Records of `recordSize` bytes (rounded up to the alignment of any object), each aligned to
    // `align` when that is stricter (a power of two: blocks start on a block boundary and records
    // follow one another).
    explicit CRecordPool(size_t recordSize, bool carve = RECORD_POOL_CARVES, size_t align = 0);
    // The blocks go back to the system; records still taken must not be used afterwards.
    ~CRecordPool();
    CRecordPool(const CRecordPool&) = delete;
    CRecordPool& operator=(const CRecordPool&) = delete;

    // A record of at least `size` bytes; a size other than the pool's is served by the C++ heap
    // (an object of a larger derived class). Never nullptr: out of memory, the new handler is
    // called as operator new calls it.
    void* Take(size_t size);
    // Gives back a record of Take with the same size; nullptr is ignored.
    void Give(void* record, size_t size);

    // Records taken and not given back.
    size_t Live() const { return m_live; }
    // Blocks the pool holds.
    size_t Blocks() const { return m_blocks.size(); }
    size_t RecordSize() const { return m_size; }

private:
    // The heap's record of a request that is not carved, and its release, with the pool's alignment.
    void* HeapTake(size_t size) const;
    void HeapGive(void* record) const;

    struct FreeRecord {
        FreeRecord* next;
    };

    size_t m_size;
    size_t m_align;
    bool m_carve;
    std::vector<void*> m_blocks;
    FreeRecord* m_free = nullptr;
    char* m_cursor = nullptr;  // the untouched rest of the newest block
    char* m_end = nullptr;
    size_t m_live = 0;
};

// The pool of records of class T, made at first use and never destroyed, so a record freed while
// the process ends (a static holder going away) still has a pool to go back to.
template <typename T> CRecordPool& RecordPool_Of()
{
    static auto* pool = new CRecordPool(sizeof(T), RECORD_POOL_CARVES, alignof(T));
    return *pool;
}
