// The frame's timed bars and the frame-rate statistics, drawn as a strip over the game.
#include "Run/Run_Profiler.h"

#include "Base/Base_Console.h"
#include "Base/Base_CommandLineOptions.h"
#include "Graphics/Graphics_Primitives.h"
#include "Graphics_API/Graphics_Device.h"
#include "Run/Run_State.h"
#include "Support/Support_Timing.h"
#include "Variable_World/Variable_RunGlobals.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr float kGraphSpan = 66666.664f;  // four frames at 60 per second

// Bars lie in the order they began, with "Total" at index 0; `open` is a stack of the indices
// still running, innermost last.
struct ProfilerFrame {
    ProfilerBar bars[kProfilerMaxBars];
    int32_t count = 0;
    std::vector<int32_t> open;
    bool begun = false;
    uint64_t start = 0;
};

ProfilerFrame s_frame;
ProfilerStats s_stats;

uint64_t ProfilerNow()
{
    return static_cast<uint64_t>(Timing_Time());
}

}  // namespace

void Profiler_BeginFrame()
{
    s_frame.count = 0;
    s_frame.open.clear();
    // Set before the "Total" bar begins, because Profiler_BeginBar starts a frame when none is
    // begun and the two would otherwise call each other without end.
    s_frame.begun = true;
    // Taken before any bar starts, since Profiler_DrawBars subtracts it from the bars' unsigned
    // times.
    s_frame.start = ProfilerNow();
    Graphics::ResetTextureChangeCount();
    Graphics::ResetDrawCallCount();
    Profiler_BeginBar(0xFF000080, "Total");
}

void Profiler_BeginBar(uint32_t colour, const char* name)
{
    if (!s_frame.begun)
        Profiler_BeginFrame();
    if (s_frame.count >= kProfilerMaxBars)
        return;
    const int32_t index = s_frame.count++;
    s_frame.bars[index] = ProfilerBar{ProfilerNow(), 0, colour, name != nullptr ? name : ""};
    // A bar that is never closed keeps a length of zero instead of an end before its start.
    s_frame.bars[index].end = s_frame.bars[index].start;
    s_frame.open.push_back(index);
}

void Profiler_EndBar()
{
    if (s_frame.open.empty())
        return;
    s_frame.bars[s_frame.open.back()].end = ProfilerNow();
    s_frame.open.pop_back();
}

int32_t Profiler_FrameRate(int64_t totalMicroseconds, int64_t presentMicroseconds)
{
    const int64_t frame = totalMicroseconds + presentMicroseconds;
    // A frame measured as taking no time has no rate to report.
    if (frame <= 0)
        return 0;
    // The fraction is dropped: 16667 microseconds is 59.99 frames per second and gives 59.
    return static_cast<int32_t>(1000000.0f / static_cast<float>(frame));
}

void Profiler_CountFrame(int32_t fps)
{
    if (s_stats.measured > 100) {
        s_stats.minimum = std::min(s_stats.minimum, fps);
        s_stats.maximum = std::max(s_stats.maximum, fps);
        // A running average that halves the weight of older frames, not a mean: from 30, two
        // frames at 60 give 45 and then 52.
        s_stats.average = (s_stats.average + fps) / 2;
    }
    ++s_stats.measured;
}

const ProfilerStats& Profiler_GetStats()
{
    return s_stats;
}

void Profiler_ResetStats()
{
    // This also zeroes the measured count, so the next 101 frames are again left out of the
    // figures.
    s_stats = ProfilerStats{};
}

int32_t Profiler_BarCount()
{
    return s_frame.count;
}

const ProfilerBar* Profiler_GetBar(int32_t index)
{
    return index >= 0 && index < s_frame.count ? &s_frame.bars[index] : nullptr;
}

void Profiler_EndFrame()
{
    if (!s_frame.begun)
        Profiler_BeginFrame();
    // Closes the innermost open bar, which is "Total" only if every bar begun after it has been
    // ended.
    Profiler_EndBar();
    const ProfilerBar& total = s_frame.bars[0];
    const int64_t totalTime = static_cast<int64_t>(total.end - total.start);
    const int32_t fps = Profiler_FrameRate(totalTime, g_GraphicsDevice.presentDuration);
    Profiler_CountFrame(fps);
    Overlay_HandleInput();
    // The rate before truncation is fps_real, which the debugger and its form report.
    const int64_t frameTime = totalTime + g_GraphicsDevice.presentDuration;
    s_stats.last = frameTime > 0 ? 1000000.0f / static_cast<float>(frameTime) : 0.0f;
    g_VariableRun.fpsReal = s_stats.last;
    // Read after the overlay's input, so a flag changed there already counts for this frame's
    // drawing.
    const uint32_t flags = g_Options.debugDisplayFlags;
    if ((flags & (kOverlayFrameRate | kOverlayPanel)) != 0 && Graphics::IsOpen()) {
        Overlay_BeginProjection();
        if ((flags & kOverlayFrameRate) != 0) {
            Profiler_DrawBars();
            char text[96];
            std::snprintf(text, sizeof text, "%dfps\t\t(%d)(%d)", fps, Graphics::GetTextureChangeCount(),
                          Graphics::GetDrawCallCount());
            Overlay_Print(0, 0, 0xFF000000, 0xFFFFFFFF, text);
        }
        if ((flags & kOverlayPanel) != 0)
            Overlay_DrawPanel();
        Overlay_EndProjection();
    }
    // The bars and their count stay readable until the next frame begins, which the next
    // Profiler_BeginBar does by itself if need be.
    s_frame.begun = false;
}

void Profiler_PrintFps()
{
    DebugConsole.Output("---------------------------------------------------------------\n");
    DebugConsole.Output("minFPS, maxFPS, avgFPS\n");
    DebugConsole.Output("%d, %d, %d\n", s_stats.minimum, s_stats.maximum, s_stats.average);
    DebugConsole.Output("---------------------------------------------------------------\n");
}

void Profiler_DrawBars()
{
    if (g_Run.paused != 0)
        return;
    const float width = static_cast<float>(GR_GetRenderWidth());
    for (int32_t i = 0; i < s_frame.count; ++i) {
        const ProfilerBar& bar = s_frame.bars[i];
        // The strip's full width is the graph span: at width 1280, a bar starting 16667
        // microseconds into the frame begins at x = 320, on the second mark.
        const float x1 = width * static_cast<float>(bar.start - s_frame.start) / kGraphSpan;
        const float x2 = width * static_cast<float>(bar.end - s_frame.start) / kGraphSpan;
        Overlay_FillRect(x1, 10, x2, 20, 0.5f, bar.colour);
    }
    // Whole-pixel spacing, one mark per sixtieth of a second: width 1366 gives 341, so the last
    // mark is at 1364, not 1366.
    const int32_t quarter = GR_GetRenderWidth() / 4;
    for (int32_t i = 0; i <= 4; ++i) {
        const float x = static_cast<float>(i * quarter);
        Overlay_FillRect(x, 8, x + 1, 20, 0.4f, 0xFFFFFFFF);
    }
}
