// Textured quads: a whole texture slot or the image a texture-page entry locates, drawn at a
// position with scale, rotation, colours and alpha into the vertex batch. Each drawer answers
// true when it queued its vertices (or had nothing to draw) and false when the slot is bad or
// free, or the entry is null or names a bad slot. Angles are in radians, anticlockwise on screen;
// colours are BGR words 0x00BBGGRR with the alpha apart. Drawers do not cull or set states.
#pragma once

#include "Graphics/Graphics_Interface.h"

#include <cstdint>

// Corner ids: while on, quads mark their corners in the low bits of the vertex colours.
void GR_SetCornerIds(bool on);
bool GR_GetCornerIds();

bool GR_Texture_DrawSlot(int32_t slot, float x, float y);
// Patches a target size of 0 to 1 in the entry itself.
bool GR_Texture_DrawEntry(TexturePageEntry* entry, float x, float y);
bool GR_Texture_DrawEntryPos(const TexturePageEntry* entry, float x1, float y1, float x2, float y2, float x3, float y3,
                             float x4, float y4, uint32_t colour, float alpha);
bool GR_Texture_DrawSlotStretched(int32_t slot, float x, float y, float w, float h, uint32_t colour, float alpha);
// A slot of no size is patched to 8 x 8 first.
bool GR_Texture_DrawSlotExt(int32_t slot, float xorigin, float yorigin, float x, float y, float xscale, float yscale,
                            float angle, uint32_t colour, float alpha);
bool GR_Texture_DrawEntryExt(TexturePageEntry* entry, float xorigin, float yorigin, float x, float y, float xscale,
                             float yscale, float angle, uint32_t colour, float alpha);
// Source rectangle in slot pixels.
bool GR_Texture_DrawSlotPart(int32_t slot, float left, float top, float w, float h, float x, float y, float xscale,
                             float yscale, float angle, uint32_t colour, float alpha);
// Source rectangle in frame pixels, clipped to the trimmed image.
bool GR_Texture_DrawEntryPart(const TexturePageEntry* entry, float left, float top, float w, float h, float x, float y,
                              float xscale, float yscale, float angle, uint32_t colour, float alpha);
// Colours top-left, top-right, bottom-right, bottom-left.
bool GR_Texture_DrawSlotGeneral(int32_t slot, float left, float top, float w, float h, float x, float y, float xscale,
                                float yscale, float angle, uint32_t colour1, uint32_t colour2, uint32_t colour3,
                                uint32_t colour4, float alpha);
bool GR_Texture_DrawEntryGeneral(const TexturePageEntry* entry, float left, float top, float w, float h, float x,
                                 float y, float xscale, float yscale, float angle, uint32_t colour1, uint32_t colour2,
                                 uint32_t colour3, uint32_t colour4, float alpha);
// Six vertices TL, TR, BR, BR, BL, TL; the coordinates are x, y pairs in that corner order, the
// colours ARGB words.
void GR_Texture_DrawEntryGeneralCore(D3DTexture* texture, const float corners[8], float ul, float vt, float ur,
                                     float vb, const uint32_t colours[4]);
// Tiles over the area (left, top, width, height); false when a tile is narrower or lower than a
// pixel or the tiles would be too many.
bool GR_Texture_DrawSlotTiled(int32_t slot, float xorigin, float yorigin, float x, float y, float xscale, float yscale,
                              bool htiled, bool vtiled, float left, float top, float width, float height,
                              uint32_t colour, float alpha);
// Tiles over the current view area (the area arguments are not used); false for a scale below
// 0.0001, a frame of no size or too many tiles.
bool GR_Texture_DrawEntryTiled(TexturePageEntry* entry, float xorigin, float yorigin, float x, float y, float xscale,
                               float yscale, bool htiled, bool vtiled, float left, float top, float width, float height,
                               uint32_t colour, float alpha);

// The most tiles one tiled call draws.
constexpr int64_t kMostTiles = 1 << 16;
