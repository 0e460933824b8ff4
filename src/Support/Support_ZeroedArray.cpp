#include "Support/Support_ZeroedArray.h"

#include "Platform/MemoryManager.h"
#include "Platform/Platform_PageBlock.h"
#include "Platform/Platform_Sanitizers.h"

void* Support_AllocZeroed(size_t bytes, size_t* blocks)
{
    *blocks = 0;
    if (bytes == 0)
        return nullptr;
    // From half a block up, a page block wastes at most half of itself and saves the many small
    // page faults of filling the array.
    if (!PLATFORM_SANITIZED_ALLOCATOR && bytes >= PLATFORM_PAGE_BLOCK_SIZE / 2) {
        const size_t count = (bytes + PLATFORM_PAGE_BLOCK_SIZE - 1) / PLATFORM_PAGE_BLOCK_SIZE;
        if (void* span = Platform_AllocPageBlocks(count)) {
            *blocks = count;
            return span;
        }
    }
    return MEM_ALLOC_CLEAR(bytes);
}

void Support_FreeZeroed(void* block, size_t blocks)
{
    if (blocks != 0)
        Platform_FreePageBlocks(block, blocks);
    else
        MEM_FREE(block);
}
