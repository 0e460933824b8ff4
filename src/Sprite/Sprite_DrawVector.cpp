// Drawing vector frames: the walk over a frame's instances with its clip shapes (masked through the
// stencil buffer), and frames tiled over an area.
#include "Graphics/Graphics_TextureDraw.h"
#include "Graphics_API/Graphics_Device.h"
#include "Sprite/Sprite_Class.h"
#include "Sprite/Sprite_Vector.h"
#include "Sprite/Sprite_VectorDraw.h"
#include "Support/Support_Angle.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

// Engine render states and values the clip walk uses.
constexpr int32_t kStateDepthWrite = 4;
constexpr int32_t kStateColourWrite = 24;
constexpr int32_t kStateStencil = 25;
constexpr int32_t kStateStencilPass = 28;
constexpr int32_t kStateStencilFunction = 29;
constexpr int32_t kStateStencilReference = 30;
constexpr uint32_t kStencilKeep = 1;
// The wrapping forms, so that a decrement always undoes its increment.
constexpr uint32_t kStencilIncrement = 7;
constexpr uint32_t kStencilDecrement = 8;
constexpr uint32_t kCompareEqual = 3;
// Used while a clip shape is being marked, so that its pixels are counted whatever the stencil
// already holds; kCompareEqual then applies to the instances drawn under it.
constexpr uint32_t kCompareAlways = 8;

// The states a vector draw changes, as they were wanted before it.
struct SavedVectorStates {
    // Entry i belongs to values[i]. A state that the walk changes must be listed here, or Restore
    // would leave it altered and Get would answer 0 for it.
    static constexpr int32_t kStates[] = {kStateStencilReference, kStateStencil,     kStateStencilFunction,
                                          kStateStencilPass,      kStateColourWrite, kStateDepthWrite};
    uint32_t values[std::size(kStates)] = {};
    // The clip walk does not set these two itself; they are kept with the rest so that Restore
    // also covers the instance drawing.
    uint32_t addressU = 0, addressV = 0;

    SavedVectorStates()
    {
        for (size_t i = 0; i < std::size(kStates); ++i)
            values[i] = RenderStateCache::GetWanted(kStates[i]);
        addressU = RenderStateCache::GetWantedSampler(0, 2);
        addressV = RenderStateCache::GetWantedSampler(0, 3);
    }
    uint32_t Get(int32_t state) const
    {
        for (size_t i = 0; i < std::size(kStates); ++i) {
            if (kStates[i] == state)
                return values[i];
        }
        return 0;
    }
    // Called explicitly, not from a destructor: it has to come after CVectorClipWalk::Finish,
    // which still changes states and draws.
    void Restore() const
    {
        for (size_t i = 0; i < std::size(kStates); ++i)
            RenderStateCache::Set(kStates[i], values[i]);
        RenderStateCache::SetSampler(0, 2, addressU);
        RenderStateCache::SetSampler(0, 3, addressV);
    }
};

// Clip instances mark their shape in the stencil buffer: each active clip adds one inside it, and
// the instances it masks are drawn only where the count of active clips is reached.
class CVectorClipWalk {
public:
    // The sprite, transform and saved states are held by reference and must outlive the walk, as
    // the locals in DrawVector do.
    CVectorClipWalk(const CVectorSprite& sprite, const VectorFrameTransform& transform, uint32_t draw,
                    const SavedVectorStates& saved)
        : m_sprite(sprite), m_transform(transform), m_draw(draw), m_saved(saved)
    {
    }

    void Draw(const VectorInstance& instance)
    {
        // A clip masks instances up to and including its clipDepth. With clipDepth 5, an instance
        // at depth 5 is still masked, while one at depth 6 removes the clip first. A removed clip
        // is not put back, so the result depends on the order of the instances.
        RemoveClips([&](const VectorInstance& clip) { return clip.clipDepth < instance.depth; });
        if (instance.clipDepth > 0) {
            // Added before the shape is drawn, because DrawIntoStencil takes the new reference
            // from the size of this list.
            m_active.push_back(&instance);
            RenderStateCache::Set(kStateStencil, 1);
            DrawIntoStencil(instance, kStencilIncrement);
            return;
        }
        if (m_active.empty())
            RenderStateCache::Set(kStateStencil, 0);
        VectorSprite_DrawInstance(m_sprite, m_transform, instance, m_draw);
    }

    // Takes every clip out again, so the stencil buffer ends as it started.
    void Finish()
    {
        // Clips normally expire when a later instance passes their depth; those still active after
        // the last instance have nothing to trigger that.
        RemoveClips([](const VectorInstance&) { return true; });
    }

private:
    template <typename Expired> void RemoveClips(Expired expired)
    {
        for (size_t i = 0; i < m_active.size();) {
            if (!expired(*m_active[i])) {
                ++i;
                continue;
            }
            const VectorInstance* clip = m_active[i];
            // Erased before the decrement so that the reference becomes the count of the remaining
            // clips. The index stays put because the next clip slides into this slot: taking B out
            // of A, B, C leaves C at index 1 and a reference of 2.
            m_active.erase(m_active.begin() + static_cast<std::ptrdiff_t>(i));
            DrawIntoStencil(*clip, kStencilDecrement);
        }
    }

    // Draws a clip shape into the stencil alone, then tests later drawing against the new count.
    void DrawIntoStencil(const VectorInstance& clip, uint32_t operation)
    {
        RenderStateCache::Set(kStateStencilFunction, kCompareAlways);
        RenderStateCache::Set(kStateStencilPass, operation);
        // With colour and depth writes off, the shape leaves no visible trace and cannot hide
        // instances drawn later.
        RenderStateCache::Set(kStateColourWrite, 0);
        RenderStateCache::Set(kStateDepthWrite, 0);
        VectorSprite_DrawInstance(m_sprite, m_transform, clip, m_draw);
        // Starting from a cleared stencil, two active clips give a reference of 2: pixels inside
        // both hold 2 and pass, while those inside only one hold 1 and fail.
        RenderStateCache::Set(kStateStencilReference, static_cast<uint32_t>(m_active.size()));
        RenderStateCache::Set(kStateStencilFunction, kCompareEqual);
        RenderStateCache::Set(kStateStencilPass, kStencilKeep);
        // The caller's own values come back instead of a fixed "on", so a write mask set before
        // the draw also holds for the masked instances.
        RenderStateCache::Set(kStateColourWrite, m_saved.Get(kStateColourWrite));
        RenderStateCache::Set(kStateDepthWrite, m_saved.Get(kStateDepthWrite));
    }

    const CVectorSprite& m_sprite;
    const VectorFrameTransform& m_transform;
    uint32_t m_draw;
    const SavedVectorStates& m_saved;
    // Not owned: these point into the frame's instance list, which must not change during the
    // walk.
    std::vector<const VectorInstance*> m_active;
};

}  // namespace

void CSprite::DrawVector(int32_t frame, float xorigin, float yorigin, float x, float y, float xscale, float yscale,
                         float angle, uint32_t colour, float alpha)
{
    if (vectorData == nullptr || vectorData->frames.empty() || vectorData->items.empty())
        return;
    const int32_t at = WrapFrame(frame, static_cast<int32_t>(vectorData->frames.size()));
    // Must be captured before the walk sets its first state, or Restore would bring back the
    // walk's values.
    const SavedVectorStates saved;
    const float radians = angle * kDegreesToRadians;
    const VectorFrameTransform t{xorigin, yorigin, x, y, xscale, yscale, std::sin(radians), std::cos(radians)};
    CVectorClipWalk walk(*vectorData, t, ColourToARGB(colour, alpha), saved);
    for (const VectorInstance& instance : vectorData->frames[static_cast<size_t>(at)].instances)
        walk.Draw(instance);
    walk.Finish();
    saved.Restore();
}

void CSprite::DrawVectorTiled(int32_t frame, float x, float y, float xscale, float yscale, float left, float top,
                              float areaWidth, float areaHeight, uint32_t colour, float alpha)
{
    // A zero scale or size would give a zero tile size, by which the code below divides.
    if (xscale == 0 || yscale == 0 || width <= 0 || height <= 0)
        return;
    const float tw = std::fabs(xscale) * static_cast<float>(width);
    const float th = std::fabs(yscale) * static_cast<float>(height);
    // Distance from a tile's left edge to its origin. A mirrored frame extends to the other side
    // of the origin: width 32, xOrigin 8 and xscale -1 give -8 + 32 = 24.
    const float ox = static_cast<float>(xOrigin) * xscale + (xscale < 0 ? tw : 0);
    const float oy = static_cast<float>(yOrigin) * yscale + (yscale < 0 ? th : 0);
    // Floor, unlike truncation, brings negative offsets into 0..b too: -10 with b = 32 becomes 22.
    auto wrap = [](float a, float b) { return b > 0 ? (a / b - std::floor(a / b)) * b : a; };
    float dx = wrap(x - left - ox, tw);
    float dy = wrap(y - top - oy, th);
    // Steps back one tile so that the first one starts at or before the area's edge: 22 becomes
    // -10 for a tile of 32.
    if (dx > 0)
        dx -= tw;
    if (dy > 0)
        dy -= th;
    // The extra column makes up for that step back. An area of 100 with tiles of 32 gives 4 + 1 =
    // 5 columns, which from -10 reach 150.
    const double columns = std::ceil(areaWidth / tw) + 1;
    const double rows = std::ceil(areaHeight / th) + 1;
    // The negated tests reject NaN, and the product is compared in double before the casts to
    // int32_t, so a huge area is refused instead of overflowing the loop counts.
    if (!(columns > 0) || !(rows > 0) || columns * rows > static_cast<double>(kMostTiles))
        return;
    for (int32_t row = 0; row < static_cast<int32_t>(rows); ++row) {
        // Each tile's origin lies a whole number of tiles away from (x, y), and each is a complete
        // DrawVector with its own clip walk and state restore.
        for (int32_t column = 0; column < static_cast<int32_t>(columns); ++column)
            DrawVector(frame, static_cast<float>(xOrigin), static_cast<float>(yOrigin),
                       left + ox + dx + static_cast<float>(column) * tw, top + oy + dy + static_cast<float>(row) * th,
                       xscale, yscale, 0, colour, alpha);
    }
}
