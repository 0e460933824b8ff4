// Desktop display services of the display builtins: desktop size, frequency and colour depth,
// display-mode changes and the desktop mouse.
#pragma once

#include <cstdint>

int32_t Display_GetWidth();
int32_t Display_GetHeight();
// Refresh rate and bits per pixel of the desktop mode; -1 when they cannot be read.
int32_t Display_GetFrequency();
int32_t Display_GetColourDepth();
// Whether a display mode with the given values (only those above 0 count) exists; Set also makes
// it the mode full-screen presentation uses.
bool Display_TestAll(int32_t width, int32_t height, int32_t frequency, int32_t colourDepth);
bool Display_SetSize(int32_t width, int32_t height);
bool Display_SetFrequency(int32_t frequency);
bool Display_SetColourDepth(int32_t colourDepth);
int32_t Display_MouseGetX();
int32_t Display_MouseGetY();
// Moves the mouse only while the game window has the focus.
void Display_MouseSet(int32_t x, int32_t y);
// 2, 4, 8 or 16 samples; any other level turns multisampling off. Applied at the next reset.
void Display_SetAntialiasing(int32_t level);
void Display_SetVsync(bool on);
// Adds one frame's duration to the figures Display_ReportFrameRates prints.
void Display_RecordFrame(int64_t microseconds);
