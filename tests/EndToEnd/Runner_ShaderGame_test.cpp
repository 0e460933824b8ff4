// A packed game draws through its HLSL shader: a red rectangle tinted twice in one frame, then
// drawn plainly; a shader that does not compile and one with programs only are listed as not
// compiled, and choosing the latter ends the run.
#include <gtest/gtest.h>

#include <string>

#include "EndToEnd/RunnerServiceSupport.h"

using RunnerShaderGameTest = RunnerServiceTest;

TEST_F(RunnerShaderGameTest, TintsThroughTheShaderAndEndsOnTheShaderWithoutTexts)
{
    const std::string game = PackFixture("shaders", "shaders.win");
    ASSERT_FALSE(game.empty());
    EXPECT_EQ(RunToEnd(game, {}), 1);
    const std::string messages = Messages();
    const char* expected[] = {
        "supported 1\n",
        "compiled 1 0 0\n",
        "uniform 1 -1\n",
        // Cyan and blue (the inverse of red, tinted (0, 1, 1) and (0, 0, 1)), then red again.
        "pixels 16776960 16711680 255\n",
        "choosing the precompiled shader\n",
        "ShaderName: shd_precompiled",
        "Invalid shader",
    };
    for (const char* text : expected)
        EXPECT_NE(messages.find(text), std::string::npos) << text << "\n" << messages;
    EXPECT_EQ(messages.find("after the precompiled shader"), std::string::npos) << messages;
    // The broken fragment was reported at load, and the game ran on.
    const std::string log = DebugLog();
    EXPECT_NE(log.find("Error in fragment shader \"shd_broken\""), std::string::npos) << log;
    EXPECT_NE(log.find("Invalid shader (is it marked as incompatible type for this target?) \"shd_precompiled\""),
              std::string::npos)
        << log;
}
