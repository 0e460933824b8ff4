// The frame's bars and frame-rate statistics, the overlay's text layout, its gestures and the
// panel's CLOSE button.
#include "Run/Run_Profiler.h"

#include <gtest/gtest.h>

#include "Base/Base_CommandLineOptions.h"
#include "Graphics_API/Graphics_Device.h"
#include "IO/IO_Main.h"

namespace {

TEST(RunProfiler, FrameRateIncludesThePresentAndSurvivesAZeroFrame)
{
    // Both times are in microseconds and are summed first: 1000000 / (15000 + 1666) is 60, while
    // the first time alone would give 66.
    EXPECT_EQ(Profiler_FrameRate(15000, 1666), 60);
    EXPECT_EQ(Profiler_FrameRate(0, 0), 0);
}

TEST(RunProfiler, StatisticsWaitForTheFirstHundredAndOneFrames)
{
    Profiler_ResetStats();
    // These frames leave no trace: the extremes keep their reset sentinels and the average keeps
    // its starting 30 instead of drifting towards 10.
    for (int32_t i = 0; i < 101; ++i)
        Profiler_CountFrame(10);
    EXPECT_EQ(Profiler_GetStats().minimum, INT32_MAX);
    EXPECT_EQ(Profiler_GetStats().maximum, INT32_MIN);
    EXPECT_EQ(Profiler_GetStats().average, 30);
    Profiler_CountFrame(50);
    Profiler_CountFrame(20);
    EXPECT_EQ(Profiler_GetStats().minimum, 20);
    EXPECT_EQ(Profiler_GetStats().maximum, 50);
    // Each counted frame moves the average halfway to its own rate, so order matters: 30 and 50
    // give 40, then 40 and 20 give 30.
    EXPECT_EQ(Profiler_GetStats().average, ((30 + 50) / 2 + 20) / 2);
    Profiler_ResetStats();
}

TEST(RunProfiler, BarBeyondTheLimitIsIgnoredAndItsEndClosesTheInnermost)
{
    Profiler_BeginFrame();  // opens "Total"
    // Starts at 1 because "Total" already holds slot 0.
    for (int32_t i = 1; i < kProfilerMaxBars; ++i)
        Profiler_BeginBar(0xFF00FF00, "bar");
    EXPECT_EQ(Profiler_BarCount(), kProfilerMaxBars);
    Profiler_BeginBar(0xFFFF0000, "one too many");
    EXPECT_EQ(Profiler_BarCount(), kProfilerMaxBars);
    EXPECT_STREQ(Profiler_GetBar(kProfilerMaxBars - 1)->name, "bar");
    EXPECT_EQ(Profiler_GetBar(kProfilerMaxBars), nullptr);
    // The rejected bar was never opened, so its end falls to the last stored bar. The times may be
    // equal, as the clock need not advance between two calls.
    Profiler_EndBar();
    EXPECT_GE(Profiler_GetBar(kProfilerMaxBars - 1)->end, Profiler_GetBar(kProfilerMaxBars - 1)->start);
    for (int32_t i = 0; i < kProfilerMaxBars; ++i)
        Profiler_EndBar();
    Profiler_EndBar();  // nothing open: nothing happens
    EXPECT_STREQ(Profiler_GetBar(0)->name, "Total");
}

TEST(RunOverlay, TextAdvancesTabsAndHighCharacters)
{
    // The result is the end position, not a width: a tab goes to the next multiple of 64, and from
    // exactly 64 it still moves on, to 128.
    EXPECT_EQ(Overlay_MeasureString("\t", 10, 1, 10), 64.0f);
    EXPECT_EQ(Overlay_MeasureString("\t", 64, 1, 10), 128.0f);
    EXPECT_EQ(Overlay_MeasureString("ab", 0, 2, 10), Overlay_MeasureString("abab", 0, 1, 10));
    EXPECT_EQ(Overlay_MeasureString("abcd", 0, 1, 2), Overlay_MeasureString("ab", 0, 1, 10));
    // Bytes above 127 index the advance table as unsigned.
    const float high = Overlay_MeasureString("\xC3\xA9\xFF", 0, 1, 10);
    // As a signed char 0xC3 would be -61 and index before the table.
    EXPECT_GE(high, 0.0f);
    EXPECT_EQ(Overlay_MeasureString(nullptr, 5, 1, 10), 5.0f);
}

TEST(RunOverlay, WrapBreaksAtBlanksAndCutsWordsWiderThanALine)
{
    // Limits are multiples of a measured advance, so no pixel width is fixed here. "aaa bbb" needs
    // seven letters where five fit, and the blanks that lead each source line are dropped.
    const float letter = Overlay_MeasureString("a", 0, 1, 1);
    const std::vector<std::string> lines = Overlay_WrapText("  aaa bbb\n  cc", letter * 5);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "aaa");
    EXPECT_EQ(lines[1], "bbb");
    EXPECT_EQ(lines[2], "cc");
    const std::vector<std::string> cut = Overlay_WrapText("abcdefgh", letter * 3);
    ASSERT_EQ(cut.size(), 3u);
    EXPECT_EQ(cut[0], "abc");
    EXPECT_EQ(cut[2], "gh");
    EXPECT_TRUE(Overlay_WrapText("", 10).empty());
}

TEST(RunOverlay, GestureCompletesInOrderAndAnyOtherCellStartsAgain)
{
    // Each entry packs the column in the low byte, the row in the next and the tolerance in the
    // third. The 100 x 100 area is split into cells of 10, so pixel (85, 85) is cell (8, 8).
    const uint32_t sequence[3] = {0x010000, 0x010909, 0x000005};  // (0, 0) (9, 9) tolerance 1, then (5, 0) exactly
    Overlay_ResetGesture();
    EXPECT_FALSE(Overlay_HitTest(sequence, 3, 10, 10, 100, 100));
    EXPECT_FALSE(Overlay_HitTest(sequence, 3, 85, 85, 100, 100));  // (8, 8) is within 1 of (9, 9)
    EXPECT_EQ(Overlay_GestureProgress(), 2);
    EXPECT_FALSE(Overlay_HitTest(sequence, 3, 150, 50, 100, 100));  // outside the grid: nothing
    EXPECT_EQ(Overlay_GestureProgress(), 2);
    EXPECT_FALSE(Overlay_HitTest(sequence, 3, 45, 5, 100, 100));  // (4, 0): wrong cell
    EXPECT_EQ(Overlay_GestureProgress(), 0);
    Overlay_HitTest(sequence, 3, 0, 0, 100, 100);
    Overlay_HitTest(sequence, 3, 99, 99, 100, 100);
    // Completing the sequence also clears the progress, so the next gesture starts from the first
    // cell.
    EXPECT_TRUE(Overlay_HitTest(sequence, 3, 55, 5, 100, 100));
    EXPECT_EQ(Overlay_GestureProgress(), 0);
    EXPECT_FALSE(Overlay_HitTest(sequence, 3, 0, 0, 0, 100));  // no render area
}

TEST(RunOverlay, CloseHidesThePanelAndItsButtonButKeepsTheStrip)
{
    // The options and the live input are globals shared with other tests, so both are put back at
    // the end.
    const uint32_t savedFlags = g_Options.debugDisplayFlags;
    const IO_LiveState savedInput = g_IOLive;
    g_Options.debugDisplayFlags = kOverlayPanel | kOverlayFrameRateButton | kOverlayFrameRate;
    const int32_t right = g_GraphicsDevice.backBufferWidth;
    g_IOLive.mouseX[0] = right - 40;
    g_IOLive.mouseY[0] = 88;
    g_IOLive.buttonReleased[0][0] = 1;
    Overlay_HandleInput();
    EXPECT_EQ(g_Options.debugDisplayFlags, kOverlayFrameRate);

    // With the panel and its button shown, the button toggles the strip.
    g_Options.debugDisplayFlags = kOverlayPanel | kOverlayFrameRateButton | kOverlayFrameRate;
    g_IOLive.mouseX[0] = 20;
    g_IOLive.mouseY[0] = 20;
    // The release set for the first click is still in place, so only the mouse position has to
    // change.
    Overlay_HandleInput();
    EXPECT_EQ(g_Options.debugDisplayFlags, kOverlayPanel | kOverlayFrameRateButton);
    g_IOLive = savedInput;
    g_Options.debugDisplayFlags = savedFlags;
}

}  // namespace
