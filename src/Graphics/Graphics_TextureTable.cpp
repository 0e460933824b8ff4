// The texture table: slots, their creators, queries and freeing.
#include "Graphics/Graphics_Texture.h"

#include "Base/Base_Bitmap.h"
#include "Graphics/Graphics_Bitmap32.h"
#include "Graphics_API/Graphics_Device.h"
#include "Support/Support_FreeSlots.h"

#include <memory>
#include <vector>

namespace {

// The index is the texture id. Each record has its own allocation, so a TextureSlot pointer stays
// good when the vector grows; records go away only in GR_Texture_FreeTable.
std::vector<std::unique_ptr<TextureSlot>> s_slots;
CLowestFreeSlots s_freeTextures;  // exactly the slots not valid

TextureSlot* ValidSlot(int32_t id)
{
    // The sign is tested before the cast, as a negative id would turn into a huge index.
    if (id < 0 || static_cast<size_t>(id) >= s_slots.size() || !s_slots[static_cast<size_t>(id)]->valid)
        return nullptr;
    return s_slots[static_cast<size_t>(id)].get();
}

float Texel(int32_t side)
{
    // A side of 0 or less gives 1 instead of a division by zero; a side of 8 gives 0.125.
    return side > 0 ? 1.0f / static_cast<float>(side) : 1.0f;
}

// Fills the lowest free slot and marks it valid.
int32_t FillSlot(D3DTexture* device, int32_t width, int32_t height, int32_t texelWidth, int32_t texelHeight)
{
    // Makes sure there is a free slot for Take to hand out, and has to run first because it may
    // lengthen s_slots.
    GR_Texture_AllocSlot();
    const size_t index = s_freeTextures.Take(s_slots.size());
    const auto id = static_cast<int32_t>(index);
    TextureSlot& slot = *s_slots[index];
    slot.device = device;
    slot.width = width;
    slot.height = height;
    slot.texelU = Texel(texelWidth);
    slot.texelV = Texel(texelHeight);
    // Valid means the slot is taken, not that it has a texture: device may be null, so users of
    // the device must test it separately.
    slot.valid = true;
    return id;
}

int32_t FromEncoded(const void* data, size_t length, int32_t width, int32_t height, bool sizeFromImage)
{
    TextureInfo info;
    D3DTexture* device = Graphics::CreateTextureFromMemory(data, length, &info, 6);
    // The slot records either the size of the image or the size the caller asked for, while the
    // texel sizes below always follow the info from the created texture.
    if (sizeFromImage) {
        width = info.width;
        height = info.height;
    }
    return FillSlot(device, width, height, info.width, info.height);
}

}  // namespace

int32_t GR_Texture_AllocSlot()
{
    const size_t lowest = s_freeTextures.Lowest(s_slots.size());
    // Lowest returning the table size means no slot is free, so a new record is added and listed
    // as free. The slot is not taken here: two calls in a row return the same id until FillSlot
    // uses it.
    if (lowest == s_slots.size()) {
        s_slots.push_back(std::make_unique<TextureSlot>());
        s_freeTextures.GiveBack(lowest);
    }
    return static_cast<int32_t>(lowest);
}

int32_t GR_Texture_CreateFromPage(const void* data, size_t size, int32_t, uint32_t)
{
    return FromEncoded(data, size, 0, 0, true);
}

int32_t GR_Texture_CreateFromImage(const void* data, size_t length)
{
    return FromEncoded(data, length, 0, 0, true);
}

int32_t GR_Texture_CreateFromPixels(int32_t width, int32_t height, const void* data, size_t size)
{
    // Data counts as raw 32-bit pixels only when its size matches exactly, such as 16384 bytes for
    // 64 x 64. Anything else goes to the image decoder, and the slot still keeps the given width
    // and height.
    if (width > 0 && height > 0 && size == static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        TextureInfo info;
        D3DTexture* device = Graphics::UploadTexture(static_cast<const uint32_t*>(data), width, height, &info);
        return FillSlot(device, width, height, info.width, info.height);
    }
    return FromEncoded(data, size, width, height, false);
}

int32_t GR_Texture_CreateFromBitmap32(const CBitmap32* bitmap)
{
    if (bitmap == nullptr || !bitmap->IsValid())
        return -1;
    int32_t bytes = 0;
    const uint32_t* pixels = bitmap->GetData(&bytes);
    return GR_Texture_CreateFromPixels(bitmap->GetWidth(), bitmap->GetHeight(), pixels, static_cast<size_t>(bytes));
}

int32_t GR_Texture_CreateFromTBitmap(TBitmap* bitmap, bool transparent, bool smooth)
{
    if (bitmap == nullptr)
        return -1;
    // The temporary bitmap is owned here and lives until its pixels have been passed on. If the
    // conversion gives null, the next call answers -1.
    std::unique_ptr<CBitmap32> image(CBitmap32::CreateFromTBitmap(bitmap, transparent, smooth));
    return GR_Texture_CreateFromBitmap32(image.get());
}

int32_t GR_Texture_CreateRenderTarget(int32_t width, int32_t height, bool renderTarget)
{
    D3DTexture* device = Graphics::CreateTexture(width, height, 1, renderTarget ? 1 : 0, 6);
    // The device may allocate a larger texture than asked for, so the texel sizes are taken from
    // its real size. Without a device texture the requested size stands in.
    const int32_t allocatedWidth = device != nullptr ? device->Width() : width;
    const int32_t allocatedHeight = device != nullptr ? device->Height() : height;
    return FillSlot(device, width, height, allocatedWidth, allocatedHeight);
}

int32_t GR_Texture_CreateFromDevice(D3DTexture* texture, int32_t width, int32_t height)
{
    // The texel sizes assume the texture is exactly width x height. The slot takes the texture
    // over: GR_Texture_Free releases it like any other.
    return FillSlot(texture, width, height, width, height);
}

int32_t GR_Texture_CreateFromAlpha8(int32_t width, int32_t height, const uint8_t* alpha)
{
    const int32_t id = GR_Texture_CreateRenderTarget(width, height, false);
    const TextureSlot* slot = ValidSlot(id);
    bool ok = slot != nullptr && slot->device != nullptr && alpha != nullptr && width > 0 && height > 0;
    if (ok) {
        std::vector<uint32_t> texels(static_cast<size_t>(width) * static_cast<size_t>(height));
        // Alpha goes into the top byte over white, so the vertex colour alone decides the tint:
        // 0x80 becomes 0x80FFFFFF.
        for (size_t i = 0; i < texels.size(); ++i)
            texels[i] = static_cast<uint32_t>(alpha[i]) << 24 | 0xFFFFFFu;
        ok = Graphics::FillTexture(slot->device, 0, width, height, texels.data());
    }
    // The slot was taken before the arguments were checked, so every failure, even a null alpha,
    // must give it back.
    if (!ok) {
        GR_Texture_Free(id);
        return -1;
    }
    return id;
}

void GR_Texture_Update(int32_t id, const uint32_t* pixels)
{
    const TextureSlot* slot = ValidSlot(id);
    // The caller must supply width * height pixels of the slot's recorded size; the length is not
    // checked.
    if (slot != nullptr && slot->device != nullptr && pixels != nullptr)
        Graphics::FillTexture(slot->device, 0, slot->width, slot->height, pixels);
}

bool GR_Texture_Exists(int32_t id)
{
    return ValidSlot(id) != nullptr;
}

TextureSlot* GR_Texture_GetSlot(int32_t id)
{
    return ValidSlot(id);
}

float GR_Texture_GetWidth(int32_t id)
{
    const TextureSlot* slot = ValidSlot(id);
    // This is the share of the allocated texture that the image covers, not a width in pixels. A
    // bad id answers 1, as if the image filled the texture.
    return slot != nullptr ? slot->texelU * static_cast<float>(slot->width) : 1.0f;
}

float GR_Texture_GetHeight(int32_t id)
{
    const TextureSlot* slot = ValidSlot(id);
    return slot != nullptr ? slot->texelV * static_cast<float>(slot->height) : 1.0f;
}

D3DTexture* GR_Texture_GetDeviceTexture(int32_t id)
{
    const TextureSlot* slot = ValidSlot(id);
    return slot != nullptr ? slot->device : nullptr;
}

void GR_Texture_SetCurrent(int32_t id)
{
    Graphics::SetTexture(Graphics::BaseTextureStage, GR_Texture_GetDeviceTexture(id));
}

// The device keeps every texture resident: preloading, priorities and flushing change nothing there.
void GR_Texture_Preload(int32_t) {}
void GR_Texture_SetPriority(int32_t, int32_t) {}
void GR_Texture_Flush() {}

void GR_Texture_Free(int32_t id)
{
    // A bad or already freed id stops here, so no id is given back twice.
    TextureSlot* slot = ValidSlot(id);
    if (slot == nullptr)
        return;
    Graphics::FreeTexture(slot->device);  // the open batch drawing it goes out first
    *slot = TextureSlot{};
    // The record was reset to not valid just before, which keeps s_freeTextures in step with the
    // valid flags.
    s_freeTextures.GiveBack(static_cast<size_t>(id));
    // The white texture's id no longer names it once its slot is free (the id may be reused).
    if (id == g_GraphicsDevice.whiteTexture)
        g_GraphicsDevice.whiteTexture = -1;
}

int32_t GR_Texture_Count()
{
    // Freed slots are counted too, so this is the upper bound of the ids and not the number of
    // live textures.
    return static_cast<int32_t>(s_slots.size());
}

void GR_Texture_FreeTable()
{
    // Swapping with an empty vector also releases its storage. The device textures are not freed
    // here, so GR_Texture_FreeAll has to release them before calling this.
    std::vector<std::unique_ptr<TextureSlot>>().swap(s_slots);
    s_freeTextures.Clear();
    // The white texture's slot went with the records.
    g_GraphicsDevice.whiteTexture = -1;
}

void GR_Texture_FreeAll()
{
    for (const auto& slot : s_slots) {
        if (slot->valid)
            Graphics::FreeTexture(slot->device);
    }
    GR_Texture_FreeTable();
    // The page entries are forgotten along with the slots they refer to, so their handles stop
    // resolving.
    GR_Texture_ForgetEntries();
}

void GR_Texture_Shutdown()
{
    GR_Texture_FreeAll();
}

namespace Graphics {
int32_t CreateTextureFromMemory(const void* data, size_t size, int32_t, bool)
{
    // Empty input is turned away before a slot is taken, because GR_Texture_CreateFromImage fills
    // a slot whatever the decoder returns.
    if (data == nullptr || size == 0)
        return -1;
    return GR_Texture_CreateFromImage(data, size);
}
}  // namespace Graphics
