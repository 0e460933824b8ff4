// Large blocks of memory straight from the system, for pools that carve many small records out of
// them. Where the system offers it a block is backed by huge pages, so filling one costs a few
// page faults instead of one for every 4 KiB.
#pragma once

#include <cstddef>

// The size of every block: one huge page.
constexpr size_t PLATFORM_PAGE_BLOCK_SIZE = 2 * 1024 * 1024;

// A zero-filled block of PLATFORM_PAGE_BLOCK_SIZE bytes aligned to its size; nullptr when the
// system has no memory left.
void* Platform_AllocPageBlock();
// Gives a block of Platform_AllocPageBlock back; nullptr is ignored.
void Platform_FreePageBlock(void* block);
