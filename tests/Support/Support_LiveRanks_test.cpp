// The live-slot counts of an array with holes: after building, emptying slots in a scattered order
// and appending live and empty slots, the n-th live slot is the one a walk over the slots finds,
// for every n, at sizes that are and are not powers of two; past the last live slot, none.
#include "Support/Support_LiveRanks.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

// Checks every position against the slots' liveness.
void ExpectSelects(const CLiveRanks& ranks, const std::vector<bool>& live)
{
    ASSERT_EQ(ranks.Slots(), live.size());
    size_t rank = 0;
    for (size_t slot = 0; slot < live.size(); ++slot) {
        if (live[slot]) {
            ASSERT_EQ(ranks.Select(rank++), slot) << "position " << rank - 1;
        }
    }
    EXPECT_EQ(ranks.Select(rank), live.size());
    EXPECT_EQ(ranks.Select(rank + 7), live.size());
}

TEST(SupportLiveRanks, TheNthLiveSlotThroughRemovalsAndAppends)
{
    for (size_t size : {size_t{0}, size_t{1}, size_t{8}, size_t{13}, size_t{64}, size_t{1000}}) {
        SCOPED_TRACE(size);
        std::vector<bool> live(size);
        for (size_t i = 0; i < size; ++i)
            live[i] = i % 5 != 2;
        CLiveRanks ranks;
        ranks.Build(size, [&](size_t slot) { return live[slot]; });
        ExpectSelects(ranks, live);
        for (size_t i = 0; i < size; ++i) {
            const size_t slot = (i * 7 + 3) % size;
            if (live[slot] && i % 3 == 0) {
                ranks.Remove(slot);
                live[slot] = false;
            }
        }
        ExpectSelects(ranks, live);
        for (size_t i = 0; i < 37; ++i) {
            live.push_back(i % 4 != 1);
            ranks.Append(live.back());
            if (i % 9 == 0)
                ExpectSelects(ranks, live);
        }
        ExpectSelects(ranks, live);
    }
    CLiveRanks empty;
    EXPECT_EQ(empty.Select(0), 0u);
    empty.Append(true);
    EXPECT_EQ(empty.Select(0), 0u);
    empty.Clear();
    EXPECT_EQ(empty.Slots(), 0u);
}

}  // namespace
