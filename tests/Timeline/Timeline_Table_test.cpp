// The timeline table: indexes that never move, names, lookups of empty and outside indexes.
#include <gtest/gtest.h>

#include "Object/Instance_World.h"
#include "Object/Object_ResourceFind.h"
#include "Timeline/TimelineTestSupport.h"

namespace {

// Appending gives indexes 0, 1 and 2. Deleting 0 leaves a hole that still counts, so the count
// stays 3 and the next added timeline gets index 3 instead of filling slot 0.
TEST_F(TimeLineTableTest, DeletingKeepsTheOtherIndexesAndAddingAppends)
{
    for (const char* name : {"tl_a", "tl_b", "tl_c"})
        TimeLine_Append(MakeTimeLine({1}), name);
    EXPECT_TRUE(TimeLine_Delete(0));
    EXPECT_FALSE(TimeLine_Delete(0));
    EXPECT_FALSE(TimeLine_Exists(0));
    EXPECT_EQ(TimeLine_Get(0), nullptr);
    EXPECT_STREQ(TimeLine_GetName(0), "<undefined>");
    EXPECT_STREQ(TimeLine_GetName(2), "tl_c");
    EXPECT_EQ(TimeLine_Find("tl_b"), 1);
    EXPECT_EQ(TimeLine_Find("tl_a"), -1);
    EXPECT_EQ(TimeLine_Count(), 3);

    // Kept as a pointer: the last check compares addresses, not text, so it also fails if growing
    // the table moves an equal name elsewhere.
    const char* kept = TimeLine_GetName(1);
    EXPECT_EQ(TimeLine_Add(), 3);
    EXPECT_STREQ(TimeLine_GetName(3), "__newtimeline3");
    EXPECT_EQ(TimeLine_Get(3)->GetMomentCount(), 0);
    EXPECT_EQ(TimeLine_GetName(1), kept);  // names stay put while the table grows
}

TEST_F(TimeLineTableTest, LookupsOutsideTheTableAnswerNothing)
{
    TimeLine_Append(MakeTimeLine({}), "Same");
    TimeLine_Append(MakeTimeLine({}), "same");
    TimeLine_Append(MakeTimeLine({}), "same");
    // Of the equal names at 1 and 2 the lower index wins, and "Same" at 0 is passed over because
    // case counts.
    EXPECT_EQ(TimeLine_Find("same"), 1);
    EXPECT_EQ(TimeLine_Find("SAME"), -1);
    EXPECT_EQ(TimeLine_Find(nullptr), -1);
    // 3 is the first index past the three entries; the extreme values catch a range check that
    // tests one end only.
    for (int32_t outside : {-1, 3, INT32_MAX, INT32_MIN}) {
        SCOPED_TRACE(outside);
        EXPECT_FALSE(TimeLine_Exists(outside));
        EXPECT_EQ(TimeLine_Get(outside), nullptr);
        EXPECT_FALSE(TimeLine_Delete(outside));
        EXPECT_STREQ(TimeLine_GetName(outside), "<undefined>");
    }
    TimeLine_InitTable();
    EXPECT_EQ(TimeLine_Count(), 0);
    EXPECT_EQ(TimeLine_Find("same"), -1);
}

}  // namespace
