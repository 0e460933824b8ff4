/*
 * Checks what VCL_ShowMessage writes to stderr under SDL's offscreen driver: the caption, if one
 * is set, then the text and a line end.
 */
#include "Base/Base_MessageBox.h"
#include "Graphics/Graphics_Interface.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(MessageBox, WithoutDisplayWritesToStderrAndAnswersOk)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Holds 2-byte and 4-byte UTF-8 characters, which must come out unescaped.
    const char* text = "Unable to find game data: \xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80";

    testing::internal::CaptureStderr();
    int result = VCL_ShowMessage(text);
    std::string written = testing::internal::GetCapturedStderr();

    EXPECT_EQ(result, kMessageBoxOk);
    EXPECT_EQ(written, std::string(text) + "\n");  // no window yet: no caption
}

// The caption is the game's name: the line shows what a terminal would obey in it escaped.
TEST(MessageBox, CaptionOfTheWindowLeadsTheText)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // In the second case the escape byte 0x1b in the caption becomes the four characters \x1b,
    // while the tab and line end in the text pass through.
    const struct {
        const char* caption;
        const char* text;
        const char* written;
    } cases[] = {
        {"My Game", "Out of lives", "My Game: Out of lives\n"},
        {"t\x1b[2J\x07", "Out\tof\nlives", "t\\x1b[2J\\x07: Out\tof\nlives\n"},
    };
    for (const auto& c : cases) {
        GR_Window_SetCaption(c.caption, true);
        testing::internal::CaptureStderr();
        VCL_ShowMessage(c.text);
        const std::string written = testing::internal::GetCapturedStderr();
        // The caption outlasts the message, so it is cleared before the next case.
        GR_Window_SetCaption(nullptr, true);
        EXPECT_EQ(written, c.written);
    }
}

}  // namespace
