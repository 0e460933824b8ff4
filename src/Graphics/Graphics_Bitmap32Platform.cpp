// CBitmap32: conversions to and from the platform bitmap.
#include "Graphics/Graphics_Bitmap32.h"

#include "Base/Base_Bitmap.h"
#include "Support/Support_ColourWords.h"

#include <cstring>

namespace {

// Answers the platform bitmap's pixels and row stride, making its image when it has none;
// nullptr when it cannot have one.
uint8_t* PlatformPixels(TBitmap* bitmap, int* stride)
{
    uint8_t* row = nullptr;
    uint8_t* pixels = bitmap->GetScanline(0, &row, stride);
    // The row pointer starts as nullptr and serves as the success signal, so callers need to test
    // only the returned pointer. They reach row y by adding y * stride to it.
    return row != nullptr ? pixels : nullptr;
}

// A new platform bitmap of the type and size, with its image made.
TBitmap* NewPlatformBitmap(int type, int32_t w, int32_t h, uint8_t** pixels, int* stride)
{
    TBitmap* bitmap = TBitmap_Create();
    // Type and size are set before the pixels are requested, because that request is what makes
    // the image.
    bitmap->SetPixelType(type);
    bitmap->SetWidth(w);
    bitmap->SetHeight(h);
    *pixels = PlatformPixels(bitmap, stride);
    return bitmap;
}

// The creators' last step: `transparent` keys out the corner colour, `smooth` then softens the edges.
CBitmap32* KeyOut(CBitmap32* bitmap, bool transparent, bool smooth)
{
    // Smoothing depends on keying: with `transparent` false, `smooth` has no effect. The order
    // matters too, as SmoothEdges looks for the alpha-0 pixels that keying leaves.
    if (transparent) {
        bitmap->KeyOutCornerColour();
        if (smooth)
            bitmap->SmoothEdges();
    }
    return bitmap;
}

}  // namespace

CBitmap32* CBitmap32::CreateFromTBitmapKeyed(TBitmap* source, bool transparent, bool smooth)
{
    auto* bitmap = new CBitmap32();
    if (source == nullptr)
        return bitmap;
    const int type = source->GetPixelType();
    // Only these two layouts can be read by the loop below, which takes three colour bytes per
    // pixel; other types give an invalid bitmap.
    if (type != kBitmapType24 && type != kBitmapType32)
        return bitmap;
    int stride = 0;
    const uint8_t* pixels = PlatformPixels(source, &stride);
    if (pixels == nullptr || !bitmap->Allocate(source->GetWidth(), source->GetHeight(), false))
        return bitmap;
    // Bytes per source pixel. In a 32-bit source the fourth byte is stepped over, which is how its
    // alpha gets lost.
    const size_t step = type == kBitmapType24 ? 3 : 4;
    for (int32_t y = 0; y < bitmap->m_height; ++y) {
        // Source rows are found through the platform stride, which may include padding, while the
        // bitmap's own rows are packed at m_width words.
        const uint8_t* from = pixels + static_cast<size_t>(y) * static_cast<size_t>(stride);
        uint32_t* to = bitmap->m_pixels + static_cast<size_t>(y) * bitmap->m_width;
        // Source bytes run blue, green, red: 0x10, 0x20, 0x30 become the word 0xFF302010.
        for (int32_t x = 0; x < bitmap->m_width; ++x, from += step)
            to[x] = 0xFF000000u | (uint32_t{from[2]} << 16) | (uint32_t{from[1]} << 8) | from[0];
    }
    return KeyOut(bitmap, transparent, smooth);
}

CBitmap32* CBitmap32::CreateFromTBitmapAlpha(TBitmap* source, bool transparent, bool smooth)
{
    auto* bitmap = new CBitmap32();
    if (source == nullptr || source->GetPixelType() != kBitmapType32)
        return bitmap;
    int stride = 0;
    const uint8_t* pixels = PlatformPixels(source, &stride);
    if (pixels == nullptr || !bitmap->Allocate(source->GetWidth(), source->GetHeight(), false))
        return bitmap;
    // Copied row by row because the stride may differ from m_width * 4. The words arrive
    // unchanged, so pixels that already had alpha 0 also count as transparent in the smoothing
    // step.
    for (int32_t y = 0; y < bitmap->m_height; ++y)
        std::memcpy(bitmap->m_pixels + static_cast<size_t>(y) * bitmap->m_width,
                    pixels + static_cast<size_t>(y) * static_cast<size_t>(stride),
                    static_cast<size_t>(bitmap->m_width) * 4);
    return KeyOut(bitmap, transparent, smooth);
}

CBitmap32* CBitmap32::CreateFromTBitmap(TBitmap* source, bool transparent, bool smooth)
{
    // A null source takes this branch as well, and CreateFromTBitmapKeyed answers it with an
    // invalid bitmap.
    if (source == nullptr || source->GetPixelType() == kBitmapType24 || source->GetPixelType() == kBitmapType32)
        return CreateFromTBitmapKeyed(source, transparent, smooth);
    TBitmap copy;
    copy.Assign(source);
    return CreateFromTBitmapKeyed(&copy, transparent, smooth);
}

CBitmap32* CBitmap32::CreateFromTBitmapChoose(TBitmap* source, bool transparent, bool smooth, bool keepAlpha)
{
    // With keepAlpha set, a 24-bit source gives an invalid bitmap, since CreateFromTBitmapAlpha
    // accepts 32-bit sources only.
    return keepAlpha ? CreateFromTBitmapAlpha(source, transparent, smooth)
                     : CreateFromTBitmap(source, transparent, smooth);
}

TBitmap* CBitmap32::ToTBitmapRGB() const
{
    if (!m_valid)
        return nullptr;
    uint8_t* pixels = nullptr;
    int stride = 0;
    TBitmap* bitmap = NewPlatformBitmap(kBitmapType24, m_width, m_height, &pixels, &stride);
    // If the platform image could not be made, the loop is skipped and the platform bitmap is
    // still returned, without any pixels written. nullptr is answered only for an invalid bitmap.
    for (int32_t y = 0; y < m_height && pixels != nullptr; ++y) {
        const uint32_t* from = m_pixels + static_cast<size_t>(y) * m_width;
        uint8_t* to = pixels + static_cast<size_t>(y) * static_cast<size_t>(stride);
        for (int32_t x = 0; x < m_width; ++x, to += 3) {
            // Writes the low three bytes, blue first, and drops alpha: 0xFF302010 becomes 0x10,
            // 0x20, 0x30, the reverse of what CreateFromTBitmapKeyed reads.
            to[0] = static_cast<uint8_t>(from[x]);
            to[1] = static_cast<uint8_t>(from[x] >> 8);
            to[2] = static_cast<uint8_t>(from[x] >> 16);
        }
    }
    return bitmap;
}

TBitmap* CBitmap32::ToTBitmap() const
{
    if (!m_valid)
        return nullptr;
    uint8_t* pixels = nullptr;
    int stride = 0;
    TBitmap* bitmap = NewPlatformBitmap(kBitmapType32, m_width, m_height, &pixels, &stride);
    for (int32_t y = 0; y < m_height && pixels != nullptr; ++y) {
        uint8_t* to = pixels + static_cast<size_t>(y) * static_cast<size_t>(stride);
        std::memcpy(to, m_pixels + static_cast<size_t>(y) * m_width, static_cast<size_t>(m_width) * 4);
        // The exchange runs on the copied row, so this bitmap's own pixels stay as they are, and
        // on one row at a time because of the stride. The word 0xFF302010 ends as the bytes 0x30,
        // 0x20, 0x10, 0xFF. CreateFromTBitmapAlpha makes no such exchange, so passing the result
        // to it swaps red and blue.
        SwapRedBlue(to, m_width, 1);
    }
    return bitmap;
}
