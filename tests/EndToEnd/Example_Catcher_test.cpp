// The example game of the reference (examples/catcher), written from docs/ alone: it packs without
// warnings, and played back from a recording it goes from its title room to its play room and
// back, counts its score and keeps the best score in its save folder from one run to the next.
#include "TestPaths.h"
#include <gtest/gtest.h>

#include <string>

#include "EndToEnd/CatcherRound.h"

namespace {

TEST(ExampleCatcher, PlaysARoundAndKeepsTheBestScoreBetweenRuns)
{
    CatcherRound_Expect(std::string(TestPath_Fixtures()) + "/../../examples/catcher");
}

}  // namespace
