/*
 * Holds a sprite's state and derives its collision data: masks, bounding box and bounding radius.
 * Bitmap frames come either from the sprite's own bitmaps or from page entries shared with the
 * data file, and only the bitmaps can be measured or turned into masks, so several methods branch
 * on that. CreateMask and SetCollisionMask drop the old masks and pass new ones through SetMasks,
 * which checks their size. SetBboxMode and SetPrecise recompute what depends on them when the
 * value changes.
 */
#include "Sprite/Sprite_Class.h"

#include <algorithm>
#include <cmath>

#include "Graphics/Graphics_Bitmap32.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics/Graphics_Interface.h"
#include "Sprite/Skeleton/Skeleton_Sprite.h"
#include "Sprite/Sprite_Mask.h"
#include "Sprite/Sprite_Vector.h"

namespace {

// The frame bitmaps as mask sources; frames of another size than the sprite are left out.
std::vector<SpriteFramePixels> FramePixels(const std::vector<std::unique_ptr<CBitmap32>>& bitmaps, int32_t width,
                                           int32_t height)
{
    // The pixel pointers are borrowed from the bitmaps, so the list must not outlive them.
    std::vector<SpriteFramePixels> frames;
    for (const auto& bitmap : bitmaps) {
        if (bitmap->GetWidth() == width && bitmap->GetHeight() == height)
            frames.push_back(SpriteFramePixels{bitmap->GetData(), width, height});
    }
    return frames;
}

}  // namespace

CSprite::CSprite() = default;

CSprite::~CSprite()
{
    Clear();
}

// The generation is left alone too, so code that replaces the content renews it itself, as
// Sprite_Replace does.
void CSprite::Clear()
{
    FreeMasks();
    // Runs before the slot list is cleared below, while the ids to free are still known.
    FreeTextures();
    FreeLocalEntries();
    pageEntries.clear();
    frameBitmaps.clear();
    textureSlots.clear();
    vectorData.reset();
    delete skeleton;
    // Nulled because the destructor calls Clear again and would otherwise delete the skeleton
    // twice.
    skeleton = nullptr;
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
    // Copying a sprite onto itself would clear the source before it is read.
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
    if (source.UsesDataFileEntries()) {
        pageEntries = source.pageEntries;  // data-file entries are shared, never owned
        // Masks loaded with data-file frames cannot be made again from pixels: the copy takes
        // them rather than falling back to whole-frame collisions.
        m_masks = source.m_masks;
        return;
    }
    for (const auto& bitmap : source.frameBitmaps)
        frameBitmaps.emplace_back(CBitmap32::CreateCopy(bitmap.get()));
    // Order matters: each page entry refers to its frame's texture slot, so the slots are made
    // first.
    InitTexture();
    InitLocalTPE();
    CreateMask();
    // CreateMask builds nothing for a sprite that is not both precise and transparent, so masks
    // the source got another way, such as from SetCollisionMask, are copied here.
    if (!precise || !transparent)
        m_masks = source.m_masks;
}

TexturePageEntry* CSprite::GetPageEntry(int32_t frame) const
{
    if (kind != kKindBitmap || frameCount <= 0 || pageEntries.empty())
        return nullptr;
    // Frame -1 of 4 gives 3, and frame 5 gives 1. The frame count was checked above, since the
    // remainder needs a count above 0; the entry list may be shorter than the count, hence the
    // test below.
    const auto at = static_cast<size_t>(WrapFrame(frame, frameCount));
    return at < pageEntries.size() ? pageEntries[at] : nullptr;
}

// The frame is not wrapped here: -1 gives an empty rectangle, while GetPageEntry would give the
// last frame. Own bitmaps are measured by their pixels, vector frames use their stored bounds, and
// other frames use their page entry.
IntRect CSprite::GetFrameBounds(int32_t frame) const
{
    IntRect bounds;
    if (frame < 0 || frame >= frameCount)
        return bounds;
    if (kind == kKindBitmap && static_cast<size_t>(frame) < frameBitmaps.size())
        return frameBitmaps[static_cast<size_t>(frame)]->GetOpaqueBounds();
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
    const TexturePageEntry copy = GR_Texture_ReadEntry(entry);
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
    // With a single shared mask every frame wraps to mask 0. The pointer is good only until the
    // masks are replaced or freed.
    return m_masks[static_cast<size_t>(WrapFrame(frame, MaskCount()))].data();
}

bool CSprite::SetMasks(std::vector<std::vector<uint8_t>>&& masks)
{
    // A size of 0 makes any mask fail, even an empty one, while an empty list is accepted and
    // leaves the sprite without masks.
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
    // Swapping with a temporary releases the memory as well; clear() would keep the capacity.
    std::vector<std::vector<uint8_t>>().swap(m_masks);
}

void CSprite::CreateMask()
{
    // Data-file frames keep their loaded masks: there are no pixels to make them again from.
    if (kind != kKindBitmap || frameBitmaps.empty())
        return;
    // Comes before the flag test, so turning precise off also drops the masks built earlier.
    FreeMasks();
    if (!precise || !transparent)
        return;
    const IntRect whole{0, 0, width - 1, height - 1};
    std::vector<SpriteMask> masks =
        SpriteMask_BuildSet(FramePixels(frameBitmaps, width, height), true, kMaskPrecise, 0, whole);
    SetMasks(std::move(masks));
}

// Unlike CreateMask, this builds masks whatever the precise and transparent flags say. A mode
// other than the three leaves the box as it stands, and the masks are then built with that box.
void CSprite::SetCollisionMask(bool separate, int32_t mode, const IntRect& box, int32_t maskKind, uint32_t tolerance)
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
    if (frameBitmaps.empty())
        return;
    const IntRect maskBox{bboxLeft, bboxTop, bboxRight, bboxBottom};
    SetMasks(SpriteMask_BuildSet(FramePixels(frameBitmaps, width, height), separate, maskKind, tolerance, maskBox));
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
        // Rounded up so that the circle still reaches the corner: a 32 x 32 frame with origin (16,
        // 16) has corners 22.63 away and gets 23.
        largest = std::fmax(largest, std::ceil(std::sqrt(dx * dx + dy * dy)));
    }
    // 2147483520 is the largest float below 2^31; from there on the cast could leave the int32
    // range, so the result is held at INT32_MAX.
    boundingRadius = largest < 2147483520.0f ? static_cast<int32_t>(largest) : INT32_MAX;
}

void CSprite::ComputeBoundingBox()
{
    // The radius depends on size and origin alone, so it is refreshed even in manual mode, which
    // returns next.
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
    if (frameBitmaps.empty())
        return;
    // Starts inside out so that the first frame's bounds replace it. Frames spanning columns 4 to
    // 10 and 6 to 20 give left 4 and right 20.
    IntRect box{width - 1, height - 1, 0, 0};
    for (const auto& bitmap : frameBitmaps) {
        const IntRect b = bitmap->GetOpaqueBounds();
        box.left = std::min(box.left, b.left);
        box.top = std::min(box.top, b.top);
        box.right = std::max(box.right, b.right);
        box.bottom = std::max(box.bottom, b.bottom);
    }
    bboxLeft = box.left;
    bboxTop = box.top;
    bboxRight = box.right;
    bboxBottom = box.bottom;
}

void CSprite::SetBboxMode(int32_t mode)
{
    if (mode < kBboxAutomatic || mode > kBboxManual || mode == bboxMode)
        return;
    bboxMode = mode;
    // Switching to manual keeps the current box as the starting point, since the computation
    // returns before touching it.
    ComputeBoundingBox();
}

void CSprite::SetBbox(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // In the other modes the box is a computed value, so the call is ignored.
    if (bboxMode != kBboxManual)
        return;
    bboxLeft = left;
    bboxTop = top;
    bboxRight = right;
    bboxBottom = bottom;
}

void CSprite::SetPrecise(bool on)
{
    // An unchanged flag returns early, so masks made by SetCollisionMask survive a repeated call.
    // A real change rebuilds or drops the masks of run-time frames.
    if ((precise != 0) == on)
        return;
    precise = on ? 1 : 0;
    if (kind == kKindBitmap)
        CreateMask();
}
