// The bounding box of the lit pixels of a read-back screen (every pixel that is not opaque black),
// and the check of text drawn with red, green and blue corner colours.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Graphics_API/GraphicsDeviceFixture.h"

struct LitBox {
    int32_t left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    int32_t count = 0;
    int32_t Width() const { return count == 0 ? 0 : right - left + 1; }
    int32_t Height() const { return count == 0 ? 0 : bottom - top + 1; }
};

inline LitBox Lit(const std::vector<uint32_t>& screen)
{
    constexpr uint32_t kBlack = 0xFF000000;
    LitBox box;
    for (int32_t y = 0; y < GraphicsDeviceTest::kSize; ++y) {
        for (int32_t x = 0; x < GraphicsDeviceTest::kSize; ++x) {
            if (screen[static_cast<size_t>(y * GraphicsDeviceTest::kSize + x)] == kBlack)
                continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
            ++box.count;
        }
    }
    return box;
}

// Text drawn with corner colours red (top left), green (top right) and blue (bottom): on the row
// under the lit box's top, red leads green at the left end and green leads red at the right end;
// blue leads red at the bottom left. `what` names the case in failures.
inline void ExpectRedGreenBlueCorners(const std::vector<uint32_t>& screen, const LitBox& box, const std::string& what)
{
    constexpr int32_t kSize = GraphicsDeviceTest::kSize;
    constexpr uint32_t kBlack = 0xFF000000;
    auto channel = [&](int32_t x, int32_t y, int shift) {
        return static_cast<int32_t>((screen[static_cast<size_t>(y * kSize + x)] >> shift) & 0xFF);
    };
    const int32_t row = box.top + 1;
    int32_t left = -1, right = -1;
    for (int32_t x = 0; x < kSize; ++x) {
        if (screen[static_cast<size_t>(row * kSize + x)] != kBlack) {
            right = x;
            left = left < 0 ? x : left;
        }
    }
    ASSERT_GE(left, 0) << what << ": nothing lit on the row";
    EXPECT_GT(channel(left, row, 16), channel(left, row, 8)) << what << ": red over green at the left";
    EXPECT_GT(channel(right, row, 8), channel(right, row, 16)) << what << ": green over red at the right";
    EXPECT_GT(channel(left, box.bottom, 0), channel(left, box.bottom, 16)) << what << ": blue at the bottom";
}
