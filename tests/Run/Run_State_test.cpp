// Animating an instance at the start of a step: its image advances by its speed, and passing the
// last frame (or, backwards, the first) wraps it and raises Animation End.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "Run/RunCommandsSupport.h"
#include "Run/Run_State.h"

namespace {

using RunAnimateTest = CommandsWorldTest;

TEST_F(RunAnimateTest, PassingTheEndOfTheFramesWrapsAndRaisesAnimationEnd)
{
    m_sprite->frameCount = 4;
    const int32_t dancer = MakeShaped("dancer", false, {{EVENT_OTHER, 7, "world_log('end');"}});
    Prepare();
    const struct {
        const char* what;
        float start;
        float speed;
        int steps;
        const char* ends;  // one "end;" for each Animation End
        float after;
    } cases[] = {
        {"whole frames", 0, 1, 9, "end;end;", 1},   // 4 wraps to 0 at the fourth and eighth steps
        {"half frames", 3, 0.5f, 3, "end;", 0.5f},  // 3.5, then 4 wraps to 0
        {"backwards", 0.5f, -1, 1, "end;", 3.5f},   // -0.5 wraps to 3.5
        {"standing still", 2, 0, 5, "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CGameInstance* instance = Create(dancer);
        instance->i_imageindex = c.start;
        instance->i_imagespeed = c.speed;
        WorldLog().clear();
        for (int s = 0; s < c.steps; ++s)
            Run_AnimateInstance(instance);
        EXPECT_EQ(std::regex_replace(WorldLog(), std::regex("@[-0-9]+:[0-9]+:[0-9]+"), ""), c.ends);
        EXPECT_FLOAT_EQ(instance->i_imageindex, c.after);
    }
}

}  // namespace
