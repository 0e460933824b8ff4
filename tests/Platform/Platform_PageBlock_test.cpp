// Spans of page blocks: aligned to the block size, zero-filled and writable end to end, for one
// block and for several; a count of none or one whose size overflows gives nullptr.
#include "Platform/Platform_PageBlock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

TEST(PlatformPageBlock, SpansAreAlignedZeroFilledAndWritableToTheirEnd)
{
    for (size_t count : {size_t{1}, size_t{3}}) {
        auto* span = static_cast<unsigned char*>(Platform_AllocPageBlocks(count));
        ASSERT_NE(span, nullptr) << count;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(span) % PLATFORM_PAGE_BLOCK_SIZE, 0u) << count;
        const size_t size = count * PLATFORM_PAGE_BLOCK_SIZE;
        for (size_t at = 0; at < size; at += 4093)
            ASSERT_EQ(span[at], 0) << count << " at " << at;
        EXPECT_EQ(span[size - 1], 0) << count;
        std::memset(span + size - 4096, 0x5A, 4096);
        span[0] = 1;
        EXPECT_EQ(span[size - 1], 0x5A) << count;
        Platform_FreePageBlocks(span, count);
    }
    void* block = Platform_AllocPageBlock();
    ASSERT_NE(block, nullptr);
    Platform_FreePageBlock(block);
    Platform_FreePageBlocks(nullptr, 2);  // ignored
}

TEST(PlatformPageBlock, NoBlocksOrAnOverflowingCountGiveNull)
{
    EXPECT_EQ(Platform_AllocPageBlocks(0), nullptr);
    EXPECT_EQ(Platform_AllocPageBlocks(SIZE_MAX / PLATFORM_PAGE_BLOCK_SIZE), nullptr);
    EXPECT_EQ(Platform_AllocPageBlocks(SIZE_MAX), nullptr);
}

}  // namespace
