// The single-precision angle constants that drawing, collision and motion turn degrees with.
#pragma once

constexpr float kPi = 3.1415927f;
constexpr float kDegreesToRadians = kPi / 180.0f;
