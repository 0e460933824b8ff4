// The single-quad drawers of slots and page entries.
#include "Graphics/Graphics_TextureDraw.h"

#include "Graphics/Graphics_Colour.h"
#include "Graphics/Graphics_TextureQuad.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kExtThreshold = 0.001f;
constexpr float kGeneralThreshold = 0.01f;

void FillColours(uint32_t colours[4], uint32_t argb)
{
    std::fill_n(colours, 4, argb);
}

// The entry's page rectangle in texture coordinates.
void EntryCoordinates(const TextureEntryView& e, float* ul, float* vt, float* ur, float* vb)
{
    *ul = static_cast<float>(e.x()) * e.slot->texelU;
    *vt = static_cast<float>(e.y()) * e.slot->texelV;
    *ur = static_cast<float>(e.x() + e.w()) * e.slot->texelU;
    *vb = static_cast<float>(e.y() + e.h()) * e.slot->texelV;
}

// The part of an entry's frame (left, top, w, h in frame pixels) clipped to the trimmed image:
// the moved pivot and the page coordinates; false when nothing of the image is left.
struct EntryPart {
    float x, y, w, h, ul, vt, ur, vb;
};
bool ClipEntryPart(const TextureEntryView& e, float left, float top, float w, float h, float x, float y, float xscale,
                   float yscale, float angle, EntryPart* out)
{
    // The sine and cosine are needed before the quad is placed, because cutting off an empty
    // margin has to move the pivot along the turned axes of the frame.
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    float sourceX = left - e.xoffset();
    // The part starts in the empty margin left of the image, so that margin is cut off. With
    // xoffset 10, left 4 and w 20, d is 6, w becomes 14 and sourceX 0; at scale 1 and angle 0 the
    // pivot moves 6 pixels right. When left lies past the offset, nothing is cut and sourceX keeps
    // the distance into the image.
    if (e.xoffset() > left) {
        const float d = e.xoffset() - left;
        w -= d;
        sourceX = 0;
        x += std::trunc(d * c * xscale);
        y -= std::trunc(d * s * yscale);
    }
    float sourceY = top - e.yoffset();
    // The same cut for the top margin. Down the frame is (sin, cos) on screen, the direction in
    // which TextureQuad_Place turns a vertical offset.
    if (e.yoffset() > top) {
        const float d = e.yoffset() - top;
        h -= d;
        sourceY = 0;
        x += std::trunc(d * s * xscale);
        y += std::trunc(d * c * yscale);
    }
    w = std::min(w, static_cast<float>(e.targetW()));
    h = std::min(h, static_cast<float>(e.targetH()));
    // Written as a negation so that a NaN width or height fails as well as a zero or negative one.
    // Passing this test also means that the divisions below never have a zero divisor.
    if (!(w > 0 && h > 0) || e.targetW() <= 0 || e.targetH() <= 0)
        return false;
    // Page pixels per target pixel, since an image may be stored at another size than it is drawn.
    // An image 32 wide on the page with a target width of 64 gives 0.5.
    const float rx = static_cast<float>(e.w()) / e.targetW();
    const float ry = static_cast<float>(e.h()) / e.targetH();
    out->x = x;
    out->y = y;
    out->w = w;
    out->h = h;
    // With e.x() 100, rx 0.5, sourceX 10, w 20 and a texelU of 1/256, ul is 105/256 and ur is
    // 115/256.
    out->ul = (e.x() + rx * sourceX) * e.slot->texelU;
    out->ur = out->ul + rx * w * e.slot->texelU;
    out->vt = (e.y() + ry * sourceY) * e.slot->texelV;
    out->vb = out->vt + ry * h * e.slot->texelV;
    return true;
}

// A source rectangle of a slot (slot pixels) as one fan pivoting on (x, y).
bool SlotPart(int32_t id, float left, float top, float w, float h, float x, float y, float xscale, float yscale,
              float angle, const uint32_t colours[4], float threshold)
{
    const TextureSlot* slot = GR_Texture_GetSlot(id);
    if (slot == nullptr)
        return false;
    // The offsets start at 0, so the pivot is the top-left corner of the part, not an origin
    // inside it. A negative scale makes the right or bottom offset negative, which mirrors the
    // part across the pivot.
    const TextureQuad quad = TextureQuad_Place(x, y, 0, 0, w * xscale, h * yscale, angle, threshold);
    TextureQuad_EmitFan(slot->device, quad, left * slot->texelU, top * slot->texelV, (left + w) * slot->texelU,
                        (top + h) * slot->texelV, colours);
    return true;
}

}  // namespace

bool GR_Texture_DrawSlot(int32_t id, float x, float y)
{
    const TextureSlot* slot = GR_Texture_GetSlot(id);
    if (slot == nullptr)
        return false;
    uint32_t colours[4];
    // White with the global alpha leaves the colour of the texture as it is; the drawers that take
    // a colour and alpha do not read GR_GetAlpha.
    FillColours(colours, ColourToARGB(0xFFFFFF, GR_GetAlpha()));
    TextureQuad_CornerIds(colours);
    const TextureQuad quad =
        TextureQuad_Place(x, y, 0, 0, static_cast<float>(slot->width), static_cast<float>(slot->height), 0, 1);
    // The texel sizes come from the allocated texture, which can be larger than the image. A slot
    // 100 wide in a texture 128 wide ends at u = 0.78125, so the padding is not drawn.
    TextureQuad_EmitList(slot->device, quad, 0, 0, slot->texelU * slot->width, slot->texelV * slot->height, colours);
    return true;
}

bool GR_Texture_DrawEntry(TexturePageEntry* entry, float x, float y)
{
    TextureEntryView e;
    if (!TextureQuad_ViewEntry(entry, &e))
        return false;
    // Must come after the view is filled and before targetW and targetH are read: a target size of
    // 0 would collapse the quad to a line or a point. The write into the entry is why this drawer
    // takes it non-const.
    TextureQuad_PatchTargetSize(entry, &e);
    uint32_t colours[4];
    FillColours(colours, ColourToARGB(0xFFFFFF, GR_GetAlpha()));
    TextureQuad_CornerIds(colours);
    // The offsets put the trimmed image back at its place in the frame: x 50 with an xoffset of 3
    // starts the quad at 53.
    const float left = x + e.xoffset();
    const float top = y + e.yoffset();
    const TextureQuad quad = TextureQuad_Place(left, top, 0, 0, e.targetW(), e.targetH(), 0, 1);
    float ul, vt, ur, vb;
    EntryCoordinates(e, &ul, &vt, &ur, &vb);
    TextureQuad_EmitList(e.slot->device, quad, ul, vt, ur, vb, colours);
    return true;
}

bool GR_Texture_DrawEntryPos(const TexturePageEntry* entry, float x1, float y1, float x2, float y2, float x3, float y3,
                             float x4, float y4, uint32_t colour, float alpha)
{
    TextureEntryView e;
    if (!TextureQuad_ViewEntry(entry, &e))
        return false;
    uint32_t colours[4];
    FillColours(colours, ColourToARGB(colour, alpha));
    TextureQuad_CornerIds(colours);
    // The caller's corners are used as they come, in the order TL, TR, BR, BL. The offsets and
    // target size of the entry play no part, so the image fills the given shape exactly.
    const TextureQuad quad{{x1, x2, x3, x4}, {y1, y2, y3, y4}};
    float ul, vt, ur, vb;
    EntryCoordinates(e, &ul, &vt, &ur, &vb);
    TextureQuad_EmitList(e.slot->device, quad, ul, vt, ur, vb, colours);
    return true;
}

bool GR_Texture_DrawSlotStretched(int32_t id, float x, float y, float w, float h, uint32_t colour, float alpha)
{
    const TextureSlot* slot = GR_Texture_GetSlot(id);
    if (slot == nullptr)
        return false;
    uint32_t colours[4];
    FillColours(colours, ColourToARGB(colour, alpha));
    // Here w and h are the final size on screen, not scales; the whole image is stretched over
    // them.
    const TextureQuad quad = TextureQuad_Place(x, y, 0, 0, w, h, 0, 1);
    TextureQuad_EmitFan(slot->device, quad, 0, 0, slot->texelU * slot->width, slot->texelV * slot->height, colours);
    return true;
}

bool GR_Texture_DrawSlotExt(int32_t id, float xorigin, float yorigin, float x, float y, float xscale, float yscale,
                            float angle, uint32_t colour, float alpha)
{
    TextureSlot* slot = GR_Texture_GetSlot(id);
    if (slot == nullptr)
        return false;
    // The patch stays in the slot table, so later calls see it too. Either side being 0 replaces
    // both, and 8 * 0.125 = 1 makes the coordinates below span the whole texture.
    if (slot->width == 0 || slot->height == 0) {
        slot->width = slot->height = 8;
        slot->texelU = slot->texelV = 0.125f;
    }
    uint32_t colours[4];
    FillColours(colours, ColourToARGB(colour, alpha));
    // The origin is scaled with the image and lands on (x, y), the point the quad turns about.
    // With xorigin 16, xscale 2 and a width of 64, the offsets run from -32 to 96.
    const float left = -xorigin * xscale;
    const float top = -yorigin * yscale;
    const TextureQuad quad = TextureQuad_Place(x, y, left, top, left + slot->width * xscale,
                                               top + slot->height * yscale, angle, kExtThreshold);
    TextureQuad_EmitList(slot->device, quad, 0, 0, slot->texelU * slot->width, slot->texelV * slot->height, colours);
    return true;
}

bool GR_Texture_DrawEntryExt(TexturePageEntry* entry, float xorigin, float yorigin, float x, float y, float xscale,
                             float yscale, float angle, uint32_t colour, float alpha)
{
    TextureEntryView e;
    if (!TextureQuad_ViewEntry(entry, &e))
        return false;
    TextureQuad_PatchTargetSize(entry, &e);
    uint32_t colours[4];
    FillColours(colours, ColourToARGB(colour, alpha));
    TextureQuad_CornerIds(colours);
    // The origin is measured in the untrimmed frame, so the offset of the image is taken off
    // before scaling. With xorigin 16, xoffset 4 and xscale 2, left is -24.
    const float left = -(xorigin - e.xoffset()) * xscale;
    const float top = -(yorigin - e.yoffset()) * yscale;
    const TextureQuad quad = TextureQuad_Place(x, y, left, top, left + e.targetW() * xscale, top + e.targetH() * yscale,
                                               angle, kExtThreshold);
    float ul, vt, ur, vb;
    EntryCoordinates(e, &ul, &vt, &ur, &vb);
    TextureQuad_EmitList(e.slot->device, quad, ul, vt, ur, vb, colours);
    return true;
}

bool GR_Texture_DrawSlotPart(int32_t id, float left, float top, float w, float h, float x, float y, float xscale,
                             float yscale, float angle, uint32_t colour, float alpha)
{
    // The colour is worked out before the slot is looked up; SlotPart does the check and returns
    // false for a bad or free id.
    const uint32_t argb = ColourToARGB(colour, alpha);
    const uint32_t colours[4] = {argb, argb, argb, argb};
    return SlotPart(id, left, top, w, h, x, y, xscale, yscale, angle, colours, kExtThreshold);
}

bool GR_Texture_DrawSlotGeneral(int32_t id, float left, float top, float w, float h, float x, float y, float xscale,
                                float yscale, float angle, uint32_t colour1, uint32_t colour2, uint32_t colour3,
                                uint32_t colour4, float alpha)
{
    // The order must stay TL, TR, BR, BL, because the emitter pairs colour i with corner i.
    const uint32_t colours[4] = {ColourToARGB(colour1, alpha), ColourToARGB(colour2, alpha),
                                 ColourToARGB(colour3, alpha), ColourToARGB(colour4, alpha)};
    return SlotPart(id, left, top, w, h, x, y, xscale, yscale, angle, colours, kGeneralThreshold);
}

bool GR_Texture_DrawEntryPart(const TexturePageEntry* entry, float left, float top, float w, float h, float x, float y,
                              float xscale, float yscale, float angle, uint32_t colour, float alpha)
{
    TextureEntryView e;
    if (!TextureQuad_ViewEntry(entry, &e))
        return false;
    EntryPart part;
    // The target size is not patched here, unlike in GR_Texture_DrawEntryExt: an entry with a
    // target size of 0 ends at this return with nothing drawn.
    if (!ClipEntryPart(e, left, top, w, h, x, y, xscale, yscale, angle, &part))
        return true;  // the part misses the image: nothing to draw
    uint32_t colours[4];
    FillColours(colours, ColourToARGB(colour, alpha));
    TextureQuad_CornerIds(colours);
    // The pivot from ClipEntryPart is already moved in screen units, but its w and h are still in
    // frame pixels, so the scale is applied to the size only here.
    const TextureQuad quad =
        TextureQuad_Place(part.x, part.y, 0, 0, part.w * xscale, part.h * yscale, angle, kExtThreshold);
    TextureQuad_EmitList(e.slot->device, quad, part.ul, part.vt, part.ur, part.vb, colours);
    return true;
}

void GR_Texture_DrawEntryGeneralCore(D3DTexture* texture, const float corners[8], float ul, float vt, float ur,
                                     float vb, const uint32_t colours[4])
{
    // Even indices of corners are x and odd ones y. The texture goes straight to the emitter, with
    // no slot lookup and no corner ids, so a caller that wants the ids has to mark the colours
    // first.
    const TextureQuad quad{{corners[0], corners[2], corners[4], corners[6]},
                           {corners[1], corners[3], corners[5], corners[7]}};
    TextureQuad_EmitList(texture, quad, ul, vt, ur, vb, colours);
}

bool GR_Texture_DrawEntryGeneral(const TexturePageEntry* entry, float left, float top, float w, float h, float x,
                                 float y, float xscale, float yscale, float angle, uint32_t colour1, uint32_t colour2,
                                 uint32_t colour3, uint32_t colour4, float alpha)
{
    TextureEntryView e;
    if (!TextureQuad_ViewEntry(entry, &e))
        return false;
    EntryPart part;
    if (!ClipEntryPart(e, left, top, w, h, x, y, xscale, yscale, angle, &part))
        return true;
    // Alpha is rounded here, where 0.5 gives 127.5 and so 128. The corner ids must follow, since
    // they overwrite low bits of the finished colour words.
    uint32_t colours[4] = {TextureQuad_RoundedARGB(colour1, alpha), TextureQuad_RoundedARGB(colour2, alpha),
                           TextureQuad_RoundedARGB(colour3, alpha), TextureQuad_RoundedARGB(colour4, alpha)};
    TextureQuad_CornerIds(colours);
    const TextureQuad quad =
        TextureQuad_Place(part.x, part.y, 0, 0, part.w * xscale, part.h * yscale, angle, kGeneralThreshold);
    TextureQuad_EmitList(e.slot->device, quad, part.ul, part.vt, part.ur, part.vb, colours);
    return true;
}
