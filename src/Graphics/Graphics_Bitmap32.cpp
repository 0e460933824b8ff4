// CBitmap32: storage, copies and the whole-image operations.
#include "Graphics/Graphics_Bitmap32.h"

#include "Graphics_API/Image_Pixels.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <cstring>

namespace {

// Manages the pixel block of a bitmap and the operations that work on the image as a whole.
// Creators start from an invalid bitmap and become valid through Allocate, which drops the old
// block before making a new one; Resize instead builds its block aside and swaps it in. Validity,
// size and pixel pointer change together, and a valid bitmap with a zero side has no block, so
// code that touches pixels must allow for a null pointer or a pixel count of 0.
constexpr uint32_t kAlphaMask = 0xFF000000u;

}  // namespace

CBitmap32::~CBitmap32()
{
    Release();
}

void CBitmap32::Release()
{
    MEM_FREE(m_pixels);
    m_pixels = nullptr;
    m_valid = false;
    m_width = 0;
    m_height = 0;
}

bool CBitmap32::Allocate(int32_t w, int32_t h, bool clear)
{
    // Releasing first means each failure below leaves the bitmap invalid and empty, but it also
    // destroys the old pixels, so a caller must not still need them.
    Release();
    if (w < 0 || h < 0)
        return false;
    // With a zero side no block is made, yet the bitmap still becomes valid with m_pixels null.
    if (w > 0 && h > 0) {
        m_pixels = Image_AllocPixels(w, h, clear);
        if (m_pixels == nullptr)
            return false;
    }
    m_valid = true;
    m_width = w;
    m_height = h;
    return true;
}

uint32_t* CBitmap32::GetData(int32_t* byteSize) const
{
    if (byteSize != nullptr)
        *byteSize = GetByteSize();
    return m_pixels;
}

CBitmap32* CBitmap32::CreateCopy(const CBitmap32* other)
{
    auto* bitmap = new CBitmap32();
    bitmap->Assign(other);
    return bitmap;
}

CBitmap32* CBitmap32::CreateSubRect(const CBitmap32* other, int32_t x, int32_t y, int32_t w, int32_t h)
{
    auto* bitmap = new CBitmap32();
    // The sums are widened to 64 bits because x + w can exceed an int32_t: x = 2147483647 with w =
    // 1 would overflow instead of failing the bounds test.
    if (other == nullptr || !other->m_valid || x < 0 || y < 0 || w < 0 || h < 0 || int64_t{x} + w > other->m_width ||
        int64_t{y} + h > other->m_height)
        return bitmap;
    // An empty rectangle ends here as a valid bitmap without pixels; a failed allocation ends here
    // as an invalid one.
    if (!bitmap->Allocate(w, h, false) || bitmap->m_pixels == nullptr)
        return bitmap;
    for (int32_t row = 0; row < h; ++row) {
        const uint32_t* from = other->m_pixels + static_cast<size_t>(y + row) * other->m_width + x;
        std::memcpy(bitmap->m_pixels + static_cast<size_t>(row) * w, from, static_cast<size_t>(w) * 4);
    }
    return bitmap;
}

CBitmap32* CBitmap32::CreateFilled(int32_t w, int32_t h, uint32_t colour)
{
    auto* bitmap = new CBitmap32();
    if (bitmap->Allocate(std::max(w, 1), std::max(h, 1), false))
        std::fill_n(bitmap->m_pixels, bitmap->PixelCount(), ColourToARGB(colour, 1.0));
    return bitmap;
}

void CBitmap32::Assign(const CBitmap32* other)
{
    // Self-assignment has to stop here, since Allocate would free the very pixels about to be
    // copied.
    if (other == nullptr || other == this)
        return;
    if (!other->m_valid) {
        Release();
        return;
    }
    if (Allocate(other->m_width, other->m_height, false) && m_pixels != nullptr)
        std::memcpy(m_pixels, other->m_pixels, static_cast<size_t>(GetByteSize()));
}

void CBitmap32::SetAlphaAll(uint8_t alpha)
{
    if (!m_valid)
        return;
    const uint32_t alphaBits = uint32_t{alpha} << 24;
    // Only the top byte changes: 0x80123456 with alpha 0x40 becomes 0x40123456. An empty bitmap
    // has a pixel count of 0, so its null pointer is not touched.
    for (size_t k = 0; k < PixelCount(); ++k)
        m_pixels[k] = (m_pixels[k] & ~kAlphaMask) | alphaBits;
}

void CBitmap32::SetAlphaFrom(const CBitmap32* other)
{
    if (!m_valid || other == nullptr || !other->m_valid)
        return;
    const int32_t w = std::min(m_width, other->m_width);
    const int32_t h = std::min(m_height, other->m_height);
    for (int32_t y = 0; y < h; ++y) {
        uint32_t* own = m_pixels + static_cast<size_t>(y) * m_width;
        const uint32_t* mask = other->m_pixels + static_cast<size_t>(y) * other->m_width;
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t m = mask[x];
            // Integer average of the three colour bytes; the mask's own alpha plays no part. A
            // mask pixel 0x00FF8000 gives (255 + 128 + 0) / 3 = 127, which lowers an own alpha of
            // 255 to 127 but leaves one of 50 alone.
            const uint32_t grey = (((m >> 16) & 0xFF) + ((m >> 8) & 0xFF) + (m & 0xFF)) / 3;
            const uint32_t alpha = std::min(own[x] >> 24, grey);
            own[x] = (own[x] & ~kAlphaMask) | (alpha << 24);
        }
    }
}

void CBitmap32::Resize(int32_t w, int32_t h)
{
    if (!m_valid || (w == m_width && h == m_height) || !Image_SizeFits(w, h))
        return;
    auto* pixels = Image_AllocPixels(w, h, true);
    // A valid but empty bitmap has nothing to sample, so it skips the loop and grows into the
    // cleared block.
    for (int32_t y = 0; y < h && m_pixels != nullptr; ++y) {
        // Scales the row index down by integer division, in 64 bits so the product cannot
        // overflow. Going from 2 rows to 3, target rows 0, 1, 2 read source rows 0, 0, 1.
        const uint32_t* from = m_pixels + static_cast<size_t>(int64_t{y} * m_height / h) * m_width;
        uint32_t* to = pixels + static_cast<size_t>(y) * w;
        for (int32_t x = 0; x < w; ++x)
            to[x] = from[int64_t{x} * m_width / w];
    }
    // The old block can go only now that sampling is done; Release also zeroes the size, so the
    // new values are set after it.
    Release();
    m_pixels = pixels;
    m_valid = true;
    m_width = w;
    m_height = h;
}

IntRect CBitmap32::GetOpaqueBounds() const
{
    IntRect bounds;
    if (!m_valid || m_pixels == nullptr)
        return bounds;
    // Starts as an inside-out box so the first visible pixel sets all four edges. In a 10 x 8
    // image whose only visible pixel is (3, 2), left and right end at 3, top and bottom at 2: the
    // edges are inclusive.
    bounds = {m_width - 1, m_height - 1, 0, 0};
    for (int32_t y = 0; y < m_height; ++y) {
        const uint32_t* row = m_pixels + static_cast<size_t>(y) * m_width;
        for (int32_t x = 0; x < m_width; ++x) {
            if (row[x] < 0x01000000u)
                continue;
            bounds.left = std::min(bounds.left, x);
            bounds.right = std::max(bounds.right, x);
            bounds.top = std::min(bounds.top, y);
            bounds.bottom = std::max(bounds.bottom, y);
        }
    }
    return bounds;
}
