// Which moments the timeline pass runs as a position moves, forward and backward, with and
// without looping, simulated step by step as the pass will move an instance's position.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Timeline/TimelineTestSupport.h"

namespace {

// Runs `steps` steps of the pass over timeline 0 from `position` with `speed`; answers the steps
// of the moments run, step by step ("0,5|" per step, "-" for a step that ran nothing), and the
// final position in `end`.
std::string Simulate(double position, double speed, bool loop, int steps, double* end = nullptr)
{
    const int32_t direction = speed > 0 ? 1 : speed < 0 ? -1 : 0;
    std::string ran;
    for (int s = 0; s < steps; ++s) {
        const double next = position + speed;
        const TimeLineMomentRange range = TimeLine_MomentsToRun(0, position, next, direction);
        position = next;
        std::string step;
        for (int32_t k = 0; k < range.count; ++k)
            step += (k > 0 ? "," : "") + std::to_string(TimeLine_Get(0)->GetMomentTime(range.Moment(k)));
        ran += (step.empty() ? "-" : step) + "|";
        if (loop)
            position = TimeLine_LoopPosition(0, position, direction);
    }
    if (end != nullptr)
        *end = position;
    return ran;
}

TEST_F(TimeLineTableTest, MomentsRunOnceAsThePositionPassesThem)
{
    struct Case {
        const char* what;
        std::initializer_list<int32_t> moments;
        double position;
        double speed;
        bool loop;
        int steps;
        const char* ran;
        double end;
    };
    const Case cases[] = {
        {"speed 1", {0, 5, 10}, 0, 1, false, 12, "0|-|-|-|-|5|-|-|-|-|10|-|", 12},
        {"speed 20 runs all in order", {0, 5, 10}, 0, 20, false, 2, "0,5,10|-|", 40},
        {"fractional speed", {1, 2}, 0, 0.5, false, 6, "-|-|1|-|2|-|", 3},
        {"loop: back to 0 past the last", {0, 10}, 9, 1, true, 3, "-|10|0|", 1},
        {"loop with a big step", {0, 5}, 4, 10, true, 2, "5|0,5|", 0},
        {"no loop: past the end nothing more", {0, 10}, 9, 1, false, 3, "-|10|-|", 12},
        {"backward", {0, 5, 10}, 10, -1, false, 11, "10|-|-|-|-|5|-|-|-|-|0|", -1},
        {"backward loop to the last step", {0, 5, 10}, 1, -1, true, 3, "-|0|10|", 9},
        {"backward with a big step", {0, 5, 10}, 12, -20, false, 1, "10,5,0|", -8},
        {"speed 0 runs nothing", {0, 5}, 0, 0, true, 2, "-|-|", 0},
        {"no moments", {}, 0, 1, true, 2, "-|-|", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TimeLine_InitTable();
        TimeLine_Append(MakeTimeLine(c.moments), "tl");
        double end = 0;
        EXPECT_EQ(Simulate(c.position, c.speed, c.loop, c.steps, &end), c.ran);
        EXPECT_DOUBLE_EQ(end, c.end);
    }
}

TEST_F(TimeLineTableTest, MissingTimelinesAndOddPositionsRunNothing)
{
    TimeLine_Append(MakeTimeLine({0, 5}), "tl");
    TimeLine_Append(MakeTimeLine({0}), "gone");
    TimeLine_Delete(1);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        int32_t index;
        double from;
        double to;
        int32_t direction;
    };
    const Case cases[] = {
        {1, 0, 10, 1},   {2, 0, 10, 1},    {-1, 0, 10, 1},  // no timeline
        {0, 5, 0, 1},    {0, 0, 5, -1},                     // moving against the direction
        {0, nan, 10, 1}, {0, nan, nan, 1}, {0, nan, nan, -1},
    };
    for (const Case& c : cases) {
        const TimeLineMomentRange range = TimeLine_MomentsToRun(c.index, c.from, c.to, c.direction);
        EXPECT_EQ(range.count, 0) << c.index << " " << c.from << " " << c.to;
    }
    EXPECT_DOUBLE_EQ(TimeLine_LoopPosition(1, 50, 1), 50);
    EXPECT_DOUBLE_EQ(TimeLine_LoopPosition(0, 5, 1), 5);
    EXPECT_DOUBLE_EQ(TimeLine_LoopPosition(0, 0, -1), 0);
}

}  // namespace
