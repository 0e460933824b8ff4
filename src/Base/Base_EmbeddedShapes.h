// The built-in particle shape images, drawn by code at start-up: 14 images of 64 x 64 pixels,
// white, with the shape in the alpha channel, each stored as a "RAW " block.
#pragma once

#include <cstdint>
#include <vector>

constexpr int32_t kEmbeddedShapeCount = 14;
constexpr int32_t kEmbeddedShapeSide = 64;

// Alpha (0 to 255) of shape 0..13 at pixel (x, y) of its image; 0 for any other shape or pixel.
uint8_t EmbeddedShapes_Alpha(int32_t shape, int32_t x, int32_t y);
// The "RAW " block of a shape: magic, width, height, pixel format 0, then R, G, B, A per pixel.
std::vector<uint8_t> EmbeddedShapes_RawBlock(int32_t shape);
