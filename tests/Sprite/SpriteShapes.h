// Sprites with masks drawn as text for the collision tests: rows separated by '/', '#' solid.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Graphics/Graphics_Interface.h"

inline std::unique_ptr<CSprite> ShapeSprite(const std::string& picture, int32_t xOrigin = 0, int32_t yOrigin = 0,
                                            int32_t frames = 1)
{
    auto sprite = std::make_unique<CSprite>();
    std::vector<uint8_t> mask;
    int32_t width = 0, height = 1;
    for (char c : picture) {
        if (c == '/') {
            ++height;
            continue;
        }
        mask.push_back(c == '#' ? 1 : 0);
        if (height == 1)
            ++width;
    }
    sprite->width = width;
    sprite->height = height;
    sprite->bboxRight = width - 1;
    sprite->bboxBottom = height - 1;
    sprite->xOrigin = xOrigin;
    sprite->yOrigin = yOrigin;
    sprite->frameCount = frames;
    std::vector<std::vector<uint8_t>> masks;
    masks.push_back(std::move(mask));
    sprite->SetMasks(std::move(masks));
    return sprite;
}

inline IntRect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return IntRect{left, top, right, bottom};
}

// An 8 x 8 frame with one solid pixel at (x, y).
inline std::string DotPicture(int32_t x, int32_t y)
{
    std::string picture;
    for (int32_t row = 0; row < 8; ++row) {
        for (int32_t col = 0; col < 8; ++col)
            picture += col == x && row == y ? '#' : '.';
        if (row < 7)
            picture += '/';
    }
    return picture;
}

// A 16 x 16 sprite, one frame, origin 0, not precise: an instance using it has a 16 x 16 box.
inline std::unique_ptr<CSprite> BoxSprite16()
{
    auto sprite = std::make_unique<CSprite>();
    sprite->precise = 0;
    sprite->frameCount = 1;
    sprite->width = 16;
    sprite->height = 16;
    sprite->bboxRight = 15;
    sprite->bboxBottom = 15;
    return sprite;
}
