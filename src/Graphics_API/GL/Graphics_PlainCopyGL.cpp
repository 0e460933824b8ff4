// A whole-target quad that would change no pixel on the way, done as a copy: drawing a surface
// untinted, unscaled and opaque over the whole target shades every pixel to put exactly the
// surface's pixels there, where a copy moves the memory once.
#include "Graphics_API/GL/Graphics_StateGL.h"

#include <cmath>
#include <cstring>

namespace {

// Render-state values under which a drawn pixel is the texel itself.
constexpr uint32_t kCullNone = 1;
constexpr uint32_t kFillPoint = 1;
constexpr uint32_t kFillWireframe = 2;
constexpr uint32_t kAllChannels = 15;

// Far less than the rasteriser's sub-pixel step: a corner this close lands on the same samples.
constexpr float kPixelTolerance = 1.0e-3f;

// Nothing between the texel and the target: no blending, tests, fog, lighting or masks, solid
// fill and no culling. Depth is neither tested nor written while its test is off.
bool PassesTexelsUnchanged(const GLDeviceState& s)
{
    const uint32_t* rs = s.renderState;
    const uint32_t fill = rs[RS_FILLMODE];
    return rs[RS_ZENABLE] == 0 && fill != kFillPoint && fill != kFillWireframe && rs[RS_ALPHATESTENABLE] == 0 &&
           rs[RS_CULLMODE] == kCullNone && rs[RS_ALPHABLENDENABLE] == 0 && rs[RS_STENCILENABLE] == 0 &&
           (rs[RS_COLORWRITEENABLE] & kAllChannels) == kAllChannels && s.fixed.fog[2] == 0.0f &&
           s.fixed.switches2[2] == 0;
}

// Whether world point (x, y) lands on target pixel (x, y) through the transforms and viewport
// (Direct3D orientation: row 0 at the top).
bool LandsOnItself(const Matrix4& m, const float viewport[4], float x, float y)
{
    const float cx = x * m.m[0] + y * m.m[4] + m.m[12];
    const float cy = x * m.m[1] + y * m.m[5] + m.m[13];
    const float cw = x * m.m[3] + y * m.m[7] + m.m[15];
    if (std::fabs(cw - 1.0f) > 1.0e-6f)
        return false;
    const float px = viewport[0] + (cx + 1.0f) * 0.5f * viewport[2];
    const float py = viewport[1] + (1.0f - cy) * 0.5f * viewport[3];
    return std::fabs(px - x) <= kPixelTolerance && std::fabs(py - y) <= kPixelTolerance;
}

// World units are target pixels, one to one, over the whole target: three corners fix an
// affine mapping, and the viewport must be the whole target.
bool MapsOneToOne(const GLDeviceState& s, int32_t width, int32_t height)
{
    if (s.viewport[0] != 0 || s.viewport[1] != 0 || s.viewport[2] != width || s.viewport[3] != height)
        return false;
    Matrix4 worldView;
    Matrix4 projection;
    std::memcpy(worldView.m, s.fixed.worldView, sizeof worldView.m);
    std::memcpy(projection.m, s.fixed.projection, sizeof projection.m);
    const Matrix4 m = Matrix4::Multiply(worldView, projection);
    const float viewport[4] = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    return LandsOnItself(m, viewport, 0.0f, 0.0f) && LandsOnItself(m, viewport, w, 0.0f) &&
           LandsOnItself(m, viewport, 0.0f, h);
}

}  // namespace

bool GLDevice_CopyOntoTarget(GLSurface* source, GLTexture* texture, int32_t width, int32_t height)
{
    GLDeviceState& s = GLDevice_State();
    GLSurface* target = s.targets[0];
    if (s.context == nullptr || source == nullptr || target == nullptr || source == target || source->isDepth ||
        width <= 0 || height <= 0 || source->width < width || source->height < height || target->width != width ||
        target->height != height)
        return false;
    // A quad drawn with more targets bound would write them too.
    for (int i = 1; i < 4; ++i) {
        if (s.targets[i] != nullptr)
            return false;
    }
    if (!PassesTexelsUnchanged(s) || !MapsOneToOne(s, width, height))
        return false;
    if (target == s.backBuffer && source->isTexture) {
        GLDevice_DeferCopy(source, texture);
        return true;
    }
    const int32_t rect[4] = {0, 0, width, height};
    return GLDevice_Blit(source, rect, target, rect, false);
}
