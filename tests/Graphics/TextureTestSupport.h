// Textures with known pixels for the drawing tests, and a fixture that frees every texture slot
// and page-entry handle a test made.
#pragma once

#include "Graphics/Graphics_Texture.h"
#include "Graphics_API/GraphicsDeviceFixture.h"
#include "Graphics_API/ImageTestSupport.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// An opaque green w x h PNG.
inline Bytes SolidPng(int w, int h)
{
    PngImage image;
    image.width = w;
    image.height = h;
    image.colourType = 6;  // RGBA
    for (int y = 0; y < h; ++y) {
        Bytes row;
        for (int x = 0; x < w; ++x)
            row.insert(row.end(), {0, 255, 0, 255});
        image.rows.push_back(row);
    }
    return MakePng(image);
}

class TextureDrawTest : public GraphicsDeviceTest {
protected:
    void TearDown() override
    {
        GraphicsDeviceTest::TearDown();
        GR_Texture_FreeAll();
    }

    // A w x h slot of one opaque colour (0xAARRGGBB).
    static int32_t SolidSlot(int32_t w, int32_t h, uint32_t argb)
    {
        const std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, argb);
        return GR_Texture_CreateFromPixels(w, h, pixels.data(), pixels.size() * 4);
    }

    // A w x h slot whose left half is `left` and right half `right`.
    static int32_t SplitSlot(int32_t w, int32_t h, uint32_t left, uint32_t right)
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x)
                pixels[static_cast<size_t>(y) * w + x] = x < w / 2 ? left : right;
        }
        return GR_Texture_CreateFromPixels(w, h, pixels.data(), pixels.size() * 4);
    }

    // An entry for the whole w x h image on a slot, untrimmed.
    static TexturePageEntry WholeEntry(int32_t slot, int16_t w, int16_t h)
    {
        return TexturePageEntry{{0, 0, w, h, 0, 0, w, h, w, h}, static_cast<int16_t>(slot)};
    }

    // Lit pixels (not the black the screen is cleared to) and their bounding box.
    using Lit = LitPixels;
    static Lit LitArea()
    {
        return LitWhere([](uint32_t pixel) { return pixel != 0xFF000000u; });
    }
};
