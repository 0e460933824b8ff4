// The frame's timed bars, the frame-rate statistics and the debug overlay drawn over the game: a
// frame-time strip with the frames per second and a panel opened by tapping screen cells in a
// stored order. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Overlay flag bits (the word is g_Options.debugDisplayFlags).
inline constexpr uint32_t kOverlayPanel = 1;
inline constexpr uint32_t kOverlayFrameRate = 2;
inline constexpr uint32_t kOverlayFrameRateButton = 8;
inline constexpr int32_t kProfilerMaxBars = 1024;

struct ProfilerBar {
    uint64_t start = 0;
    uint64_t end = 0;
    uint32_t colour = 0;  // 0xAARRGGBB
    const char* name = "";
};

struct ProfilerStats {
    int32_t minimum = INT32_MAX;
    int32_t maximum = INT32_MIN;
    int32_t average = 30;
    int32_t measured = 0;
    float last = 0;  // the last frame rate, for the debugger
};

void Profiler_BeginFrame();
void Profiler_BeginBar(uint32_t colour, const char* name);
void Profiler_EndBar();
// Closes the frame: statistics, the overlay's input and drawing.
void Profiler_EndFrame();
// Frames per second of a frame: the "Total" bar plus the last present, in microseconds.
int32_t Profiler_FrameRate(int64_t totalMicroseconds, int64_t presentMicroseconds);
// Counts a frame rate into the statistics (only after the first 101 frames).
void Profiler_CountFrame(int32_t fps);
const ProfilerStats& Profiler_GetStats();
void Profiler_ResetStats();
void Profiler_PrintFps();
// The bars of the current frame.
int32_t Profiler_BarCount();
const ProfilerBar* Profiler_GetBar(int32_t index);
void Profiler_DrawBars();

// The overlay.
void Overlay_Init();
// The overlay font texture made from a system font when the program has no built-in font image;
// -1 when no font or device is available.
int32_t Overlay_MakeFontTexture();
// The mouse release of this frame against the panel's buttons and the gestures.
void Overlay_HandleInput();
// One gesture step at cell-space point (x, y) of a render area; true when the sequence completes.
bool Overlay_HitTest(const uint32_t* sequence, int32_t length, int32_t x, int32_t y, int32_t renderWidth,
                     int32_t renderHeight);
// The matched-entry counter of the gestures.
int32_t Overlay_GestureProgress();
void Overlay_ResetGesture();
// The pen position after each character of a text drawn from x (tabs to the next multiple of 64;
// blanks and characters above 136 draw nothing); at most `count` characters.
float Overlay_MeasureString(const char* text, float x, float scaleX, int32_t count);
void Overlay_DrawString(float x, float y, float scaleX, float scaleY, uint32_t colour, const char* text, int32_t count);
void Overlay_Print(float x, float y, uint32_t outline, uint32_t colour, const char* text);
void Overlay_DrawTextCentred(float y, uint32_t outline, uint32_t colour, const char* text);
// Breaks a text into lines no wider than `width` at blanks and line feeds; a word wider than a
// line is cut.
std::vector<std::string> Overlay_WrapText(const char* text, float width);
// The word-wrapped text, each line centred when x is kOverlayCentred.
void Overlay_DrawText(float x, float y, uint32_t outline, uint32_t colour, const char* text);
inline constexpr float kOverlayCentred = static_cast<float>(0x81234567u);
// Two triangles of one colour (0xAARRGGBB) over a rectangle at a fixed depth, untextured.
void Overlay_FillRect(float x1, float y1, float x2, float y2, float depth, uint32_t argb);
void Overlay_DrawPanel();
// Draws in the units of the render area (the application surface's size when it exists) over the
// viewport, until Overlay_EndProjection.
void Overlay_BeginProjection();
// The same with w x h units over the viewport: the window's size draws in window coordinates.
void Overlay_BeginProjectionOver(float w, float h);
void Overlay_EndProjection();
