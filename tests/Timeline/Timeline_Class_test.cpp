// The moments of one timeline: the searches, and adding, replacing and clearing moments.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Timeline/TimelineTestSupport.h"

namespace {

// The searches answer indexes into the step-ordered moments, not steps. With nothing at or after
// the position the answer is the moment count, and with nothing at or before it -1.
TEST(TimeLineMoments, SearchesFindStepsAndPositionsAroundThem)
{
    const auto timeline = MakeTimeLine({0, 5, 10});
    struct Case {
        double position;
        int32_t atOrAfter;
        int32_t atOrBefore;
    };
    // Position 9.99 lies between step 5 (index 1) and step 10 (index 2), so the row expects 2 and
    // 1. On a step itself both searches give the same index.
    const Case cases[] = {
        {-1, 0, -1}, {0, 0, 0}, {0.5, 1, 0}, {5, 1, 1}, {9.99, 2, 1}, {10, 2, 2}, {10.5, 3, 2}, {1e12, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(timeline->FirstMomentAtOrAfter(c.position), c.atOrAfter);
        EXPECT_EQ(timeline->LastMomentAtOrBefore(c.position), c.atOrBefore);
    }
    // A position that compares with nothing is past every step and before none.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(timeline->FirstMomentAtOrAfter(nan), 3);
    EXPECT_EQ(timeline->LastMomentAtOrBefore(nan), -1);

    EXPECT_EQ(timeline->FindMoment(5), 1);
    EXPECT_EQ(timeline->FindMoment(6), -1);
    EXPECT_EQ(timeline->GetMomentTime(2), 10);
    // An index outside the list answers step 0, which is also a real step here, so the step alone
    // does not show that a moment exists.
    for (int32_t outside : {-1, 3}) {
        EXPECT_EQ(timeline->GetMomentTime(outside), 0);
        EXPECT_TRUE(timeline->GetMomentEvent(outside).IsEmpty());
    }

    const CTimeLine empty;
    EXPECT_EQ(empty.FirstMomentAtOrAfter(0), 0);
    EXPECT_EQ(empty.LastMomentAtOrBefore(0), -1);
    EXPECT_EQ(empty.FindMoment(0), -1);
}

TEST(TimeLineMoments, AddingAScriptInsertsInStepOrderOrReplacesTheAction)
{
    auto timeline = MakeTimeLine({10, 0, 5});
    EXPECT_EQ(StepsOf(*timeline), (std::vector<int32_t>{0, 5, 10}));

    // Step 7 lands at index 2 and pushes step 10 to index 3. Script 70 differs from the step, so
    // the check can tell it from the scripts MakeTimeLine gives.
    timeline->AddMomentScript(7, 70);
    EXPECT_EQ(StepsOf(*timeline), (std::vector<int32_t>{0, 5, 7, 10}));
    EXPECT_EQ(timeline->GetMomentEvent(2).script, 70);

    timeline->AddMomentScript(5, 50);
    EXPECT_EQ(StepsOf(*timeline), (std::vector<int32_t>{0, 5, 7, 10}));
    EXPECT_EQ(timeline->GetMomentEvent(1).script, 50);

    // Insert leaves an existing step alone; Set needs one.
    timeline->InsertMomentScript(5, 99);
    EXPECT_EQ(timeline->GetMomentEvent(1).script, 50);
    timeline->SetMomentScript(6, 99);
    EXPECT_EQ(timeline->GetMomentCount(), 4);
    EXPECT_EQ(timeline->FindMoment(6), -1);
}

TEST(TimeLineMoments, ClearingAStepRemovesOnlyThatMoment)
{
    auto timeline = MakeTimeLine({0, 5, 10});
    timeline->ClearMoment(6);
    EXPECT_EQ(StepsOf(*timeline), (std::vector<int32_t>{0, 5, 10}));
    timeline->ClearMoment(5);
    EXPECT_EQ(StepsOf(*timeline), (std::vector<int32_t>{0, 10}));
    // Step 10 moved down from index 2 to 1, and its script must have moved with it.
    EXPECT_EQ(timeline->GetMomentEvent(1).script, 10);
    timeline->Clear();
    EXPECT_EQ(timeline->GetMomentCount(), 0);
}

}  // namespace
