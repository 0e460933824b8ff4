// The application surface resized from the events a game sets its pixel scale in: before the
// surface is first made the resize is a request like any later one, and the surface is made at
// the requested size.
#include "EndToEnd/EndToEnd_Run.h"
#include "EndToEnd/RunnerProcessSupport.h"

#include <filesystem>
#include <string>

namespace {

class RunnerApplicationSurfaceTest : public RunnerRunGameTest {};

// The "appsurface" fixture: a 320 x 240 room whose probe calls
// surface_resize(application_surface, 160, 120) in the event the last command-line word names,
// and prints the application surface's size at the first two Draw events.
TEST_F(RunnerApplicationSurfaceTest, AResizeBeforeOrAfterTheFirstFrameIsAppliedAtTheNextDraw)
{
    const std::string game = PackFixture("appsurface", "appsurface.win");
    ASSERT_FALSE(game.empty());
    const auto run = [&](const std::string& when) {
        std::filesystem::remove(m_dir + "/messages.txt");
        return RunForMessages(game, {when});
    };
    // Every event before the first Draw: the surface is not made yet, application_surface reads
    // its stand-in value, and the first Draw already sees the requested size.
    for (const char* when : {"create", "game start", "room creation", "room start", "first step"}) {
        SCOPED_TRACE(when);
        EXPECT_EQ(run(when),
                  std::string(when) + ": application_surface -17899859 resize 1\ndraw 1: 160x120\ndraw 2: 160x120\n");
    }
    // Without a resize the surface has the window's size; once it exists a resize waits for the
    // next frame.
    EXPECT_EQ(run("never"), "draw 1: 320x240\ndraw 2: 320x240\n");
    EXPECT_EQ(run("first draw"), "draw 1: 320x240\nfirst draw: application_surface 0 resize 1\ndraw 2: 160x120\n");
}

}  // namespace
