/*
 * Copies rectangles of the screen or a surface into platform bitmaps, and writes pixels, bitmaps
 * and sprite frames as PNG files. A grab clips its rectangle first, then fetches the pixels and
 * passes them to FromPixels, which takes over the buffer and frees it. The saves all end in
 * ResourceImage_SavePixels, which changes the buffer it is given, so bitmap data is copied before
 * it gets there.
 */
#include "Function/Function_ResourceImage.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Graphics/Graphics_Bitmap32.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics_API/Graphics_Device.h"
#include "Platform/MemoryManager.h"
#include "Graphics/Graphics_Interface.h"
#include "Function/Function_GraphicsSurface.h"
#include "Function/Function_MediaInterface.h"
#include "Sprite/Sprite_Class.h"

namespace {

// A platform bitmap holding a copy of the pixels; frees them.
ResourceImage FromPixels(uint32_t* pixels, int32_t width, int32_t height)
{
    if (pixels == nullptr)
        return nullptr;
    ResourceImage image(TBitmap_Create());
    // The type and size have to be set before GetScanline, because the copy below needs room for
    // height rows of width 32-bit pixels.
    image->SetPixelType(kBitmapType32);
    image->SetWidth(width);
    image->SetHeight(height);
    uint8_t* row = nullptr;
    int stride = 0;
    uint8_t* base = image->GetScanline(0, &row, &stride);
    if (row == nullptr || base == nullptr) {
        MemoryManager::Free(pixels);
        return nullptr;
    }
    // The source rows are packed, while the bitmap's stride is in bytes and may differ from width
    // * 4, so each row is copied separately. For width 3, row 2 starts 6 pixels into the source
    // but 2 * stride bytes into the bitmap.
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(base + static_cast<int64_t>(y) * stride, pixels + static_cast<int64_t>(y) * width,
                    static_cast<size_t>(width) * 4);
    MemoryManager::Free(pixels);
    return image;
}

// The pointer is borrowed from the sprite, which must outlive its use. A missing, invalid or empty
// bitmap gives null.
const CBitmap32* FrameBitmap(const CSprite& sprite, int32_t frame)
{
    const int32_t count = static_cast<int32_t>(sprite.frameBitmaps.size());
    if (count == 0)
        return nullptr;
    // The remainder keeps the sign of frame, hence the correction below: with 4 frames, 5 becomes
    // 1, and -1 stays -1 and then becomes 3. The zero test above prevents a division by zero.
    frame %= count;
    if (frame < 0)
        frame += count;
    const CBitmap32* bitmap = sprite.frameBitmaps[static_cast<size_t>(frame)].get();
    return bitmap != nullptr && bitmap->IsValid() && bitmap->GetWidth() > 0 && bitmap->GetHeight() > 0 ? bitmap
                                                                                                       : nullptr;
}

}  // namespace

bool ResourceImage_SizeAllowed(int64_t width, int64_t height)
{
    return width >= 1 && height >= 1 && width <= kResourceLargestSide && height <= kResourceLargestSide;
}

bool ResourceImage_Clip(int32_t sourceWidth, int32_t sourceHeight, int32_t* x, int32_t* y, int32_t* w, int32_t* h)
{
    // 64 bits keep the sums below from overflowing on extreme script values. In a source 100 wide,
    // x -10 with w 50 gives 0 and 40, x 80 gives a width of 20, and x 120 gives -20 and fails.
    int64_t left = *x, top = *y, width = *w, height = *h;
    if (left < 0) {
        width += left;
        left = 0;
    }
    if (top < 0) {
        height += top;
        top = 0;
    }
    width = std::min<int64_t>(width, static_cast<int64_t>(sourceWidth) - left);
    height = std::min<int64_t>(height, static_cast<int64_t>(sourceHeight) - top);
    // The caller's values are written only after this test, so a failed clip leaves them
    // unchanged.
    if (width < 1 || height < 1)
        return false;
    *x = static_cast<int32_t>(left);
    *y = static_cast<int32_t>(top);
    *w = static_cast<int32_t>(width);
    *h = static_cast<int32_t>(height);
    return true;
}

void ResourceImage_ScreenSize(int32_t* width, int32_t* height)
{
    *width = g_GraphicsDevice.screenWidth;
    *height = g_GraphicsDevice.screenHeight;
}

ResourceImage ResourceImage_GrabScreen(int32_t x, int32_t y, int32_t w, int32_t h)
{
    int32_t fullWidth = 0, fullHeight = 0;
    ResourceImage_ScreenSize(&fullWidth, &fullHeight);
    if (!ResourceImage_Clip(fullWidth, fullHeight, &x, &y, &w, &h))
        return nullptr;
    // The call may change w and h through the pointers, so it must finish before they are passed
    // to FromPixels.
    uint32_t* pixels = Graphics::GrabScreenRect(fullWidth, fullHeight, x, y, &w, &h);
    return FromPixels(pixels, w, h);
}

ResourceImage ResourceImage_GrabSurface(int32_t surface, int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (!Graphic_SurfaceKnown(surface) ||
        !ResourceImage_Clip(Graphic_SurfaceWidth(surface), Graphic_SurfaceHeight(surface), &x, &y, &w, &h))
        return nullptr;
    return FromPixels(Graphic_SurfaceGrabRect(surface, x, y, w, h), w, h);
}

bool ResourceImage_SavePixels(uint32_t* pixels, int32_t width, int32_t height, const char* name)
{
    // The exchange happens in the caller's buffer and is not undone, so saving the same buffer
    // twice would swap the colours back.
    SwapRedBlue(pixels, width, height);
    return write_png_file(name, pixels, width, height);
}

bool ResourceImage_SaveBitmap(const CBitmap32& bitmap, const char* name)
{
    if (!bitmap.IsValid() || bitmap.GetWidth() <= 0 || bitmap.GetHeight() <= 0)
        return false;
    std::vector<uint32_t> pixels(bitmap.GetData(), bitmap.GetData() + bitmap.GetWidth() * bitmap.GetHeight());
    ResourceImage_SavePixels(pixels.data(), bitmap.GetWidth(), bitmap.GetHeight(), name);
    return true;
}

bool ResourceImage_SaveFrame(const CSprite& sprite, int32_t frame, const char* name)
{
    const CBitmap32* bitmap = FrameBitmap(sprite, frame);
    return bitmap != nullptr && ResourceImage_SaveBitmap(*bitmap, name);
}

bool ResourceImage_SaveStrip(const CSprite& sprite, const char* name)
{
    const int32_t count = static_cast<int32_t>(sprite.frameBitmaps.size());
    if (count == 0 || count < sprite.frameCount)
        return false;
    int64_t width = 0;
    int32_t height = 0;
    // This pass measures the strip and rejects any frame without a usable bitmap, which is why the
    // second pass can use the pointer untested.
    for (int32_t i = 0; i < count; ++i) {
        const CBitmap32* bitmap = FrameBitmap(sprite, i);
        if (bitmap == nullptr)
            return false;
        width += bitmap->GetWidth();
        height = std::max(height, bitmap->GetHeight());
    }
    // Testing the width first keeps the 64-bit product from overflowing. The limit also lets the
    // width fit the int32_t cast at the save.
    if (width > INT32_MAX / 4 || width * height > INT32_MAX / 4)
        return false;
    std::vector<uint32_t> strip(static_cast<size_t>(width * height), 0xFF000000u);
    int64_t column = 0;
    for (int32_t i = 0; i < count; ++i) {
        const CBitmap32* bitmap = FrameBitmap(sprite, i);
        const uint32_t* from = bitmap->GetData();
        // Frames are aligned to the top, and the black fill shows below shorter ones. With frames
        // of 16x16 and 8x8 the strip is 24x16, and row 1 of the second starts at 1 * 24 + 16 = 40.
        for (int32_t y = 0; y < bitmap->GetHeight(); ++y)
            std::memcpy(&strip[static_cast<size_t>(y * width + column)], from + static_cast<int64_t>(y) * bitmap->GetWidth(),
                        static_cast<size_t>(bitmap->GetWidth()) * 4);
        column += bitmap->GetWidth();
    }
    ResourceImage_SavePixels(strip.data(), static_cast<int32_t>(width), height, name);
    return true;
}
