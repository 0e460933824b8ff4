// The colours (0xBBGGRR) and text alignments veldora's interface draws with.
#pragma once

#include "Veldora_Binding.h"

namespace VColour {
constexpr int32_t black = 0;
constexpr int32_t red = 255;
constexpr int32_t green = 32768;
constexpr int32_t yellow = 65535;
constexpr int32_t purple = 8388736;
constexpr int32_t blue = 16711680;
constexpr int32_t white = 16777215;
}  // namespace VColour

namespace VAlign {
constexpr int32_t left = 0;  // fa_left, and fa_top for the vertical alignment
constexpr int32_t top = 0;
constexpr int32_t centre = 1;  // fa_center, and fa_middle
constexpr int32_t middle = 1;
}  // namespace VAlign
