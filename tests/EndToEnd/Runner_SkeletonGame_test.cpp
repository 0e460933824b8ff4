// A packed game with a skeleton sprite run through the runner, read back with draw_getpixel: the
// arm posed by frame, mirrored, mixed from one animation into the next, with its attachment
// switched, its names and bone read back, hit by precise point tests inside its bounding box only,
// its frames stepped and jumped at 60 frames a second, and the same skeleton added at run time
// from the save folder; an instance drawn by default poses its own skeleton.
#include <filesystem>

#include "EndToEnd/RunnerProcessSupport.h"

namespace {

TEST_F(RunnerRunGameTest, SkeletonGamePosesMixesSwitchesAndCollidesItsArm)
{
    const std::string game = PackFixture("skeletongame", "skeletongame.win");
    ASSERT_FALSE(game.empty());
    const std::string save = m_dir + "/data/skeletongame";
    std::filesystem::create_directories(save);
    for (const char* file : {"arm.json", "arm.atlas", "arm.png"})
        std::filesystem::copy_file(std::string(TestPath_Fixtures()) + "/skeleton/" + file, save + "/" + file);

    EXPECT_EQ(RunForMessages(game, {}), "swing 10: 1 0 0\n"
                                        "bone angle: 120\n"
                                        "updates: 1\n"
                                        "swing 20: 1 0\n"
                                        "mirrored: 1 0\n"
                                        "up: 1 0\n"
                                        "hit: 1 1 1\n"
                                        "blue: 1 0\n"
                                        "names: up default arm_blue\n"
                                        "mix 15: 45 1\n"
                                        "mix 29: 87 1\n"
                                        "speed 60: 150 180 600 15\n"
                                        "added: 1 1 0\n"
                                        "default draw: 1\n");
}

}  // namespace
