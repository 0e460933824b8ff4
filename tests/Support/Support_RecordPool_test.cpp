// The record pool: records carved from page blocks across more than one block, each aligned and
// apart from the others, reused last-given-first, other sizes served by the heap; and the
// sanitizer builds' pool that hands everything to the heap.
#include "Support/Support_RecordPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "Platform/Platform_PageBlock.h"

namespace {

TEST(RecordPool, CarvedRecordsAreAlignedApartAndReusedAcrossBlocks)
{
    CRecordPool pool(40, true);
    ASSERT_EQ(pool.RecordSize(), 48u);  // rounded up to the alignment of any object
    const size_t perBlock = PLATFORM_PAGE_BLOCK_SIZE / pool.RecordSize();
    std::vector<char*> taken;
    std::set<uintptr_t> starts;
    for (size_t i = 0; i < perBlock + 10; ++i) {
        auto* record = static_cast<char*>(pool.Take(40));
        ASSERT_EQ(reinterpret_cast<uintptr_t>(record) % alignof(std::max_align_t), 0u) << i;
        std::memset(record, static_cast<int>(i & 0xFF), 40);  // the whole record can be written
        taken.push_back(record);
        starts.insert(reinterpret_cast<uintptr_t>(record));
    }
    EXPECT_EQ(starts.size(), taken.size());
    EXPECT_EQ(pool.Blocks(), 2u);
    EXPECT_EQ(pool.Live(), taken.size());
    // No record overlaps the next one: every fill is still there.
    for (size_t i = 0; i < taken.size(); ++i)
        ASSERT_EQ(static_cast<unsigned char>(taken[i][39]), i & 0xFF) << i;

    pool.Give(taken[3], 40);
    pool.Give(taken[perBlock + 1], 40);
    pool.Give(nullptr, 40);
    EXPECT_EQ(pool.Live(), taken.size() - 2);
    EXPECT_EQ(pool.Take(40), taken[perBlock + 1]);
    EXPECT_EQ(pool.Take(33), taken[3]);  // the same rounded size
    EXPECT_EQ(pool.Blocks(), 2u);
    for (char* record : taken)
        pool.Give(record, 40);
    EXPECT_EQ(pool.Live(), 0u);
}

// A request of another size (a larger derived class) and every request of a pool that does not
// carve go to the heap and back, without counting as records.
TEST(RecordPool, OtherSizesAndPoolsThatDoNotCarveUseTheHeap)
{
    for (const bool carve : {true, false}) {
        SCOPED_TRACE(carve);
        CRecordPool pool(24, carve);
        void* larger = pool.Take(200);
        std::memset(larger, 1, 200);
        EXPECT_EQ(pool.Live(), 0u);
        void* record = pool.Take(24);
        std::memset(record, 2, 24);
        EXPECT_EQ(pool.Live(), carve ? 1u : 0u);
        EXPECT_EQ(pool.Blocks(), carve ? 1u : 0u);
        pool.Give(record, 24);
        pool.Give(larger, 200);
        EXPECT_EQ(pool.Live(), 0u);
    }
}

// A stricter alignment holds for every record, carved across blocks or from the heap, and the
// record size is rounded up to it.
TEST(RecordPool, StricterAlignmentHoldsForCarvedAndHeapRecords)
{
    for (const bool carve : {true, false}) {
        SCOPED_TRACE(carve);
        CRecordPool pool(392, carve, 64);
        EXPECT_EQ(pool.RecordSize(), 448u);
        const size_t count = PLATFORM_PAGE_BLOCK_SIZE / pool.RecordSize() + 2;
        std::vector<void*> taken;
        for (size_t i = 0; i < count; ++i) {
            taken.push_back(pool.Take(392));
            ASSERT_EQ(reinterpret_cast<uintptr_t>(taken.back()) % 64, 0u) << i;
        }
        void* larger = pool.Take(500);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(larger) % 64, 0u);
        pool.Give(larger, 500);
        pool.Give(taken[1], 392);
        void* again = pool.Take(392);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(again) % 64, 0u);
        taken[1] = again;
        for (void* record : taken)
            pool.Give(record, 392);
        EXPECT_EQ(pool.Live(), 0u);
    }
}

}  // namespace
