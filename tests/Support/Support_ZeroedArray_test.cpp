// Zero-filled arrays, small ones of the memory manager and ones of a page block or more: every
// element starts zero and can be written, a move hands the elements over and leaves the source
// empty, and nothing is left allocated.
#include "Support/Support_ZeroedArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "Platform/MemoryManager.h"
#include "Platform/Platform_PageBlock.h"

namespace {

struct Pair {
    int32_t key;
    void* node;
};

TEST(SupportZeroedArray, EveryElementStartsZeroAndMovesHandItOver)
{
    const int64_t baseline = MemoryManager::TotalUsed();
    const size_t large = PLATFORM_PAGE_BLOCK_SIZE / sizeof(Pair) * 2 + 3;  // not a whole block
    for (size_t count : {size_t{1}, size_t{16}, large}) {
        CZeroedArray<Pair> array(count);
        ASSERT_EQ(array.size(), count);
        ASSERT_FALSE(array.empty());
        for (size_t i = 0; i < count; ++i)
            ASSERT_TRUE(array[i].key == 0 && array[i].node == nullptr) << count << " at " << i;
        array[count - 1].key = 7;
        array[0].node = &array;

        CZeroedArray<Pair> moved(std::move(array));
        EXPECT_TRUE(array.empty());
        ASSERT_EQ(moved.size(), count);
        EXPECT_EQ(moved[count - 1].key, 7);
        EXPECT_EQ(moved[0].node, &array);

        CZeroedArray<Pair> target(4);
        target = std::move(moved);  // the four elements are given back
        EXPECT_TRUE(moved.empty());
        EXPECT_EQ(target.size(), count);
        EXPECT_EQ(target[count - 1].key, 7);
        target = CZeroedArray<Pair>();
        EXPECT_TRUE(target.empty());
    }
    EXPECT_EQ(MemoryManager::TotalUsed(), baseline);
}

}  // namespace
