// A shader chosen by its name draws with that shader however the game's code was packed: the runner
// compiling source text read every shader name as 0, the first shader.
#include <gtest/gtest.h>

#include <string>

#include "EndToEnd/RunnerServiceSupport.h"

// The game draws a white rectangle with the second of its shaders, which makes it green (the first
// makes it red), and prints whether each compiled: the broken third one does not.
TEST_F(RunnerServiceTest, AShaderChosenByNameDrawsWithThatShaderInASourcePackedGame)
{
    for (const CodePathRun& run : kCodeCompileRuns) {
        SCOPED_TRACE(run.name);
        const std::string game = PackFixture("shadernames", "shadernames.win", run.packing);
        ASSERT_FALSE(game.empty());
        EXPECT_EQ(RunToEnd(game, run.switches), 0);
        const std::string messages = Messages();
        EXPECT_NE(messages.find("pixel 0 255 0\n"), std::string::npos) << messages;
        EXPECT_NE(messages.find("compiled 1 1 0\n"), std::string::npos) << messages;
    }
}
