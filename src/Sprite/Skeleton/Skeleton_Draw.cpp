// Drawing skeletons: region attachments as textured triangles through the sprite batch, bounds as
// lines, and the choice between the drawing instance's own state and a temporary one.
#include <algorithm>
#include <cmath>
#include <memory>

#include "Graphics/Graphics_Primitives.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics_API/Graphics_Device.h"
#include "Object/Instance_Main.h"
#include "Sprite/Skeleton/Skeleton_Instance.h"
#include "Sprite/Skeleton/Skeleton_Sprite.h"
#include "Sprite/Sprite_Draw.h"

namespace {

// A channel 0..1 of the skeleton times the slot's times a 0..255 channel of the draw colour.
uint32_t DrawChannel(float skeleton, float slot, uint32_t draw)
{
    // The 255 scales and the division cancel, so a skeleton channel of 1, a slot channel of 0.5
    // and a draw channel of 200 give 100.
    const float value = 255.0f * skeleton * slot * static_cast<float>(draw) / 255.0f;
    // NaN passes through std::clamp unchanged, and converting it to an integer is undefined, so it
    // becomes 0 first. The clamp does the same job for channels pushed outside 0 to 255, and the
    // cast drops the fraction.
    return static_cast<uint32_t>(std::clamp(std::isnan(value) ? 0.0f : value, 0.0f, 255.0f));
}

// Combines the three colours and reorders the bytes: the draw colour keeps red in its low byte,
// the vertex colour has alpha, red, green, blue from the top byte down. With white skeleton and
// slot colours and alpha 1, 0x0000FF becomes 0xFFFF0000.
uint32_t DrawVertexColour(const SkeletonColor& skeleton, const SkeletonColor& slot, uint32_t colour, float alpha)
{
    const uint32_t r = DrawChannel(skeleton.r, slot.r, colour & 0xFF);
    const uint32_t g = DrawChannel(skeleton.g, slot.g, (colour >> 8) & 0xFF);
    const uint32_t b = DrawChannel(skeleton.b, slot.b, (colour >> 16) & 0xFF);
    // The draw colour has no alpha of its own here, so 255 stands in for it and the separate alpha
    // scales the result: 255 at alpha 0.5 is stored as 127.
    const uint32_t a = DrawChannel(skeleton.a, slot.a, 255) * std::clamp(std::isnan(alpha) ? 0.0f : alpha, 0.0f, 1.0f);
    return (static_cast<uint32_t>(a) << 24) | (r << 16) | (g << 8) | b;
}

// The state the sprite draws: that of the instance drawing its own sprite, when it is this one.
CSkeletonInstance* DrawOwnState(const CSkeletonSprite* sprite)
{
    CGameInstance* instance = Sprite_GetDrawingInstance();
    CSkeletonInstance* state = instance != nullptr ? instance->GetSkeleton() : nullptr;
    // The address comparison matters because an instance may draw a skeleton sprite other than its
    // own, and its pose would not fit that sprite's bones and slots.
    return state != nullptr && &state->sprite == sprite ? state : nullptr;
}

// A temporary state for one draw with the named animation and skin.
std::unique_ptr<CSkeletonInstance> DrawTemporary(const CSkeletonSprite& sprite, const std::string& animation,
                                                 const std::string& skin)
{
    // A new state already has the first animation and the default skin, so empty names need no
    // call. The results of both setters are ignored, so an unknown name leaves that default in
    // place.
    auto state = std::make_unique<CSkeletonInstance>(sprite);
    if (!animation.empty())
        state->SetAnimation(animation);
    if (!skin.empty())
        state->SetSkin(skin);
    return state;
}

}  // namespace

void CSkeletonSprite::Draw(int32_t frame, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                           float alpha) const
{
    if (!m_loaded)
        return;
    if (CSkeletonInstance* state = DrawOwnState(this)) {
        // Passing the drawing instance lets its event adjust bones before the triangles are built.
        // The temporary states below are posed without a performer and run no event.
        state->Pose(frame, x, y, xscale, yscale, angle, Sprite_GetDrawingInstance());
        DrawSkeleton(state->pose, colour, alpha);
        if (state->drawCollision)
            DrawBounds(state->bounds, colour);
        return;
    }
    DrawAnimation("", "", frame, x, y, xscale, yscale, angle, colour, alpha);
}

void CSkeletonSprite::DrawAnimation(const std::string& animation, const std::string& skin, int32_t frame, float x,
                                    float y, float xscale, float yscale, float angle, uint32_t colour,
                                    float alpha) const
{
    if (!m_loaded)
        return;
    std::unique_ptr<CSkeletonInstance> state = DrawTemporary(*this, animation, skin);
    state->Pose(frame, x, y, xscale, yscale, angle);
    DrawSkeleton(state->pose, colour, alpha);
}

void CSkeletonSprite::DrawCollision(const std::string& animation, int32_t frame, float x, float y, float xscale,
                                    float yscale, float angle, uint32_t colour) const
{
    if (!m_loaded)
        return;
    // The skin stays the default one, and just the bounds of this temporary pose are drawn, not
    // its regions.
    std::unique_ptr<CSkeletonInstance> state = DrawTemporary(*this, animation, "");
    state->Pose(frame, x, y, xscale, yscale, angle);
    DrawBounds(state->bounds, colour);
}

// Walks the slots in the pose's draw order and emits two triangles for each region attachment. The
// pose must have its world transforms updated first, because the corners are computed from them.
void CSkeletonSprite::DrawSkeleton(const CSkeletonPose& pose, uint32_t colour, float alpha)
{
    const float z = GR_3D_GetDepth();
    for (int slot : pose.drawOrder) {
        const SkeletonAttachment* region = pose.slots[static_cast<size_t>(slot)].attachment;
        // Skips empty slots, bounding boxes and regions that were not resolved against an atlas.
        // The test has to come before the lookups below, which index with region->region.
        if (!region || region->kind != ESkeletonAttachment::Region || !region->atlas || region->region < 0)
            continue;
        const SkeletonAtlasRegion& r = region->atlas->regions[static_cast<size_t>(region->region)];
        const SkeletonAtlasPage& page = region->atlas->pages[static_cast<size_t>(r.page)];
        const TextureSlot* texture = GR_Texture_GetSlot(page.texture);
        if (texture == nullptr)
            continue;
        // Page fractions to the device texture's coordinates.
        const float su = texture->texelU * static_cast<float>(page.width);
        // For example, a texelV of 1/1024 and a page 512 high give 0.5, so the page's bottom edge
        // lies halfway down the device texture.
        const float sv = texture->texelV * static_cast<float>(page.height);
        SkeletonPoint corners[4];
        pose.RegionCorners(slot, *region, corners);
        // Bottom-left, top-left, top-right, bottom-right; a turned region lies a quarter round.
        const float uv[2][4][2] = {{{r.u, r.v2}, {r.u, r.v}, {r.u2, r.v}, {r.u2, r.v2}},
                                   {{r.u, r.v}, {r.u2, r.v}, {r.u2, r.v2}, {r.u, r.v2}}};
        // Both tables are indexed by the corner order of RegionCorners. For a turned region the
        // bottom-left corner takes (u, v) where an upright one takes (u, v2), so changing either
        // order means changing the other.
        const auto& map = uv[r.rotate ? 1 : 0];
        const uint32_t vertexColour = DrawVertexColour(pose.color, pose.slots[static_cast<size_t>(slot)].color, colour, alpha);
        auto* v = static_cast<Vertex2DTextured*>(Graphics::AllocVerts(4, texture->device, 24, 6));
        // Without vertex space the rest of the skeleton is dropped, whereas a missing texture
        // above skips just its own slot.
        if (v == nullptr)
            return;
        // Two triangles share the diagonal from top-left to bottom-right: 1, 2, 3 and then 3, 0,
        // 1.
        static constexpr int kOrder[6] = {1, 2, 3, 3, 0, 1};
        for (int i = 0; i < 6; ++i) {
            const int c = kOrder[i];
            v[i] = Vertex2DTextured{corners[c].x, corners[c].y, z, vertexColour, map[c][0] * su, map[c][1] * sv};
        }
    }
}

void CSkeletonSprite::DrawBounds(const CSkeletonBounds& bounds, uint32_t colour)
{
    // Without polygons the box has no meaningful extent, so it is not drawn either.
    if (bounds.polygons.empty())
        return;
    const float box[4][2] = {
        {bounds.minX, bounds.minY}, {bounds.maxX, bounds.minY}, {bounds.maxX, bounds.maxY}, {bounds.minX, bounds.maxY}};
    for (int i = 0; i < 4; ++i) {
        // The modulo joins the last corner back to the first, closing the box.
        const int j = (i + 1) % 4;
        GR_DrawLineColour(box[i][0], box[i][1], box[j][0], box[j][1], colour, colour);
    }
    // Starting j at the last point makes the first line the closing edge: a triangle draws 2-0,
    // 0-1, 1-2. For an empty polygon j wraps around, but the loop ends before using it.
    for (const std::vector<SkeletonPoint>& polygon : bounds.polygons)
        for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
            GR_DrawLineColour(polygon[j].x, polygon[j].y, polygon[i].x, polygon[i].y, colour, colour);
}
