// Device textures: creation with the engine's format codes, creation from "RAW " blocks and
// encoded images, filling and partial updates through the system-memory copy, binding with the
// lazy resolve of render-target content (counted when new drawing is first sampled), and freeing.
#include "Graphics_API/Graphics_Device.h"

#include "Base/Base_Console.h"
#include "Graphics_API/GL/Graphics_DeviceGL.h"
#include "Graphics_API/Image_Decode.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Pairs a device texture with a copy of its pixels in system memory. Filling writes the copy first
// and then uploads from it, while a partial update uploads a rectangle the caller has already
// changed there. Raw blocks and plain pixel arrays go through CreateTexture, which rounds their
// sides up; encoded images build their record directly and keep their exact size. Binding resolves
// a render target first when its pending flag is set. Freeing also clears the pointers kept here
// to the last bound texture and the current target.
constexpr uint32_t kRawMagic = 0x20574152;  // "RAW "
constexpr int32_t kLargestTexture = 4096;
constexpr int32_t kLargestPackedSide = 8192;

// One pointer serves all stages, so the change count compares with the last texture bound on
// whichever stage.
D3DTexture* s_lastBound = nullptr;
int32_t s_textureChanges = 0;
int32_t s_lastFrameTextureChanges = 0;  // the count of the frame before, kept at the reset
// Nothing resets this count, so the resolves of a period are the difference between two readings.
int32_t s_resolves = 0;

// The device's pixel format for an engine format code; -1 when the code cannot make a texture.
int32_t PixelFormat(int32_t code)
{
    switch (code) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:  // block-compressed formats are kept as 32-bit pixels here
    case 6:
    case 21:
        return GL_PIXEL_BGRA8;
    case 7:
        return GL_PIXEL_DEPTH32;
    case 8:
        return GL_PIXEL_DEPTH24_STENCIL8;
    case 9:
        return GL_PIXEL_R16F;
    case 10:
        return GL_PIXEL_R32F;
    case 11:
    case 26:
        return GL_PIXEL_BGRA4;
    default:
        return -1;
    }
}

// Rounds up and stops at the largest side: 300 gives 512, 5000 gives 4096. Zero and negative sides
// give 1.
int32_t PowerOfTwo(int32_t side)
{
    int32_t size = 1;
    while (size < side && size < kLargestTexture)
        size *= 2;
    return size;
}

// Bytes per pixel of the system copy's rows, from the device format the code makes.
int32_t BytesPerPixel(const D3DTexture* texture)
{
    return PixelFormat(texture->format) == GL_PIXEL_BGRA4 ? 2 : 4;
}

uint32_t ReadU32(const uint8_t* p)
{
    // Built byte by byte, so the result depends on neither alignment nor the host's byte order.
    // The casts come before the shifts to keep the top byte out of a signed int's sign bit.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void AllocateSystemCopy(D3DTexture* texture, int32_t width, int32_t height)
{
    // Four bytes a pixel are taken for every format; the rows of a 2-byte format are packed at
    // their own pitch and use the first half.
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    texture->system = static_cast<uint8_t*>(MemoryManager::AllocAligned(bytes, 16, __FILE__, __LINE__, true));
}

// Each side is stored less one in 13 bits, so 8192 is the largest that fits, and the levels less
// one in the top 6 bits. 256 by 128 with one level gives 255 | 127 << 13 = 0xFE0FF. A level count
// of 0 is stored as 1.
uint32_t PackSize(int32_t width, int32_t height, int32_t levels)
{
    return static_cast<uint32_t>(width - 1) | static_cast<uint32_t>(height - 1) << 13 |
           static_cast<uint32_t>(std::clamp(levels, 1, 64) - 1) << 26;
}

// Sends a rectangle of the system-memory copy to the device texture.
bool PushRect(D3DTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // The rectangle must already lie inside the texture, since nothing is clipped here. In a
    // texture 256 wide with 4 bytes a pixel, x 8 and y 2 start at byte 2 * 1024 + 32 = 2080. The
    // pitch stays that of the whole row, so a narrow rectangle steps over the pixels beside it.
    const int32_t bytes = BytesPerPixel(texture);
    const int32_t pitch = texture->Width() * bytes;
    const uint8_t* first = texture->system + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * bytes;
    return GLDevice_UploadTexture(texture->texture, x, y, width, height, first, pitch);
}

// The image file format the encoded image's signature tells (PNG 3, JPEG 1, other 0).
int32_t FileFormat(const uint8_t* data, size_t size)
{
    if (size >= 4 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G')
        return 3;
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8)
        return 1;
    return 0;
}

D3DTexture* FromRawBlock(const uint8_t* data, size_t size, TextureInfo* info)
{
    // The header takes 16 bytes: the magic, the width, the height and the pixel format (0 for 4
    // bytes a pixel, 1 for 2), each a 32-bit number. The pixels follow.
    if (size < 16) {
        DebugConsole.Output("RAW image block too short\n");
        return nullptr;
    }
    const uint32_t width = ReadU32(data + 4);
    const uint32_t height = ReadU32(data + 8);
    const uint32_t pixelFormat = ReadU32(data + 12);
    if (pixelFormat > 1)
        return nullptr;
    const size_t bytesPerPixel = pixelFormat == 0 ? 4 : 2;
    // The zero tests come first because the width is a divisor. Dividing the bytes present avoids
    // a product that could overflow. A 64 by 32 block of 4-byte pixels needs 8192 bytes after the
    // header: 8192 / 4 / 64 is 32 and passes, one byte fewer gives 31 and is refused.
    if (width == 0 || height == 0 || width > kLargestPackedSide || height > kLargestPackedSide ||
        (size - 16) / bytesPerPixel / width < height) {
        DebugConsole.Output("RAW image block damaged (%ux%u in %zu bytes)\n", width, height, size);
        return nullptr;
    }
    const int32_t w = static_cast<int32_t>(width);
    const int32_t h = static_cast<int32_t>(height);
    const int32_t code = pixelFormat == 0 ? 6 : 11;
    if (info != nullptr)
        *info = TextureInfo{w, h, pixelFormat == 0 ? 32 : 16, 0, code, -1, code};
    // The block belongs to the game data: convert a copy, so a second load reads the same pixels.
    const size_t count = static_cast<size_t>(width) * height;
    std::vector<uint8_t> pixels(data + 16, data + 16 + count * bytesPerPixel);
    if (pixelFormat == 0) {
        // Exchanges the first and third bytes of each pixel, since the device format keeps blue
        // first.
        for (size_t i = 0; i < count; ++i)
            std::swap(pixels[i * 4], pixels[i * 4 + 2]);
    } else {
        for (size_t i = 0; i < count; ++i) {
            const uint16_t v = static_cast<uint16_t>(pixels[i * 2] | pixels[i * 2 + 1] << 8);
            // Reverses the order of the four 4-bit channels: 0x1234 becomes 0x4321.
            const uint16_t turned =
                static_cast<uint16_t>((v & 0xF) << 12 | (v & 0xF0) << 4 | (v & 0xF00) >> 4 | (v & 0xF000) >> 12);
            pixels[i * 2] = static_cast<uint8_t>(turned & 0xFF);
            pixels[i * 2 + 1] = static_cast<uint8_t>(turned >> 8);
        }
    }
    // The sides are rounded up, so a 300 by 200 block fills the first 300 columns and 200 rows of
    // a 512 by 256 texture, while `info` keeps 300 by 200.
    D3DTexture* texture = Graphics::CreateTexture(w, h, 0, 0, code);
    if (texture != nullptr)
        Graphics::FillTexture(texture, 0, w, h, pixels.data());
    return texture;
}

}  // namespace

namespace Graphics {

D3DTexture* CurrentTargetTexture = nullptr;

D3DTexture* CreateTexture(int32_t width, int32_t height, int32_t levels, uint32_t flags, int32_t formatCode)
{
    const int32_t pixelFormat = PixelFormat(formatCode);
    const bool target = (flags & 1) != 0;
    // A target's sides are not rounded or capped later, so they are held here to what PackSize can
    // store.
    if (!IsOpen() || pixelFormat < 0 || width <= 0 || height <= 0 ||
        (target && (width > kLargestPackedSide || height > kLargestPackedSide))) {
        DebugConsole.Output("CreateTexture failed - %08x\n", 0x8876086Cu);
        return nullptr;
    }
    // Targets keep the exact size asked for; other textures get power-of-two sides, and from here
    // on the rounded values are used throughout.
    if (!target) {
        width = PowerOfTwo(width);
        height = PowerOfTwo(height);
    }
    auto* texture = new D3DTexture;
    texture->format = formatCode;
    texture->packedSize = PackSize(width, height, levels);
    AllocateSystemCopy(texture, width, height);
    texture->texture = GLDevice_CreateTexture(width, height, pixelFormat);
    bool ok = texture->texture != nullptr;
    // A target draws straight into its texture, beside a depth-stencil of its own; with the
    // sample count the last reset applied, into a multisampled surface resolved into the texture.
    const int32_t samples = g_GraphicsDevice.samples;
    if (ok && target && samples > 0) {
        // This surface is needed only to tell the multisampled one what it resolves into, so it is
        // released straight after.
        GLSurface* image = GLDevice_TargetSurface(texture->texture);
        texture->surface = GLDevice_CreateMultisampleTarget(image, pixelFormat, samples);
        GLSurface_Release(image);
        ok = texture->surface != nullptr;
    }
    if (ok && target) {
        // The depth-stencil takes the same sample count as the colour surface, because the two are
        // drawn to together.
        texture->depth = GLDevice_CreateDepthStencil(width, height, samples);
        ok = texture->depth != nullptr;
    }
    if (!ok) {
        DebugConsole.Output("CreateTexture failed - %08x\n", 0x8007000Eu);
        // Every failed step ends here, so a caller gets either a complete texture or null. The
        // record goes last because it holds the other pointers.
        GLSurface_Release(texture->surface);
        GLSurface_Release(texture->depth);
        GLDevice_FreeTexture(texture->texture);
        MEM_FREE(texture->system);
        delete texture;
        return nullptr;
    }
    // Only a multisampled target has its surface by now.
    if (texture->surface == nullptr)
        texture->surface = target ? GLDevice_TargetSurface(texture->texture) : GLDevice_TextureSurface(texture->texture);
    texture->flags = target ? kTextureDefaultPool : kTextureManagedPool;
    return texture;
}

D3DTexture* CreateTextureFromMemory(const void* data, size_t size, TextureInfo* info, int32_t formatCode)
{
    // Four bytes are the least that can hold the magic compared below.
    if (data == nullptr || size < 4 || !IsOpen())
        return nullptr;
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (ReadU32(bytes) == kRawMagic)
        return FromRawBlock(bytes, size, info);

    int32_t width = -1;
    int32_t height = -1;
    // A side no texture takes is refused from the image's header, before it is decoded.
    const int32_t largest = std::min(GLDevice_MaxTextureSize(), kLargestPackedSide);
    uint32_t* pixels = Image_Decode(data, size, &width, &height,
                                    [largest](int32_t w, int32_t h) { return w <= largest && h <= largest; });
    auto* texture = new D3DTexture;
    texture->format = formatCode;
    if (pixels != nullptr) {
        // Decoded images stay 32-bit whatever format was asked for.
        texture->packedSize = PackSize(width, height, 1);
        // The format must match the pixels, because BytesPerPixel derives the row pitch from it.
        texture->format = 6;
        // Created directly instead of through CreateTexture, so a 300 by 200 image stays 300 by
        // 200.
        texture->texture = GLDevice_CreateTexture(width, height, GL_PIXEL_BGRA8);
        if (texture->texture != nullptr) {
            AllocateSystemCopy(texture, width, height);
            std::memcpy(texture->system, pixels, static_cast<size_t>(width) * height * 4);
            PushRect(texture, 0, 0, width, height);
            texture->surface = GLDevice_TextureSurface(texture->texture);
            texture->flags = kTextureManagedPool;
        }
        if (info != nullptr)
            *info = TextureInfo{width, height, 32, 1, formatCode, 3, FileFormat(bytes, size)};
    } else {
        // Not an image the loader reads: a record without a device texture, drawn untextured.
        texture->packedSize = 0;
        // The caller still gets a record, so a null test does not show that decoding failed; the
        // zero width and height in `info` do.
        if (info != nullptr)
            *info = TextureInfo{0, 0, 0, 0, formatCode, 3, 0};
    }
    // The decoded pixels belong to this function, and the system copy has its own by now.
    MEM_FREE(pixels);
    return texture;
}

D3DTexture* UploadTexture(const uint32_t* pixels, int32_t width, int32_t height, TextureInfo* info)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    const int32_t allocatedWidth = PowerOfTwo(width);
    const int32_t allocatedHeight = PowerOfTwo(height);
    // Here `info` reports the rounded size: 300 by 200 pixels give 512 by 256. It is filled even
    // when the creation below fails.
    if (info != nullptr)
        *info = TextureInfo{allocatedWidth, allocatedHeight, 32, 0, 6, -1, 6};
    D3DTexture* texture = CreateTexture(allocatedWidth, allocatedHeight, 0, 0, 6);
    // Without pixels the texture is still made, but nothing is uploaded.
    if (texture != nullptr && pixels != nullptr)
        FillTexture(texture, 0, width, height, pixels);
    return texture;
}

bool FillTexture(D3DTexture* texture, int32_t level, int32_t width, int32_t height, const void* pixels)
{
    if (texture == nullptr || texture->system == nullptr || pixels == nullptr || level != 0 || width <= 0 ||
        height <= 0)
        return false;
    // Rows longer or more numerous than the texture are cut to it.
    const int32_t bytes = BytesPerPixel(texture);
    const int32_t pitch = texture->Width() * bytes;
    const int32_t rows = std::min(height, texture->Height());
    // Only the copied length is cut; the source still advances by its full width, or later rows
    // would start in the wrong place. A source 300 wide going into a texture 512 wide at 4 bytes a
    // pixel copies 1200 bytes a row and steps 1200 in the source, 2048 in the copy.
    const size_t rowBytes = static_cast<size_t>(std::min(width, texture->Width())) * bytes;
    const auto* source = static_cast<const uint8_t*>(pixels);
    for (int32_t row = 0; row < rows; ++row)
        std::memcpy(texture->system + static_cast<size_t>(row) * pitch,
                    source + static_cast<size_t>(row) * width * bytes, rowBytes);
    if (texture->texture == nullptr)
        return true;
    // The whole texture is sent, even when the source covered only part of it.
    return PushRect(texture, 0, 0, texture->Width(), texture->Height());
}

bool UpdateSystemMemoryCopy(D3DTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (texture == nullptr || texture->system == nullptr)
        return false;
    const int32_t left = std::max(x, 0);
    const int32_t top = std::max(y, 0);
    // The sums are made in 64 bits so that a large x and width cannot overflow. With x -4 and
    // width 10 the left edge is 0 and the right edge 6, so 6 columns are sent.
    const int64_t right = std::min<int64_t>(int64_t{x} + width, texture->Width());
    const int64_t bottom = std::min<int64_t>(int64_t{y} + height, texture->Height());
    // A rectangle wholly outside the texture counts as success, with nothing to send.
    if (texture->texture == nullptr || right <= left || bottom <= top)
        return true;
    return PushRect(texture, left, top, static_cast<int32_t>(right - left), static_cast<int32_t>(bottom - top));
}

void FreeTexture(D3DTexture* texture)
{
    if (texture == nullptr)
        return;
    ForgetBatchTexture(texture);
    // A later texture may get the same address; a pointer left here would take it for the one last
    // bound and miss the change.
    if (s_lastBound == texture)
        s_lastBound = nullptr;
    if (CurrentTargetTexture == texture)
        CurrentTargetTexture = nullptr;
    GLSurface_Release(texture->depth);
    GLSurface_Release(texture->surface);
    GLDevice_FreeTexture(texture->texture);
    MEM_FREE(texture->system);
    delete texture;
}

void SetTexture(int32_t stage, D3DTexture* texture)
{
    if (stage < 0 || stage > 7 || !IsOpen())
        return;
    // Unbinding is not counted and leaves the last texture remembered, so binding A, null and A
    // again counts one change at most.
    if (texture == nullptr) {
        GLDevice_BindTexture(stage, nullptr);
        return;
    }
    // The resolve comes before the bind, so that drawing samples the finished content.
    if (texture->flags & kTextureResolvePending)
        ResolveRenderTarget(texture);
    GLDevice_BindTexture(stage, texture->texture);
    if (texture != s_lastBound) {
        ++s_textureChanges;
        s_lastBound = texture;
    }
}

void ResolveRenderTarget(D3DTexture* texture)
{
    if (texture == nullptr || (texture->flags & kTextureResolvePending) == 0)
        return;
    // A plain target draws straight into its texture; a multisampled one is resolved into it.
    texture->flags &= ~kTextureResolvePending;
    // The pending flag is already cleared, so further binds skip the resolve until it is set
    // again.
    GLDevice_Resolve(texture->surface);
    ++s_resolves;
}

int32_t GetResolveCount()
{
    return s_resolves;
}

int32_t GetTextureChangeCount()
{
    return s_textureChanges;
}

void ResetTextureChangeCount()
{
    // The count is saved before it is cleared, as the getter for the last frame reads the saved
    // one.
    s_lastFrameTextureChanges = s_textureChanges;
    s_textureChanges = 0;
}

int32_t GetLastFrameTextureChangeCount()
{
    return s_lastFrameTextureChanges;
}

}  // namespace Graphics
