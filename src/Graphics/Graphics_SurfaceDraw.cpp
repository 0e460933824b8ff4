// Drawing surfaces through their texture slots (the slot forms serve both surface tables), and
// reading their pixels back. A NaN or infinite position, size, scale or angle draws nothing.
#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics/Graphics_TextureDraw.h"
#include "Graphics_API/Graphics_Device.h"
#include "Support/Support_Angle.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// The slot of a surface that has one, -1 otherwise.
int32_t SlotOf(int32_t id)
{
    // Turns an unknown id and a surface without a texture into the same -1, which the slot
    // functions refuse. The forms that take an id therefore need no test of their own.
    const SurfaceRecord* record = GR_Surface_Find(id);
    return record != nullptr && record->texture != nullptr ? record->slot : -1;
}

// Whether a slot is drawn with this geometry: a slot, and finite numbers only.
bool Drawable(int32_t slot, std::initializer_list<float> geometry)
{
    // Finiteness has to be asked for outright, because comparisons with NaN are false and a test
    // such as width <= 0 would let it pass.
    return slot >= 0 && std::all_of(geometry.begin(), geometry.end(), [](float v) { return std::isfinite(v); });
}

}  // namespace

void GR_SurfaceSlot_Draw(int32_t slot, float x, float y)
{
    if (Drawable(slot, {x, y}))
        GR_Texture_DrawSlot(slot, x, y);
}

void GR_SurfaceSlot_DrawExt(int32_t slot, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                            float alpha)
{
    // Colour and alpha are not part of the test. Angles arrive in degrees and are passed on in
    // radians, so 90 becomes about 1.571.
    if (Drawable(slot, {x, y, xscale, yscale, angle}))
        GR_Texture_DrawSlotExt(slot, 0, 0, x, y, xscale, yscale, angle * kDegreesToRadians, colour, alpha);
}

void GR_SurfaceSlot_DrawStretched(int32_t slot, int32_t surfaceWidth, int32_t surfaceHeight, float x, float y,
                                  float width, float height, uint32_t colour, float alpha)
{
    // The surface size must be positive because it is the divisor below. Negative target sizes
    // draw nothing, so this form cannot mirror a surface; the scaled forms do not refuse negative
    // scales here.
    if (!Drawable(slot, {x, y, width, height}) || width <= 0 || height <= 0 || surfaceWidth <= 0 || surfaceHeight <= 0)
        return;
    // The size becomes a scale: a surface 64 wide drawn at width 128 gets xscale 2.
    GR_Texture_DrawSlotExt(slot, 0, 0, x, y, width / static_cast<float>(surfaceWidth),
                           height / static_cast<float>(surfaceHeight), 0.0f, colour, alpha);
}

void GR_SurfaceSlot_DrawPart(int32_t slot, float left, float top, float width, float height, float x, float y,
                             float xscale, float yscale, uint32_t colour, float alpha)
{
    // Only finiteness is tested here; a part that is empty or reaches past the surface goes on to
    // the texture function as it is. This form has no rotation, hence the fixed angle of 0.
    if (Drawable(slot, {left, top, width, height, x, y, xscale, yscale}))
        GR_Texture_DrawSlotPart(slot, left, top, width, height, x, y, xscale, yscale, 0.0f, colour, alpha);
}

void GR_SurfaceSlot_DrawGeneral(int32_t slot, float left, float top, float width, float height, float x, float y,
                                float xscale, float yscale, float angle, uint32_t colour1, uint32_t colour2,
                                uint32_t colour3, uint32_t colour4, float alpha)
{
    // Works like the part form, with an angle in degrees and four separate colours added. The
    // angle is tested with the rest, since it too shapes the geometry.
    if (Drawable(slot, {left, top, width, height, x, y, xscale, yscale, angle}))
        GR_Texture_DrawSlotGeneral(slot, left, top, width, height, x, y, xscale, yscale, angle * kDegreesToRadians,
                                   colour1, colour2, colour3, colour4, alpha);
}

void GR_SurfaceSlot_DrawTiled(int32_t slot, float x, float y, float xscale, float yscale, bool htiled, bool vtiled,
                              float left, float top, float width, float height, uint32_t colour, float alpha)
{
    if (slot >= 0)
        GR_Texture_DrawSlotTiled(slot, 0, 0, x, y, xscale, yscale, htiled, vtiled, left, top, width, height, colour,
                                 alpha);
}

void GR_Surface_Draw(int32_t id, float x, float y)
{
    // The surface is looked up again on each call and no slot is held between calls, so a
    // re-created surface is drawn from its new slot.
    GR_SurfaceSlot_Draw(SlotOf(id), x, y);
}

void GR_Surface_DrawExt(int32_t id, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                        float alpha)
{
    GR_SurfaceSlot_DrawExt(SlotOf(id), x, y, xscale, yscale, angle, colour, alpha);
}

void GR_Surface_DrawStretched(int32_t id, float x, float y, float width, float height, uint32_t colour, float alpha)
{
    // The record is needed for the size that the stretch is measured against. It may exist without
    // a texture, in which case SlotOf gives -1 and nothing is drawn.
    const SurfaceRecord* record = GR_Surface_Find(id);
    if (record != nullptr)
        GR_SurfaceSlot_DrawStretched(SlotOf(id), record->width, record->height, x, y, width, height, colour, alpha);
}

bool GR_Surface_CopyOntoTarget(int32_t id)
{
    // Every condition is tested before the device is asked to copy, so a false from these tests
    // has changed nothing and the caller can still draw the surface the usual way.
    const SurfaceRecord* record = GR_Surface_Find(id);
    if (record == nullptr || record->texture == nullptr || !Graphics::IsOpen())
        return false;
    // The slot drawn from must show the surface's own texture from its corner at its size.
    const TextureSlot* slot = GR_Texture_GetSlot(record->slot);
    D3DTexture* texture = GR_Surface_GetDeviceTexture(id);
    // Size counts as well as texture: a 320 x 180 surface whose slot reports 320 x 192 is refused,
    // because the copy is made with the record's size.
    if (slot == nullptr || texture == nullptr || slot->device != texture || slot->width != record->width ||
        slot->height != record->height)
        return false;
    // The device can still decline, so a false here is an ordinary answer and not an error.
    return Graphics::CopyOntoTarget(texture, record->width, record->height);
}

void GR_Surface_DrawPart(int32_t id, float left, float top, float width, float height, float x, float y, float xscale,
                         float yscale, uint32_t colour, float alpha)
{
    // The part is given in the surface's own pixels and the id is resolved to a slot first; an id
    // without one ends in the slot form's test.
    GR_SurfaceSlot_DrawPart(SlotOf(id), left, top, width, height, x, y, xscale, yscale, colour, alpha);
}

void GR_Surface_DrawTiled(int32_t id, float x, float y, float xscale, float yscale, bool htiled, bool vtiled,
                          float left, float top, float width, float height, uint32_t colour, float alpha)
{
    // Tiling shares the slot form with the other surface table, so only the id lookup happens
    // here.
    GR_SurfaceSlot_DrawTiled(SlotOf(id), x, y, xscale, yscale, htiled, vtiled, left, top, width, height, colour, alpha);
}

uint32_t* GR_Surface_GrabRect(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Asked first, so no read is attempted without an open device. For an unknown id the texture
    // passed on is null, and the caller gets nullptr. A block that is returned belongs to the
    // caller.
    if (!Graphics::IsOpen())
        return nullptr;
    return Graphics::ReadTextureRect(GR_Surface_GetDeviceTexture(id), x, y, width, height);
}
