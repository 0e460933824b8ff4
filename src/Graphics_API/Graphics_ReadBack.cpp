// Read-back of rectangles of the screen or of textures into 32-bit pixel buffers (bytes blue,
// green, red, alpha; rows without padding), and copies between render targets.
#include "Graphics_API/Graphics_Device.h"

#include "Graphics_API/GL/Graphics_DeviceGL.h"
#include "Graphics_API/Image_Pixels.h"
#include "Platform/MemoryManager.h"

#include <algorithm>

namespace {

// A new block of blockWidth x blockHeight pixels holding the surface's copyWidth x copyHeight
// rectangle at (x, y) in its top-left corner, zeros around it; nullptr for a block too large to
// hold or a failed read.
uint32_t* ReadBlock(GLSurface* source, int32_t x, int32_t y, int32_t copyWidth, int32_t copyHeight, int32_t blockWidth,
                    int32_t blockHeight)
{
    const bool whole = copyWidth == blockWidth && copyHeight == blockHeight;
    uint32_t* pixels = Image_AllocPixels(blockWidth, blockHeight, !whole);
    if (pixels != nullptr && !GLDevice_ReadSurface(source, x, y, copyWidth, copyHeight, pixels, blockWidth * 4)) {
        MEM_FREE(pixels);
        return nullptr;
    }
    return pixels;
}

// One axis of a copy: `length` pixels from `from` in the source to `to` in the destination, in 64
// bits so that no position or length of 32 bits overflows while it is clipped.
struct CopySpan {
    int64_t from;
    int64_t to;
    int64_t length;
};

// Clips a span to both textures: a source start before 0 is taken as 0; a destination start
// before 0 loses the pixels outside, from the source too. False when nothing is left.
bool ClipCopySpan(CopySpan* span, int32_t destinationSide, int32_t sourceSide)
{
    span->from = std::max<int64_t>(span->from, 0);
    if (span->to < 0) {
        span->from -= span->to;
        span->length += span->to;
        span->to = 0;
    }
    if (span->length <= 0)
        return false;
    span->length = std::min({span->length, destinationSide - span->to, sourceSide - span->from});
    return span->length > 0;
}

}  // namespace

namespace Graphics {

uint32_t* GrabScreenRect(int32_t fullWidth, int32_t fullHeight, int32_t left, int32_t top, int32_t* width,
                         int32_t* height)
{
    if (width == nullptr || height == nullptr)
        return nullptr;
    if (!IsOpen()) {
        *width = 0;
        *height = 0;
        return nullptr;
    }
    Flush();
    left = std::max(left, 0);
    top = std::max(top, 0);
    int32_t w = std::min(*width, fullWidth - left);
    int32_t h = std::min(*height, fullHeight - top);
    GLSurface* source = GLDevice_BackBuffer();
    if (CurrentTargetTexture != nullptr && CurrentTargetTexture->surface != nullptr)
        source = CurrentTargetTexture->surface;
    if (source != nullptr) {
        w = std::min(w, source->width - left);
        h = std::min(h, source->height - top);
    }
    w = std::max(w, 0);
    h = std::max(h, 0);
    *width = w;
    *height = h;
    if (w == 0 || h == 0 || source == nullptr)
        return nullptr;
    return ReadBlock(source, left, top, w, h, w, h);
}

uint32_t* ReadTextureRect(D3DTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!IsOpen() || texture == nullptr || texture->texture == nullptr)
        return nullptr;
    Flush();
    x = std::max(x, 0);
    y = std::max(y, 0);
    if (width <= 0 || height <= 0)
        return nullptr;
    const int32_t copyWidth = std::min(width, texture->Width() - x);
    const int32_t copyHeight = std::min(height, texture->Height() - y);
    if (copyWidth <= 0 || copyHeight <= 0)
        return nullptr;
    // A render target is read from what was drawn; other textures from their image.
    GLSurface* source = texture->surface;
    if (source == nullptr || source->isDepth)
        return nullptr;
    return ReadBlock(source, x, y, copyWidth, copyHeight, width, height);
}

uint32_t* ReadTexturePixels(D3DTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height)
{
    return ReadTextureRect(texture, x, y, width, height);
}

int32_t CopyTextureRect(D3DTexture* destination, int32_t dx, int32_t dy, D3DTexture* source, int32_t sx, int32_t sy,
                        int32_t width, int32_t height)
{
    constexpr int32_t kInvalidCall = static_cast<int32_t>(0x8876086C);
    if (!IsOpen() || destination == nullptr || source == nullptr || destination->surface == nullptr ||
        source->surface == nullptr)
        return kInvalidCall;
    Flush();
    CopySpan across{sx, dx, width};
    CopySpan down{sy, dy, height};
    if (!ClipCopySpan(&across, destination->Width(), source->Width()) ||
        !ClipCopySpan(&down, destination->Height(), source->Height()))
        return 0;
    // Clipped to both textures, every corner fits 32 bits.
    const auto corner = [](int64_t at) { return static_cast<int32_t>(at); };
    const int32_t from[4] = {corner(across.from), corner(down.from), corner(across.from + across.length),
                             corner(down.from + down.length)};
    const int32_t to[4] = {corner(across.to), corner(down.to), corner(across.to + across.length),
                           corner(down.to + down.length)};
    return GLDevice_Blit(source->surface, from, destination->surface, to, true) ? 0 : kInvalidCall;
}

bool CopyOntoTarget(D3DTexture* source, int32_t width, int32_t height)
{
    if (!IsOpen() || source == nullptr || source->surface == nullptr)
        return false;
    Flush();
    return GLDevice_CopyOntoTarget(source->surface, source->texture, width, height);
}

}  // namespace Graphics
