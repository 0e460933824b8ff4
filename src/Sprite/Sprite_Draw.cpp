// Drawing sprite frames: the frame is picked, culled against the view being drawn and handed to
// the quad drawers (bitmap frames), the vector renderer or the skeleton's.
#include "Sprite/Sprite_Draw.h"

#include "Base/Base_Console.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_SurfaceTable.h"
#include "Graphics/Graphics_TextureDraw.h"
#include "Services/Debug.h"
#include "Sprite/Skeleton/Skeleton_Sprite.h"
#include "Sprite/Sprite_Class.h"
#include "Support/Support_Angle.h"
#include "Support/Support_ShownText.h"

#include <algorithm>
#include <cmath>

namespace {

// Large enough to cover ordinary room coordinates, yet far below the float maximum of about
// 3.4e38, so the subtractions in InView stay finite.
constexpr float kEverything = 1e30f;

struct CullRect {
    float left = -kEverything;
    float top = -kEverything;
    float right = kEverything;
    float bottom = kEverything;
};
CullRect s_cull;
CGameInstance* s_drawingInstance = nullptr;

// Whether (x, y) with the radius r reaches into the view.
bool InView(float x, float y, float rx, float ry)
{
    // Each edge is tested on its own and touching counts as visible. With left 0 and a radius of
    // 32, x = -30 gives 30 <= 32 and is kept, while x = -40 gives 40 and is culled. A NaN position
    // fails the comparisons and is culled too.
    return s_cull.top - y <= ry && y - s_cull.bottom <= ry && s_cull.left - x <= rx && x - s_cull.right <= rx;
}

bool DrawingToScreen()
{
    // Both tables must report no target for slot 0. The cull rectangle describes the room view, so
    // Draw and DrawGeneral leave culling out while a surface is the target.
    return GR_Surface_GetTarget(0) == -1 && SurfaceTable_GetTarget(0) == -1;
}

}  // namespace

void Sprite_SetCullRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    s_cull = CullRect{static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                      static_cast<float>(bottom)};
}

void Sprite_ResetCullRect()
{
    // Value initialisation brings back the member defaults, the same state as before the first
    // Sprite_SetCullRect.
    s_cull = CullRect{};
}

void Sprite_SetDrawingInstance(CGameInstance* instance)
{
    s_drawingInstance = instance;
}

CGameInstance* Sprite_GetDrawingInstance()
{
    return s_drawingInstance;
}

void CSprite::ReportDrawError() const
{
    DebugConsole.Output("Error attempting to draw sprite %s\n", Support_ShownText(name).c_str());
}

void CSprite::Draw(int32_t frame, float x, float y)
{
    ProfilerScope profile(6, 15);
    // Skeletons branch off before the frame count and culling tests, so neither applies to them.
    // One without skeleton data draws nothing and reports nothing.
    if (kind == kKindSkeleton) {
        if (skeleton != nullptr)
            skeleton->Draw(frame, x, y, 1, 1, 0, 0xFFFFFF, 1);
        return;
    }
    if (frameCount <= 0)
        return;
    if (DrawingToScreen() && GR_ViewCullingOff == 0) {
        // The test is centred on the draw position, which is where the origin lands, so
        // boundingRadius has to reach from the origin to the farthest part of the frame or visible
        // sprites would vanish.
        const auto r = static_cast<float>(boundingRadius);
        if (!InView(x, y, r, r))
            return;
    }
    if (kind == kKindVector) {
        DrawVector(frame, static_cast<float>(xOrigin), static_cast<float>(yOrigin), x, y, 1, 1, 0, 0xFFFFFF, 1);
        return;
    }
    TexturePageEntry* entry = GetPageEntry(frame);
    // This call takes the top left corner instead of an origin: x = 100 with xOrigin 16 starts the
    // frame at 84.
    const float left = x - static_cast<float>(xOrigin);
    const float top = y - static_cast<float>(yOrigin);
    if (!GR_Texture_DrawEntry(entry, left, top))
        ReportDrawError();
}

void CSprite::DrawExt(int32_t frame, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                      float alpha)
{
    ProfilerScope profile(6, 14);
    if (kind == kKindSkeleton) {
        if (skeleton != nullptr)
            skeleton->Draw(frame, x, y, xscale, yscale, angle, colour, alpha);
        return;
    }
    if (frameCount <= 0)
        return;
    if (GR_3DMode == 0 && GR_ViewCullingOff == 0) {
        // Rotation can turn the longer axis in any direction, so the larger scale counts for both
        // axes. A radius of 10 with scales -3 and 2 gives 30; without fabs the mirrored axis would
        // lose to the smaller one.
        const float r = static_cast<float>(boundingRadius) * std::max(std::fabs(xscale), std::fabs(yscale));
        if (!InView(x, y, r, r))
            return;
    }
    if (kind == kKindVector) {
        DrawVector(frame, static_cast<float>(xOrigin), static_cast<float>(yOrigin), x, y, xscale, yscale, angle, colour,
                   alpha);
        return;
    }
    // The entry drawers take radians, while DrawVector above is given degrees and converts them
    // itself.
    if (!GR_Texture_DrawEntryExt(GetPageEntry(frame), static_cast<float>(xOrigin), static_cast<float>(yOrigin), x, y,
                                 xscale, yscale, angle * kDegreesToRadians, colour, alpha))
        ReportDrawError();
}

void CSprite::DrawStretched(int32_t frame, float x, float y, float w, float h, uint32_t colour, float alpha)
{
    // The negated comparisons turn away NaN as well as zero and negative sizes. The width and
    // height tests protect the divisions below.
    if (kind == kKindSkeleton || frameCount <= 0 || !(w > 0) || !(h > 0) || width <= 0 || height <= 0)
        return;
    const float xscale = w / static_cast<float>(width);
    const float yscale = h / static_cast<float>(height);
    if (kind == kKindVector) {
        // The origin is passed as 0, 0 so that the frame's top left corner lands on (x, y)
        // whatever the sprite's own origin is. A width of 50 stretched to 200 arrives here as
        // xscale 4.
        DrawVector(frame, 0, 0, x, y, xscale, yscale, 0, colour, alpha);
        return;
    }
    if (!GR_Texture_DrawEntryExt(GetPageEntry(frame), 0, 0, x, y, xscale, yscale, 0, colour, alpha))
        ReportDrawError();
}

void CSprite::DrawPart(int32_t frame, float left, float top, float w, float h, float x, float y, float xscale,
                       float yscale, uint32_t colour, float alpha)
{
    // Only bitmap frames are drawn from a page entry, so the other kinds are skipped without an
    // error message.
    if (kind != kKindBitmap || frameCount <= 0)
        return;
    if (!GR_Texture_DrawEntryPart(GetPageEntry(frame), left, top, w, h, x, y, xscale, yscale, 0, colour, alpha))
        ReportDrawError();
}

void CSprite::DrawGeneral(int32_t frame, float left, float top, float w, float h, float x, float y, float xscale,
                          float yscale, float angle, uint32_t colour1, uint32_t colour2, uint32_t colour3,
                          uint32_t colour4, float alpha)
{
    if (kind != kKindBitmap || frameCount <= 0)
        return;
    if (DrawingToScreen() && GR_ViewCullingOff == 0) {
        // A mirrored sprite has a negative scale, and a negative radius would make InView reject
        // positions inside the view.
        const float rx = std::fabs(static_cast<float>(boundingRadius) * xscale);
        const float ry = std::fabs(static_cast<float>(boundingRadius) * yscale);
        if (!InView(x, y, rx, ry))
            return;
    }
    if (!GR_Texture_DrawEntryGeneral(GetPageEntry(frame), left, top, w, h, x, y, xscale, yscale,
                                     angle * kDegreesToRadians, colour1, colour2, colour3, colour4, alpha))
        ReportDrawError();
}

bool CSprite::DrawPos(int32_t frame, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                      uint32_t colour, float alpha)
{
    if (kind != kKindBitmap || frameCount <= 0 || pageEntries.empty())
        return false;
    // Failure goes back to the caller as the return value; unlike the other bitmap draws, nothing
    // is written to the console here.
    return GR_Texture_DrawEntryPos(GetPageEntry(frame), x1, y1, x2, y2, x3, y3, x4, y4, colour, alpha);
}

void CSprite::DrawTiled(int32_t frame, float x, float y, float xscale, float yscale, bool htiled, bool vtiled,
                        float left, float top, float width_, float height_, uint32_t colour, float alpha)
{
    if (kind == kKindSkeleton || frameCount <= 0)
        return;
    if (kind == kKindVector) {
        // No origin is handed over because DrawVectorTiled reads the sprite's own, whereas the
        // bitmap call below needs it as arguments.
        DrawVectorTiled(frame, x, y, xscale, yscale, left, top, width_, height_, colour, alpha);
        return;
    }
    if (!GR_Texture_DrawEntryTiled(GetPageEntry(frame), static_cast<float>(xOrigin), static_cast<float>(yOrigin), x, y,
                                   xscale, yscale, htiled, vtiled, left, top, width_, height_, colour, alpha))
        ReportDrawError();
}
