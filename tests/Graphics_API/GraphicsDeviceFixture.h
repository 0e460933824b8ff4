// A device on an offscreen window, made once per test suite, and helpers that read the back
// buffer. Each test starts inside a scene with a 64 x 64 screen cleared to opaque black, the
// default render states and no render targets saved.
#pragma once

#include "Graphics/Graphics_Colour.h"
#include "Graphics/Graphics_Frame.h"
#include "Graphics/Graphics_Primitives.h"
#include "Graphics/Graphics_RenderStates.h"
#include "Graphics_API/GL/Graphics_DeviceGL.h"
#include "Graphics_API/Graphics_Device.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

// Direct3D render-state values the device tests set.
constexpr uint32_t kD3DLess = 2;
constexpr uint32_t kD3DAlways = 8;
constexpr uint32_t kD3DSourceAlpha = 5;
constexpr uint32_t kD3DInverseSourceAlpha = 6;
constexpr uint32_t kD3DCullClockwise = 2;
constexpr int32_t kD3DTriangleList = 4;

class GraphicsDeviceTest : public ::testing::Test {
public:
    static constexpr int32_t kSize = 64;

    static void SetUpTestSuite();
    static void TearDownTestSuite();

    // Opens a scene as each test starts it, and ends it (nothing without a device).
    static void BeginScene();
    static void EndScene();

    // The back buffer as 0xAARRGGBB words, row by row.
    static std::vector<uint32_t> ReadScreen();
    static uint32_t Pixel(int32_t x, int32_t y);
    // The back buffer's pixels `match` accepts and their bounding box.
    struct LitPixels {
        int32_t count = 0;
        int32_t left = kSize, top = kSize, right = -1, bottom = -1;
    };
    template <typename Match> static LitPixels LitWhere(Match match)
    {
        const std::vector<uint32_t> screen = ReadScreen();
        LitPixels lit;
        for (int32_t y = 0; y < kSize; ++y) {
            for (int32_t x = 0; x < kSize; ++x) {
                if (!match(screen[static_cast<size_t>(y) * kSize + x]))
                    continue;
                ++lit.count;
                lit.left = std::min(lit.left, x);
                lit.top = std::min(lit.top, y);
                lit.right = std::max(lit.right, x);
                lit.bottom = std::max(lit.bottom, y);
            }
        }
        return lit;
    }
    // Draws the open batch and any pending state.
    static void FlushAll() { Graphics::Flush(); }
    // Device draw calls made by `work` (the batch flushed after it).
    template <typename Work> static uint64_t DrawCallsOf(Work work)
    {
        Graphics::Flush();
        const uint64_t before = GLDevice_DrawCallCount();
        work();
        Graphics::Flush();
        return GLDevice_DrawCallCount() - before;
    }
    static SDL_Window* s_window;

protected:
    void SetUp() override;
    void TearDown() override;

    // A textured quad of 24-byte vertices covering (x1, y1)-(x2, y2) with texture coordinates 0..1.
    static void Quad(D3DTexture* texture, float x1, float y1, float x2, float y2, uint32_t argb = 0xFFFFFFFF);

    // The surface put over the whole screen the way the frame puts the application surface.
    static bool CopyToScreen(int32_t surface);
    // A surface drawn, shown and presented like the application surface, ready to be drawn again:
    // as its target, cleared whole, it is drawn straight into the window.
    static int32_t ShownSurface();
};
