// Skeleton sprites from a data file's payload and from files beside a ".json" path.
#include <memory>
#include <string>

#include "Graphics/Graphics_Texture.h"
#include "Runner/Runner_ImageReader.h"
#include "Sprite/Skeleton/Skeleton_Instance.h"
#include "Sprite/Skeleton/Skeleton_Scramble.h"
#include "Sprite/Skeleton/Skeleton_Sprite.h"
#include "Sprite/Sprite_Class.h"

namespace {

// The skeleton payload: a skipped word, then the lengths of the JSON text, the atlas text and
// the page PNG, the page's width and height, and the three blocks in that order.
constexpr uint64_t kSkeletonLengthsAt = 72;
constexpr uint64_t kSkeletonTextsAt = 92;

// A scrambled text of the payload, unscrambled into a copy.
std::string SkeletonText(const uint8_t* bytes, uint32_t length)
{
    std::string text(reinterpret_cast<const char*>(bytes), length);
    Skeleton_Scramble(reinterpret_cast<uint8_t*>(text.data()), text.size());
    return text;
}

}  // namespace

bool CSprite::LoadSkeletonPayload(CImageReader& reader, uint64_t entry, uint64_t first, uint64_t end)
{
    if (!reader.CheckWithin(entry, kSkeletonTextsAt, first, end, "skeleton sprite payload"))
        return false;
    uint32_t field[5];
    for (uint64_t i = 0; i < 5; ++i)
        field[i] = reader.U32At(static_cast<size_t>(entry + kSkeletonLengthsAt + 4 * i));
    const uint64_t texts = entry + kSkeletonTextsAt;
    const uint64_t total = uint64_t{field[0]} + field[1] + field[2];
    if (!reader.CheckWithin(texts, total, first, end, "skeleton sprite texts and page"))
        return false;
    const int32_t pageWidth = static_cast<int32_t>(field[3]), pageHeight = static_cast<int32_t>(field[4]);
    if (pageWidth < 0 || pageHeight < 0 || pageWidth > kLargestFrame * 4 || pageHeight > kLargestFrame * 4)
        return reader.Fail("skeleton sprite page size %d x %d", pageWidth, pageHeight);
    const uint8_t* base = reader.Base() + texts;
    const std::string json = SkeletonText(base, field[0]);
    const std::string atlas = SkeletonText(base + field[0], field[1]);
    const SkeletonPageImage page{base + field[0] + field[1], field[2], pageWidth, pageHeight};
    kind = kKindSkeleton;
    frameCount = kSkeletonFrames;
    skeleton = new CSkeletonSprite();
    // Texts that do not read leave a skeleton sprite that draws nothing; the reason is on the console.
    skeleton->Load(json.data(), json.size(), atlas.data(), atlas.size(), &page, "");
    return true;
}

bool CSprite::LoadSkeletonFile(const char* path)
{
    auto loaded = std::make_unique<CSkeletonSprite>();
    if (!loaded->LoadFromFile(path))
        return false;
    Clear();
    kind = kKindSkeleton;
    frameCount = kSkeletonFrames;
    width = static_cast<int32_t>(loaded->data.width);
    height = static_cast<int32_t>(loaded->data.height);
    skeleton = loaded.release();
    return true;
}

bool CSprite::GetSkeletonRegion(int32_t frame, SkeletonRegionSource* out) const
{
    if (kind != kKindBitmap || frame < 0 || frame >= frameCount)
        return false;
    const TexturePageEntry* stored = GetPageEntry(frame);
    if (stored == nullptr)
        return false;
    const TexturePageEntry entry = GR_Texture_ReadEntry(stored);
    const TextureSlot* slot = GR_Texture_GetSlot(entry.texture);
    if (slot == nullptr)
        return false;
    const float x = entry.placement[TEXTURE_PAGE_X], y = entry.placement[TEXTURE_PAGE_Y];
    const float w = entry.placement[TEXTURE_PAGE_WIDTH], h = entry.placement[TEXTURE_PAGE_HEIGHT];
    *out = SkeletonRegionSource{entry.texture,
                                slot->width,
                                slot->height,
                                width,
                                height,
                                x * slot->texelU,
                                y * slot->texelV,
                                (x + w) * slot->texelU,
                                (y + h) * slot->texelV};
    return true;
}
