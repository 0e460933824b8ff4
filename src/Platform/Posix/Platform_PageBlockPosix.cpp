#include "Platform/Platform_PageBlock.h"

#include <sys/mman.h>

#include <cstdint>

void* Platform_AllocPageBlocks(size_t count)
{
    if (count == 0 || count > SIZE_MAX / PLATFORM_PAGE_BLOCK_SIZE - 1)
        return nullptr;
    const size_t size = count * PLATFORM_PAGE_BLOCK_SIZE;
    // One block more is mapped and trimmed to an aligned span, so the kernel can back it with
    // huge pages.
    const size_t span = size + PLATFORM_PAGE_BLOCK_SIZE;
    void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + PLATFORM_PAGE_BLOCK_SIZE - 1) & ~(uintptr_t{PLATFORM_PAGE_BLOCK_SIZE} - 1);
    const size_t before = aligned - start;
    const size_t after = span - before - size;
    if (before != 0)
        munmap(mapped, before);
    if (after != 0)
        munmap(reinterpret_cast<void*>(aligned + size), after);
    auto* block = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    madvise(block, size, MADV_HUGEPAGE);  // a hint: refused, small pages serve
#endif
    return block;
}

void Platform_FreePageBlocks(void* span, size_t count)
{
    if (span != nullptr && count != 0)
        munmap(span, count * PLATFORM_PAGE_BLOCK_SIZE);
}
