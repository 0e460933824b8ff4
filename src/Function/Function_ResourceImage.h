// Images the resource and surface builtins take from the screen or a surface and give to sprites
// and backgrounds, and the PNG saves they write. Sizes from scripts are checked in 64 bits and
// rectangles are clipped to their source.
#pragma once

#include <cstdint>
#include <memory>

#include "Base/Base_Bitmap.h"

class CSprite;
class CBitmap32;

// A platform bitmap of 32-bit pixels (0xAARRGGBB words), owned.
using ResourceImage = std::unique_ptr<TBitmap>;

// The largest side a script may ask for.
constexpr int32_t kResourceLargestSide = 8192;
// Both sides in 1..kResourceLargestSide.
bool ResourceImage_SizeAllowed(int64_t width, int64_t height);

// Clips the rectangle (x, y, w, h) to a source of width x height: a negative corner shortens the
// side and moves to 0, and the sides are cut to what fits. False when nothing is left.
bool ResourceImage_Clip(int32_t sourceWidth, int32_t sourceHeight, int32_t* x, int32_t* y, int32_t* w, int32_t* h);

// The size of the drawn screen: the drawing area measured at the start of the frame.
void ResourceImage_ScreenSize(int32_t* width, int32_t* height);

// The rectangle of the drawn screen (the back buffer or the current target, at the window's size)
// or of a surface, clipped to it; empty when nothing is left, the size refused, or no device.
ResourceImage ResourceImage_GrabScreen(int32_t x, int32_t y, int32_t w, int32_t h);
ResourceImage ResourceImage_GrabSurface(int32_t surface, int32_t x, int32_t y, int32_t w, int32_t h);

// Writes 0xAARRGGBB pixels as an 8-bit RGBA PNG into the save folder (red and blue are exchanged
// in place first). False when the file could not be written.
bool ResourceImage_SavePixels(uint32_t* pixels, int32_t width, int32_t height, const char* name);
// A copy of a bitmap written as above; false for an invalid or empty bitmap.
bool ResourceImage_SaveBitmap(const CBitmap32& bitmap, const char* name);
// One run-time frame of a sprite (the frame number wrapped into the frame count) at its own size;
// false, writing nothing, when the sprite holds no run-time bitmap for it.
bool ResourceImage_SaveFrame(const CSprite& sprite, int32_t frame, const char* name);
// Every run-time frame side by side on opaque black, each at its own size; false, writing nothing,
// when the sprite has no frames or a frame has no run-time bitmap.
bool ResourceImage_SaveStrip(const CSprite& sprite, const char* name);
