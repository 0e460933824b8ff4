#include "Sprite/Sprite_Class.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Services/Graphics.h"
#include "Sprite/Sprite_Mask.h"
#include "Sprite/Sprite_Vector.h"

namespace {

// Frame index modulo a count, a negative remainder made positive.
int32_t Wrap(int32_t frame, int32_t count)
{
    const int32_t r = frame % count;
    return r < 0 ? r + count : r;
}

}  // namespace

CSprite::CSprite() = default;

CSprite::~CSprite()
{
    Clear();
}

void CSprite::Clear()
{
    FreeMasks();
    pageEntries.clear();
    vectorData.reset();
    skeleton = nullptr;  // skeleton data is not made by this loader yet, so there is none to free
    bboxMode = kBboxAutomatic;
    bboxLeft = bboxTop = bboxRight = bboxBottom = 0;
    frameCount = 0;
    width = height = 1;
    xOrigin = yOrigin = 0;
    boundingRadius = 0;
    precise = 1;
    transparent = 1;
    smooth = 0;
    preload = 1;
    kind = kKindBitmap;
    fromDataFile = 0;
}

void CSprite::Copy(const CSprite& source)
{
    if (&source == this || source.kind != kKindBitmap)
        return;
    Clear();
    width = source.width;
    height = source.height;
    bboxLeft = source.bboxLeft;
    bboxTop = source.bboxTop;
    bboxRight = source.bboxRight;
    bboxBottom = source.bboxBottom;
    transparent = source.transparent;
    smooth = source.smooth;
    preload = source.preload;
    bboxMode = source.bboxMode;
    precise = source.precise;
    xOrigin = source.xOrigin;
    yOrigin = source.yOrigin;
    frameCount = source.frameCount;
    boundingRadius = source.boundingRadius;
    pageEntries = source.pageEntries;  // data-file entries are shared, never owned
    // Masks loaded with data-file frames cannot be made again from pixels: the copy takes them
    // rather than falling back to whole-frame collisions.
    m_masks = source.m_masks;
}

TexturePageEntry* CSprite::GetPageEntry(int32_t frame) const
{
    if (kind != kKindBitmap || frameCount <= 0 || pageEntries.empty())
        return nullptr;
    const auto at = static_cast<size_t>(Wrap(frame, frameCount));
    return at < pageEntries.size() ? pageEntries[at] : nullptr;
}

IntRect CSprite::GetFrameBounds(int32_t frame) const
{
    IntRect bounds;
    if (frame < 0 || frame >= frameCount)
        return bounds;
    if (kind == kKindVector) {
        if (vectorData != nullptr && static_cast<size_t>(frame) < vectorData->frames.size()) {
            const float* b = vectorData->frames[static_cast<size_t>(frame)].bounds;  // left, right, top, bottom
            bounds = VectorSprite_BoundsRect(b);
        }
        return bounds;
    }
    const TexturePageEntry* entry = GetPageEntry(frame);
    if (entry == nullptr)
        return bounds;
    // Entries lie in the data image at any offset: copy rather than read fields in place.
    TexturePageEntry copy;
    std::memcpy(&copy, entry, sizeof copy);
    const int32_t w = copy.placement[2], h = copy.placement[3];
    const int32_t xoffset = copy.placement[4], yoffset = copy.placement[5];
    bounds.left = xoffset;
    bounds.top = yoffset;
    bounds.right = xoffset + w;
    bounds.bottom = yoffset + h;
    return bounds;
}

const uint8_t* CSprite::FrameMask(int32_t frame) const
{
    if (m_masks.empty())
        return nullptr;
    return m_masks[static_cast<size_t>(Wrap(frame, MaskCount()))].data();
}

bool CSprite::SetMasks(std::vector<std::vector<uint8_t>>&& masks)
{
    const size_t size = width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
    for (const std::vector<uint8_t>& mask : masks) {
        if (mask.size() != size || size == 0)
            return false;
    }
    m_masks = std::move(masks);
    return true;
}

void CSprite::FreeMasks()
{
    std::vector<std::vector<uint8_t>>().swap(m_masks);
}

void CSprite::CreateMask()
{
    // Run-time frames (made from files, the screen or surfaces) are not held yet; data-file frames
    // keep their loaded masks.
}

void CSprite::SetCollisionMask(bool, int32_t mode, const IntRect& box, int32_t, uint32_t)
{
    if (kind != kKindBitmap)
        return;
    FreeMasks();
    if (mode == kBboxAutomatic || mode == kBboxFullImage) {
        bboxLeft = bboxTop = 0;
        bboxRight = width - 1;
        bboxBottom = height - 1;
    } else if (mode == kBboxManual) {
        bboxLeft = box.left;
        bboxTop = box.top;
        bboxRight = box.right;
        bboxBottom = box.bottom;
    }
    // Frames that are data-file page entries have no pixels to build masks from: the sprite keeps
    // none and its tests see the whole frame as solid.
}

void CSprite::ComputeBoundingRadius()
{
    const float corners[4][2] = {{0, 0},
                                 {static_cast<float>(width), 0},
                                 {0, static_cast<float>(height)},
                                 {static_cast<float>(width), static_cast<float>(height)}};
    float largest = 0;
    for (const auto& corner : corners) {
        const float dx = corner[0] - static_cast<float>(xOrigin);
        const float dy = corner[1] - static_cast<float>(yOrigin);
        largest = std::fmax(largest, std::ceil(std::sqrt(dx * dx + dy * dy)));
    }
    boundingRadius = largest < 2147483520.0f ? static_cast<int32_t>(largest) : INT32_MAX;
}

void CSprite::ComputeBoundingBox()
{
    ComputeBoundingRadius();
    if (bboxMode == kBboxManual)
        return;
    if (bboxMode == kBboxFullImage || !transparent) {
        bboxLeft = bboxTop = 0;
        bboxRight = width - 1;
        bboxBottom = height - 1;
        return;
    }
    if (frameCount <= 0) {
        bboxLeft = bboxTop = bboxRight = bboxBottom = 0;
        return;
    }
    if (kind == kKindVector) {
        if (vectorData != nullptr) {
            const IntRect box = VectorSprite_BoundsRect(vectorData->bounds);
            bboxLeft = box.left;
            bboxTop = box.top;
            bboxRight = box.right;
            bboxBottom = box.bottom;
        }
        return;
    }
    // The automatic box is measured on run-time frame pixels. Data-file frames have none here:
    // they keep the box the data file gives, which was measured the same way.
}

void CSprite::SetBboxMode(int32_t mode)
{
    if (mode < kBboxAutomatic || mode > kBboxManual || mode == bboxMode)
        return;
    bboxMode = mode;
    ComputeBoundingBox();
}

void CSprite::SetBbox(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (bboxMode != kBboxManual)
        return;
    bboxLeft = left;
    bboxTop = top;
    bboxRight = right;
    bboxBottom = bottom;
}

void CSprite::SetPrecise(bool on)
{
    if ((precise != 0) == on)
        return;
    precise = on ? 1 : 0;
    if (kind == kKindBitmap)
        CreateMask();
}

// Drawing belongs to the sprite drawer, which is not built yet.
void CSprite::Draw(int32_t, float, float) {}
void CSprite::DrawExt(int32_t, float, float, float, float, float, uint32_t, float) {}
