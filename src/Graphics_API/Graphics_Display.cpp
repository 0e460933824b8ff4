// Display settings kept for the device, and the frame-rate figures of the run.
#include "Graphics_API/Graphics_Display.h"

#include "Base/Base_Console.h"
#include "Graphics_API/Graphics_Device.h"

#include <algorithm>

namespace {

// Stores the wanted sample count and vertical sync for the device, and gathers frame durations.
// UpdateFrameTiming passes each duration to Display_RecordFrame, which folds it into one running
// record that Display_ReportFrameRates turns into rates.
struct FrameFigures {
    int64_t frames = 0;
    int64_t total = 0;
    int64_t shortest = 0;
    int64_t longest = 0;
};
FrameFigures s_frames;

}  // namespace

void Display_SetAntialiasing(int32_t level)
{
    const bool valid = level == 2 || level == 4 || level == 8 || level == 16;
    g_GraphicsDevice.multisample = valid ? level : 0;
    g_GraphicsDevice.swapEffect = valid ? 1 : 3;
}

void Display_SetVsync(bool on)
{
    g_GraphicsDevice.vsync = on ? 1 : 0;
}

void Display_RecordFrame(int64_t microseconds)
{
    if (microseconds <= 0)
        return;
    FrameFigures& f = s_frames;
    // The first frame sets the minimum outright, since the initial 0 would otherwise win every
    // comparison.
    f.shortest = f.frames == 0 ? microseconds : std::min(f.shortest, microseconds);
    f.longest = std::max(f.longest, microseconds);
    f.total += microseconds;
    ++f.frames;
}

void Display_ReportFrameRates()
{
    const FrameFigures& f = s_frames;
    if (f.frames == 0 || f.total <= 0)
        return;
    // The longest frame gives the lowest rate: 20000 microseconds prints as 50.0.
    DebugConsole.Output("Frame rate: min %.1f max %.1f average %.1f\n", 1.0e6 / static_cast<double>(f.longest),
                        1.0e6 / static_cast<double>(f.shortest),
                        1.0e6 * static_cast<double>(f.frames) / static_cast<double>(f.total));
}
