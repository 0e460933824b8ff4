// Ids taken in turn from a wrapping range: the first free id from the start on, past the last id
// back to the first, passing over held ids; -1 once every id of the range is held.
#include "Support/Support_WrappingIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

TEST(SupportWrappingIds, FirstFreeWrapsPastTheLastIdAndPassesOverHeldOnes)
{
    constexpr WrappingIdRange kFromZero{0, INT32_MAX};
    constexpr WrappingIdRange kFromFirstInstance{100000, INT32_MAX};
    constexpr WrappingIdRange kFour{10, 13};
    const struct {
        const char* what;
        WrappingIdRange range;
        // May lie outside the range, and the search then begins at the range's first id: 14 in 10
        // to 13 starts at 10, and with 10 held the answer is 11.
        int32_t start;
        std::vector<int32_t> held;
        int32_t free;
    } cases[] = {
        {"nothing held", kFromZero, 5, {}, 5},
        {"held ids passed over", kFromZero, 5, {5, 6, 8}, 7},
        {"the last id", kFromZero, INT32_MAX, {INT32_MAX - 1}, INT32_MAX},
        {"past the last id, back to 0", kFromZero, INT32_MAX, {INT32_MAX}, 0},
        {"past the last id, over held first ids", kFromZero, INT32_MAX - 1, {INT32_MAX - 1, INT32_MAX, 0, 1}, 2},
        {"past the last id, back to the range's first", kFromFirstInstance, INT32_MAX, {INT32_MAX, 100000}, 100001},
        {"a start below the range", kFromFirstInstance, 5, {}, 100000},
        {"a negative start", kFromZero, -7, {0}, 1},
        {"a start above the range", kFour, 14, {10}, 11},
        {"one id free, below the start", kFour, 12, {12, 13, 10}, 11},
        {"every id held", kFour, 12, {10, 11, 12, 13}, -1},
        {"every id of a one-id range held", WrappingIdRange{7, 7}, 7, {7}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t asked = 0;
        // The callback answers whether an id is held. It also checks that the search never asks
        // about an id outside the range, even while wrapping.
        const int32_t free = c.range.FirstFree(c.start, [&](int32_t id) {
            ++asked;
            EXPECT_GE(id, c.range.first);
            EXPECT_LE(id, c.range.last);
            return std::find(c.held.begin(), c.held.end(), id) != c.held.end();
        });
        EXPECT_EQ(free, c.free);
        // The rows that expect -1 hold exactly the ids of their range, so the number held is the
        // size of the range. An equal number of questions shows that the search ends after one
        // full round.
        if (c.free < 0) {
            EXPECT_EQ(asked, static_cast<int32_t>(c.held.size()));  // each id asked once, then refused
        }
    }
}

TEST(SupportWrappingIds, AfterTheLastIdAndOutsideTheRangeComesTheFirst)
{
    constexpr WrappingIdRange kRange{100000, INT32_MAX};
    EXPECT_EQ(kRange.After(100000), 100001);
    EXPECT_EQ(kRange.After(INT32_MAX - 1), INT32_MAX);
    // INT32_MAX + 1 would overflow a signed integer, so the last id has to be recognised before
    // anything is added.
    EXPECT_EQ(kRange.After(INT32_MAX), 100000);
    // Just below the range the answer happens to equal the id plus one; -1 and INT32_MIN show that
    // any lower id goes to the first as well.
    EXPECT_EQ(kRange.After(99999), 100000);
    EXPECT_EQ(kRange.After(-1), 100000);
    EXPECT_EQ(kRange.After(INT32_MIN), 100000);
}
