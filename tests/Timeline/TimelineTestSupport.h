// Timelines made in code for the timeline tests: script moments stand in for actions, each
// moment's script index equal to its step so that a moment names itself.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Timeline/Timeline_Class.h"
#include "Timeline/Timeline_Main.h"

inline std::unique_ptr<CTimeLine> MakeTimeLine(std::initializer_list<int32_t> steps)
{
    auto timeline = std::make_unique<CTimeLine>();
    for (int32_t step : steps)
        timeline->InsertMomentScript(step, step);
    return timeline;
}

// The steps of the timeline's moments in order.
inline std::vector<int32_t> StepsOf(const CTimeLine& timeline)
{
    std::vector<int32_t> steps;
    for (int32_t i = 0; i < timeline.GetMomentCount(); ++i)
        steps.push_back(timeline.GetMomentTime(i));
    return steps;
}

// Empties the timeline table before and after each test.
class TimeLineTableTest : public ::testing::Test {
protected:
    void SetUp() override { TimeLine_InitTable(); }
    void TearDown() override { TimeLine_FreeAll(); }
};
