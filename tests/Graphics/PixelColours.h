// Colours of the drawing tests: opaque 0xAARRGGBB pixels, and the same colours without the alpha
// byte (0x00RRGGBB) as the back-buffer probes of the script tests read them. Script colours are
// 0xBBGGRR, so c_red is 0x0000FF in a script and c_blue 0xFF0000.
#pragma once

#include <cstdint>

inline constexpr uint32_t kBlack = 0xFF000000;
inline constexpr uint32_t kWhite = 0xFFFFFFFF;
inline constexpr uint32_t kRed = 0xFFFF0000;
inline constexpr uint32_t kGreen = 0xFF00FF00;
inline constexpr uint32_t kBlue = 0xFF0000FF;
// 3-D vertices in the draw colour lose the lowest bit of their red.
inline constexpr uint32_t kDrawnWhite = 0xFFFEFFFF;
inline constexpr uint32_t kDrawnRed = 0xFFFE0000;

inline constexpr uint32_t kRgbBlack = 0x000000;
inline constexpr uint32_t kRgbWhite = 0xFFFFFF;
inline constexpr uint32_t kRgbRed = 0xFF0000;
inline constexpr uint32_t kRgbBlue = 0x0000FF;
