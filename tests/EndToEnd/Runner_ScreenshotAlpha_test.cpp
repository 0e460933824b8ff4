// Screenshots are opaque, with the pixels the window shows: a black rectangle at alpha 0.5 over a
// white room shows mid grey, and every screenshot of it holds mid grey at alpha 255, whichever
// draw event saved it.
#include "EndToEnd/EndToEnd_Run.h"
#include "EndToEnd/RunnerProcessSupport.h"
#include "Graphics_API/SavedImageSupport.h"

#include <cstdlib>
#include <string>

namespace {

class RunnerScreenshotAlphaTest : public RunnerRunGameTest {};

// The "shotalpha" fixture draws the rectangle over its whole 64 x 48 room in its Draw event and, in
// its first frame, saves the screen there, in Post-Draw (before the frame is on the screen) and in
// Draw GUI; the screenshot steps save the first frame as the window showed it.
TEST_F(RunnerScreenshotAlphaTest, EveryScreenshotOfAHalfAlphaSceneIsOpaqueMidGrey)
{
    const std::string game = PackFixture("shotalpha", "shotalpha.win");
    ASSERT_FALSE(game.empty());
    m_environment = {{"CX_SCREENSHOT_STEPS", "1:hook.png"}};
    const pid_t pid = Start(game, {"-output", "messages.txt"});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(WaitForExit(pid), 0);
    const std::string out = ReadWhole(m_dir + "/out.txt");
    EXPECT_FALSE(HasSanitizerReport(out)) << out;
    for (const char* shot : {"hook.png", "draw.png", "post.png", "gui.png"}) {
        SCOPED_TRACE(shot);
        const SavedImage image = ReadSavedImage(m_dir + "/data/shotalpha/" + shot);
        ASSERT_FALSE(image.words.empty());
        int wrong = 0;
        uint32_t first = 0;
        for (const uint32_t word : image.words) {
            bool near = word >> 24 == 0xFF;
            for (const int shift : {0, 8, 16})
                near = near && std::abs(static_cast<int>((word >> shift) & 0xFF) - 128) <= 1;
            if (!near && wrong++ == 0)
                first = word;
        }
        EXPECT_EQ(wrong, 0) << image.width << "x" << image.height << ", the first wrong pixel 0x" << std::hex << first;
    }
}

}  // namespace
