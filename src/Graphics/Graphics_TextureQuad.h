// What the quad drawers share: corner placement with rotation, the slot an entry draws from and
// the list and fan emitters.
#pragma once

#include "Graphics/Graphics_Texture.h"
#include "Graphics_API/Graphics_Device.h"

#include <cstdint>

// Corners TL, TR, BR, BL.
struct TextureQuad {
    float x[4];
    float y[4];
};

// The corners (left, top)-(right, bottom) as offsets from the pivot (qx, qy), turned by `angle`
// unless its size is below `threshold`.
TextureQuad TextureQuad_Place(float qx, float qy, float left, float top, float right, float bottom, float angle,
                              float threshold);
// ARGB of colour and alpha with the alpha rounded (not truncated) after clamping to 0..255.
uint32_t TextureQuad_RoundedARGB(uint32_t colour, float alpha);
// The four colours with the corner-id bits forced while corner ids are on.
void TextureQuad_CornerIds(uint32_t colours[4]);
// Four quad-list vertices TL, TR, BR, BL (the triangles TL, TR, BR and BR, BL, TL).
bool TextureQuad_EmitList(D3DTexture* texture, const TextureQuad& quad, float ul, float vt, float ur, float vb,
                          const uint32_t colours[4]);
// Four fan vertices TL, TR, BR, BL.
bool TextureQuad_EmitFan(D3DTexture* texture, const TextureQuad& quad, float ul, float vt, float ur, float vb,
                         const uint32_t colours[4]);

// An entry's fields and the slot they draw from.
struct TextureEntryView {
    TexturePageEntry fields{};
    TextureSlot* slot = nullptr;
    int16_t x() const { return fields.placement[TEXTURE_PAGE_X]; }
    int16_t y() const { return fields.placement[TEXTURE_PAGE_Y]; }
    int16_t w() const { return fields.placement[TEXTURE_PAGE_WIDTH]; }
    int16_t h() const { return fields.placement[TEXTURE_PAGE_HEIGHT]; }
    int16_t xoffset() const { return fields.placement[TEXTURE_PAGE_XOFFSET]; }
    int16_t yoffset() const { return fields.placement[TEXTURE_PAGE_YOFFSET]; }
    int16_t targetW() const { return fields.placement[TEXTURE_PAGE_TARGET_WIDTH]; }
    int16_t targetH() const { return fields.placement[TEXTURE_PAGE_TARGET_HEIGHT]; }
    int16_t frameW() const { return fields.placement[TEXTURE_PAGE_FRAME_WIDTH]; }
    int16_t frameH() const { return fields.placement[TEXTURE_PAGE_FRAME_HEIGHT]; }
};
// False for a null entry or one whose slot is bad or free.
bool TextureQuad_ViewEntry(const TexturePageEntry* entry, TextureEntryView* out);
// Writes 1 over a target size of 0 in the entry itself.
void TextureQuad_PatchTargetSize(TexturePageEntry* entry, TextureEntryView* view);
