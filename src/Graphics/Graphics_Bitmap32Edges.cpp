// CBitmap32: transparency keying and the treatment of the edges it leaves. Alpha tests compare
// whole words: alpha 0 is a word below 0x01000000, alpha of at least 0x20 one from 0x20000000.
#include "Graphics/Graphics_Bitmap32.h"

namespace {

// Turns a key colour into transparency and then repairs the pixels around the cut. Keying clears
// the alpha of matching pixels and runs the colour bleed itself; smoothing is a separate step that
// needs those alpha-0 pixels to find the edges. All three passes edit the pixels in place, so scan
// order matters.
constexpr uint32_t kOpaqueFrom = 0x01000000u;
constexpr uint32_t kSmoothStep = 0x20000000u;
constexpr uint32_t kColourMask = 0x00FFFFFFu;

}  // namespace

void CBitmap32::KeyOutCornerColour()
{
    if (!m_valid || m_pixels == nullptr)
        return;
    // Rows run top down, so the last row's first pixel is the bottom-left one. Alpha is masked off
    // here and in the comparison; storing the bare key then sets alpha to 0.
    const uint32_t key = m_pixels[static_cast<size_t>(m_height - 1) * m_width] & kColourMask;
    for (size_t k = 0; k < PixelCount(); ++k) {
        if ((m_pixels[k] & kColourMask) == key)
            m_pixels[k] = key;
    }
    BleedColour();
}

void CBitmap32::BleedColour()
{
    if (!m_valid || m_pixels == nullptr)
        return;
    const auto w = static_cast<size_t>(m_width);
    for (int32_t y = 0; y < m_height; ++y) {
        uint32_t* row = m_pixels + static_cast<size_t>(y) * w;
        for (int32_t x = 0; x < m_width; ++x) {
            if (row[x] >= kOpaqueFrom)
                continue;
            const uint32_t* found = nullptr;
            if (x > 0 && row[x - 1] >= kOpaqueFrom)
                found = &row[x - 1];
            else if (x + 1 < m_width && row[x + 1] >= kOpaqueFrom)
                found = &row[x + 1];
            else if (y > 0 && (row - w)[x] >= kOpaqueFrom)
                found = &(row - w)[x];
            else if (y + 1 < m_height && (row + w)[x] >= kOpaqueFrom)
                found = &(row + w)[x];
            // Masking keeps alpha at 0, so a filled pixel does not count as opaque later in the
            // same scan and colour spreads by one pixel only.
            if (found != nullptr)
                row[x] = *found & kColourMask;
        }
    }
}

void CBitmap32::SmoothEdges()
{
    if (!m_valid || m_pixels == nullptr)
        return;
    for (int32_t y = 0; y < m_height; ++y) {
        for (int32_t x = 0; x < m_width; ++x) {
            if (m_pixels[static_cast<size_t>(y) * m_width + x] >= kOpaqueFrom)
                continue;
            for (int32_t ny = y - 1; ny <= y + 1; ++ny) {
                for (int32_t nx = x - 1; nx <= x + 1; ++nx) {
                    if (ny < 0 || ny >= m_height || nx < 0 || nx >= m_width)
                        continue;
                    uint32_t& p = m_pixels[static_cast<size_t>(ny) * m_width + nx];
                    // Each transparent neighbour takes its own step, so alpha 0xFF beside two of
                    // them falls to 0xBF. The test above stops a borrow past zero: from 0xFF,
                    // seven steps end at 0x1F and an eighth is skipped.
                    if (p >= kSmoothStep)
                        p -= kSmoothStep;
                }
            }
        }
    }
}
