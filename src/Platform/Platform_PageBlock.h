// Large blocks of memory straight from the system, for pools that carve many small records out of
// them and for large tables. Where the system offers it a block is backed by huge pages, so
// filling one costs a few page faults instead of one for every 4 KiB.
#pragma once

#include <cstddef>

// The size of every block: one huge page.
constexpr size_t PLATFORM_PAGE_BLOCK_SIZE = 2 * 1024 * 1024;

// A zero-filled span of `count` (at least 1) consecutive blocks, aligned to the block size;
// nullptr when the system has no memory left or the size would overflow.
void* Platform_AllocPageBlocks(size_t count);
// Gives a span of Platform_AllocPageBlocks back, with the same count; nullptr is ignored.
void Platform_FreePageBlocks(void* span, size_t count);

// One block (PLATFORM_PAGE_BLOCK_SIZE bytes) of Platform_AllocPageBlocks, and its release.
inline void* Platform_AllocPageBlock()
{
    return Platform_AllocPageBlocks(1);
}
inline void Platform_FreePageBlock(void* block)
{
    Platform_FreePageBlocks(block, 1);
}
