// The bounding box of the lit pixels of a read-back screen: every pixel that is not opaque black.
#pragma once

#include <algorithm>
#include <cstdint>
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
