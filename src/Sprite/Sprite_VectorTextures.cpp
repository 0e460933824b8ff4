// Textures of vector sprites: one per gradient fill and one per bitmap item, made when the sprite
// is read and freed with it. Bitmap items of encoded formats are decoded here.
#include <zlib.h>

#include <cstring>
#include <vector>
#include <utility>

#include "Graphics/Graphics_Texture.h"
#include "Graphics_API/Image_Decode.h"
#include "Sprite/Sprite_Vector.h"

namespace {

// Bitmaps no larger than a texture side can be (items state their size in 32-bit words).
constexpr int32_t kLargestSide = 8192;

// A format-0 image is the shared tables followed by the image's own markers. Joined as one
// datastream: the tables lose their end-of-image marker and the image its start-of-image marker
// (some images carry a spurious end/start pair in front as well).
std::vector<uint8_t> JoinJpegTables(const uint8_t* tables, size_t tablesLength, const uint8_t* image,
                                    size_t imageLength)
{
    auto startsWith = [](const uint8_t* p, size_t n, uint8_t a, uint8_t b) { return n >= 2 && p[0] == a && p[1] == b; };
    if (tables != nullptr && tablesLength >= 2 && tables[tablesLength - 2] == 0xFF && tables[tablesLength - 1] == 0xD9)
        tablesLength -= 2;
    if (startsWith(image, imageLength, 0xFF, 0xD9) && startsWith(image + 2, imageLength - 2, 0xFF, 0xD8)) {
        image += 4;
        imageLength -= 4;
    }
    const bool tablesOpen = startsWith(tables, tablesLength, 0xFF, 0xD8);
    if (tablesOpen && startsWith(image, imageLength, 0xFF, 0xD8)) {
        image += 2;
        imageLength -= 2;
    }
    std::vector<uint8_t> joined;
    if (tables != nullptr)
        joined.assign(tables, tables + tablesLength);
    if (image != nullptr)
        joined.insert(joined.end(), image, image + imageLength);
    return joined;
}

// Format 2: block B inflates to one alpha byte per pixel, which replaces the decoded alpha.
bool ApplyAlphaBlock(const VectorBitmap& bitmap, std::vector<uint32_t>* pixels)
{
    std::vector<uint8_t> alpha(pixels->size());
    uLongf length = static_cast<uLongf>(alpha.size());
    if (bitmap.blocks[1] == nullptr ||
        uncompress(alpha.data(), &length, bitmap.blocks[1], static_cast<uLong>(bitmap.lengths[1])) != Z_OK ||
        length != alpha.size())
        return false;
    for (size_t i = 0; i < pixels->size(); ++i)
        (*pixels)[i] = ((*pixels)[i] & 0x00FFFFFFu) | static_cast<uint32_t>(alpha[i]) << 24;
    return true;
}

bool DecodeEncoded(const CVectorSprite& sprite, const VectorBitmap& bitmap, std::vector<uint32_t>* pixels,
                   int32_t* width, int32_t* height)
{
    const ImageSizeCheck withinSide = [](int32_t w, int32_t h) { return w <= kLargestSide && h <= kLargestSide; };
    DecodedImage image;
    if (bitmap.format == 0) {
        const std::vector<uint8_t> joined =
            JoinJpegTables(sprite.jpegTables, sprite.jpegTablesLength, bitmap.blocks[0], bitmap.lengths[0]);
        image = Image_DecodeAs(ImageFormat::Jpeg, joined.data(), joined.size(), withinSide);
    } else {
        static const ImageFormat kFormats[] = {ImageFormat::Jpeg, ImageFormat::Jpeg, ImageFormat::Jpeg,
                                               ImageFormat::Png, ImageFormat::Gif};
        image = Image_DecodeAs(kFormats[bitmap.format], bitmap.blocks[0], bitmap.lengths[0], withinSide);
    }
    if (image.pixels == nullptr)
        return false;
    const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    pixels->assign(image.pixels.get(), image.pixels.get() + count);
    *width = image.width;
    *height = image.height;
    return bitmap.format != 2 || ApplyAlphaBlock(bitmap, pixels);
}

int32_t PowerOfTwo(int32_t side)
{
    int32_t result = 1;
    while (result < side)
        result *= 2;
    return result;
}

// Textures are made in power-of-two sizes; a bitmap of another size is stretched to fill one
// (nearest pixel), so that repeating and clamping act on the bitmap's own edges, not on padding.
std::vector<uint32_t> StretchToPowerOfTwo(const std::vector<uint32_t>& pixels, int32_t width, int32_t height,
                                          int32_t* outWidth, int32_t* outHeight)
{
    *outWidth = PowerOfTwo(width);
    *outHeight = PowerOfTwo(height);
    if (*outWidth == width && *outHeight == height)
        return pixels;
    std::vector<uint32_t> stretched(static_cast<size_t>(*outWidth) * static_cast<size_t>(*outHeight));
    for (int32_t y = 0; y < *outHeight; ++y) {
        const auto sy = static_cast<size_t>(static_cast<int64_t>(y) * height / *outHeight);
        for (int32_t x = 0; x < *outWidth; ++x) {
            const auto sx = static_cast<size_t>(static_cast<int64_t>(x) * width / *outWidth);
            stretched[static_cast<size_t>(y) * static_cast<size_t>(*outWidth) + static_cast<size_t>(x)] =
                pixels[sy * static_cast<size_t>(width) + sx];
        }
    }
    return stretched;
}

int32_t Upload(CVectorSprite* sprite, const std::vector<uint32_t>& texels, int32_t width, int32_t height)
{
    const int32_t slot = GR_Texture_CreateFromPixels(width, height, texels.data(), texels.size() * 4);
    if (slot >= 0)
        sprite->textures.Add(slot);
    return slot;
}

}  // namespace

CVectorTextureSlots::CVectorTextureSlots(CVectorTextureSlots&& other) noexcept : m_slots(std::move(other.m_slots))
{
    other.m_slots.clear();
}

CVectorTextureSlots& CVectorTextureSlots::operator=(CVectorTextureSlots&& other) noexcept
{
    if (this != &other) {
        FreeAll();
        m_slots.swap(other.m_slots);
    }
    return *this;
}

CVectorTextureSlots::~CVectorTextureSlots()
{
    FreeAll();
}

void CVectorTextureSlots::Add(int32_t slot)
{
    m_slots.push_back(slot);
}

void CVectorTextureSlots::FreeAll()
{
    for (int32_t slot : m_slots)
        GR_Texture_Free(slot);
    m_slots.clear();
}

bool VectorBitmap_Decode(const CVectorSprite& sprite, const VectorBitmap& bitmap, std::vector<uint32_t>* pixels,
                         int32_t* width, int32_t* height)
{
    if (bitmap.format <= 4)
        return DecodeEncoded(sprite, bitmap, pixels, width, height);
    if (bitmap.width == 0 || bitmap.height == 0 || bitmap.width > kLargestSide || bitmap.height > kLargestSide ||
        !VectorBitmap_DecodePixels(bitmap, pixels))
        return false;
    *width = static_cast<int32_t>(bitmap.width);
    *height = static_cast<int32_t>(bitmap.height);
    return true;
}

void VectorSprite_CreateTextures(CVectorSprite* sprite)
{
    for (VectorItem& item : sprite->items) {
        if (item.kind == kItemBitmap) {
            VectorBitmap& bitmap = item.bitmap;
            std::vector<uint32_t> pixels;
            int32_t width = 0, height = 0;
            if (VectorBitmap_Decode(*sprite, bitmap, &pixels, &width, &height)) {
                int32_t textureWidth = 0, textureHeight = 0;
                const std::vector<uint32_t> texels =
                    StretchToPowerOfTwo(pixels, width, height, &textureWidth, &textureHeight);
                bitmap.texture = Upload(sprite, texels, textureWidth, textureHeight);
                bitmap.decodedWidth = width;
                bitmap.decodedHeight = height;
            }
            continue;
        }
        for (VectorSubShape& shape : item.subShapes) {
            for (VectorFillStyle& fill : shape.fills) {
                if (fill.type != kFillGradient)
                    continue;
                int32_t width = 0, height = 0;
                const std::vector<uint32_t> texels = VectorGradient_Texels(fill, &width, &height);
                fill.texture = Upload(sprite, texels, width, height);
            }
        }
    }
}
