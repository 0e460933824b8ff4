// Script texture values of primitives: slot ids and page entries.
#include "Graphics/Graphics_TextureMapping.h"

#include "Graphics_API/Graphics_Device.h"

bool GR_TextureMapping::Set(int64_t texture)
{
    *this = GR_TextureMapping{};
    if (texture == -1)
        return true;
    // A slot id or a page-entry handle: a number is never read as an address.
    TextureRef ref;
    if (!GR_Texture_Resolve(texture, &ref))
        return false;
    if (ref.entry == nullptr) {
        slot = ref.slot;
        return true;
    }
    const TexturePageEntry fields = GR_Texture_ReadEntry(ref.entry);
    slot = fields.texture;
    D3DTexture* device = GR_Texture_GetDeviceTexture(fields.texture);
    if (device == nullptr)
        return true;
    onEntry = true;
    entry = fields;
    allocatedWidth = static_cast<float>(device->Width());
    allocatedHeight = static_cast<float>(device->Height());
    return true;
}

void GR_TextureMapping::Map(float* u, float* v) const
{
    if (!onEntry)
        return;
    *u = (static_cast<float>(entry.placement[6]) * *u + static_cast<float>(entry.placement[0])) / allocatedWidth;
    *v = (static_cast<float>(entry.placement[7]) * *v + static_cast<float>(entry.placement[1])) / allocatedHeight;
}

D3DTexture* GR_TextureMapping::Device() const
{
    return slot >= 0 ? GR_Texture_GetDeviceTexture(slot) : nullptr;
}
