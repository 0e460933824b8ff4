// Which moments the timeline pass runs as an instance's position moves, forward and backward,
// with and without looping, step by step through the engine's own pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Run/RunTestSupport.h"
#include "Timeline/TimelineTestSupport.h"

namespace {

// The engine's timeline pass on a running game: one instance plays timeline 0, whose moment at
// each step logs that step.
class TimeLinePassTest : public PackedGameTest {
protected:
    void SetUp() override
    {
        PackedGameTest::SetUp();
        StartGame(false);
    }

    // Makes timeline 0 the only one, with a logging moment at each step.
    void UseTimeLine(std::initializer_list<int32_t> steps)
    {
        TimeLine_InitTable();
        std::vector<CTimeLine::LoadedMoment> moments;
        for (int32_t step : steps) {
            m_sources.push_back("run_log('" + std::to_string(step) + "');");
            auto event = std::make_unique<CEvent>();
            event->Load(false, -1, m_sources.back().c_str());
            moments.push_back({step, std::move(event)});
        }
        auto timeline = std::make_unique<CTimeLine>();
        ASSERT_TRUE(timeline->Load(std::move(moments)));
        ASSERT_TRUE(timeline->CompileMoments("tl"));
        TimeLine_Append(std::move(timeline), "tl");
    }

    // Runs `steps` steps of the pass with the instance at `position` with `speed`; answers the
    // steps of the moments run, step by step ("0,5|" per step, "-" for a step that ran nothing),
    // and the final position in `end`.
    std::string Simulate(double position, double speed, bool loop, int steps, double* end)
    {
        CGameInstance* player = InstancesOf(kPlayer).front();
        player->i_timelineindex = 0;
        player->i_timelinerunning = 1;
        player->i_timelineposition = static_cast<float>(position);
        player->i_timelinespeed = static_cast<float>(speed);
        player->i_timelineloop = loop ? 1 : 0;
        std::string ran;
        for (int s = 0; s < steps; ++s) {
            RunLog().clear();
            Run_TimelineStep();
            std::string step = RunLog();
            std::replace(step.begin(), step.end(), ';', ',');
            if (!step.empty())
                step.pop_back();
            ran += (step.empty() ? "-" : step) + "|";
        }
        *end = player->i_timelineposition;
        return ran;
    }

    static constexpr int32_t kPlayer = 2;  // an object of the packed game
    std::deque<std::string> m_sources;
};

TEST_F(TimeLinePassTest, MomentsRunOnceAsThePositionPassesThem)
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
        UseTimeLine(c.moments);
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
