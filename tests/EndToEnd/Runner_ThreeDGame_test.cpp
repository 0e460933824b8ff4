// A packed game that draws in 3-D through the runner, one scene a step, and reads its pixels back
// with draw_getpixel: depth, culling, a perspective block, a directional light, a model saved and
// loaded, and the 51-entry transform stack.
#include "EndToEnd/RunnerProcessSupport.h"

namespace {

TEST_F(RunnerRunGameTest, ThreeDGameShowsDepthCullingPerspectiveLightsAndModels)
{
    const std::string game = PackFixture("threed", "threed.win");
    ASSERT_FALSE(game.empty());

    EXPECT_EQ(RunForMessages(game, {}), "saved: 1\n"
                                        "loaded: 1\n"
                                        "pushes: 51\n"
                                        "near floor: 254\n"
                                        "culling 1: 1 0\n"
                                        "culling 0: 1 1\n"
                                        "block pixels: 50\n"
                                        "lit: 1 0\n"
                                        "model: 65535 65535 0\n");
}

}  // namespace
