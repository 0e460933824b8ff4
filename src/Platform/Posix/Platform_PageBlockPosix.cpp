#include "Platform/Platform_PageBlock.h"

#include <sys/mman.h>

#include <cstdint>

void* Platform_AllocPageBlock()
{
    // Twice the size is mapped and trimmed to an aligned block, so the kernel can back it with
    // one huge page.
    constexpr size_t kSpan = 2 * PLATFORM_PAGE_BLOCK_SIZE;
    void* mapped = mmap(nullptr, kSpan, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + PLATFORM_PAGE_BLOCK_SIZE - 1) & ~(uintptr_t{PLATFORM_PAGE_BLOCK_SIZE} - 1);
    const size_t before = aligned - start;
    const size_t after = kSpan - before - PLATFORM_PAGE_BLOCK_SIZE;
    if (before != 0)
        munmap(mapped, before);
    if (after != 0)
        munmap(reinterpret_cast<void*>(aligned + PLATFORM_PAGE_BLOCK_SIZE), after);
    auto* block = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    madvise(block, PLATFORM_PAGE_BLOCK_SIZE, MADV_HUGEPAGE);  // a hint: refused, small pages serve
#endif
    return block;
}

void Platform_FreePageBlock(void* block)
{
    if (block != nullptr)
        munmap(block, PLATFORM_PAGE_BLOCK_SIZE);
}
