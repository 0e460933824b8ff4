// Tests of what runs out of memory: while a CMemoryRefusal lives, the memory manager takes every
// block larger than its bound (header included) as refused by the system.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/MemoryManager.h"

class CMemoryRefusal {
public:
    explicit CMemoryRefusal(size_t bytes) { MemoryManager::SetRefusedAbove(bytes); }
    ~CMemoryRefusal() { MemoryManager::SetRefusedAbove(SIZE_MAX); }
    CMemoryRefusal(const CMemoryRefusal&) = delete;
    CMemoryRefusal& operator=(const CMemoryRefusal&) = delete;
};
