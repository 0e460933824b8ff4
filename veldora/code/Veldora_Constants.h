// The engine's numbers veldora's code passes as plain values: no instance, the event of an
// instance's user event 0, emitter region shapes and particle distributions, blend modes, a full
// turn in degrees and input codes.
#pragma once

#include <cstdint>

// noone: no instance.
constexpr double kNoone = -4;
// event_perform(kOtherEvent, kUserEvent0): an instance's user event 0.
constexpr double kOtherEvent = 7;
constexpr double kUserEvent0 = 10;
// Emitter region shapes and the distributions of particles within them.
constexpr double kShapeRectangle = 0;
constexpr double kShapeEllipse = 1;
constexpr double kDistrLinear = 0;
constexpr double kDistrGaussian = 1;
constexpr double kDistrInvGaussian = 2;
// Blend modes.
constexpr int32_t kBlendNormal = 0;
constexpr int32_t kBlendAdd = 1;
// Degrees in a full turn: irandom(kFullTurn) is a random direction.
constexpr int32_t kFullTurn = 360;
// Input codes: vk_anykey, the keys 1 and E, and mb_left.
constexpr int32_t kAnyKey = 1;
constexpr int32_t kKeyOne = 49;
constexpr int32_t kKeyE = 69;
constexpr double kLeftButton = 1;
