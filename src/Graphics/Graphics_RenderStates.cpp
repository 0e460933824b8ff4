// The drawing layer's render-state setters.
#include "Graphics/Graphics_RenderStates.h"

#include "Graphics_API/Graphics_Device.h"

#include <algorithm>
#include <cstring>

// Holds the drawing layer's settings and passes them on to the device's render states. A setter
// generally records its value here and then hands it to RenderStateCache; a few only record it, to
// be used later. GR_InitRenderStates sets the device defaults and then replays stored settings
// over them, so a choice that must survive that call has to be recorded here and not just sent to
// the cache.
GR_RenderSettings GR_Settings;

namespace {

uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Stores a stage's flag and sets its sampler pair `first`, `first` + 1: 0 when on, 1 when off.
void SetStageSamplers(uint8_t flags[8], int32_t stage, int32_t first, bool on)
{
    // The flags array has eight entries, so a stage outside 0..7 is ignored before anything is
    // stored or sent.
    if (stage < 0 || stage > 7)
        return;
    flags[stage] = on ? 1 : 0;
    RenderStateCache::SetSampler(stage, first, on ? 0 : 1);
    RenderStateCache::SetSampler(stage, first + 1, on ? 0 : 1);
}

}  // namespace

void GR_SetBlendModeExt(uint32_t source, uint32_t destination)
{
    GR_Settings.blendSource = source;
    GR_Settings.blendDestination = destination;
    RenderStateCache::Set(6, source);
    RenderStateCache::Set(7, destination);
}

void GR_SetBlendMode(int32_t mode)
{
    switch (mode) {
    case 1:
        GR_SetBlendModeExt(5, 2);
        break;
    case 2:
        GR_SetBlendModeExt(5, 4);
        break;
    case 3:
        GR_SetBlendModeExt(1, 4);
        break;
    default:
        GR_SetBlendModeExt(5, 6);
        break;
    }
}

void GR_SetAlphaTest(bool on)
{
    // While the device is closed the request is dropped entirely, so GR_GetAlphaTest goes on
    // giving the old value.
    if (!Graphics::IsOpen())
        return;
    GR_Settings.alphaTest = on ? 1 : 0;
    RenderStateCache::Set(5, GR_Settings.alphaTest);
}

bool GR_GetAlphaTest()
{
    return GR_Settings.alphaTest != 0;
}

void GR_SetAlphaTestRef(uint32_t value)
{
    GR_Settings.alphaReference = value;
    RenderStateCache::Set(10, value);
}

uint32_t GR_GetAlphaTestRef()
{
    return GR_Settings.alphaReference;
}

void GR_SetColourWriteEnable(bool red, bool green, bool blue, bool alpha)
{
    // One bit a channel: red and alpha alone give 1 + 8 = 9. GR_InitRenderStates takes the mask
    // apart by the same bits.
    GR_Settings.colourWriteMask = (red ? 1u : 0u) | (green ? 2u : 0u) | (blue ? 4u : 0u) | (alpha ? 8u : 0u);
    RenderStateCache::Set(24, GR_Settings.colourWriteMask);
}

void GR_SetCulling(bool on)
{
    GR_Settings.culling = on ? 1 : 0;
    RenderStateCache::Set(8, on ? 2 : 0);
}

void GR_SetHidden(bool on)
{
    GR_Settings.hidden = on ? 1 : 0;
    // The wish is recorded in either mode but reaches the device only when GR_3DMode is nonzero at
    // the time of the call, so a change of mode needs this called again.
    RenderStateCache::Set(1, on && GR_3DMode != 0 ? 1 : 0);
}

void GR_SetZWriteEnable(bool on)
{
    GR_Settings.zWrite = on ? 1 : 0;
    RenderStateCache::Set(4, GR_Settings.zWrite);
}

void GR_SetLighting(bool on)
{
    GR_Settings.lighting = on ? 1 : 0;
    RenderStateCache::Set(21, GR_Settings.lighting);
}

void GR_SetShading(bool on)
{
    GR_Settings.shading = on ? 1 : 0;
    RenderStateCache::Set(3, on ? 2 : 1);
}

void GR_3D_SetPerspective(bool on)
{
    // Only recorded; no render state changes here.
    GR_Settings.perspective = on ? 1 : 0;
}

void GR_SetFog(bool enable, uint32_t colour, int32_t start, int32_t end)
{
    GR_Settings.fog = enable ? 1 : 0;
    GR_Settings.fogColour = colour & 0x00FFFFFF;
    // The limits keep the distances within what a float holds exactly and what GR_InitRenderStates
    // can cast back to int32_t; 40000 is stored as 32767.
    GR_Settings.fogStart = static_cast<float>(std::clamp(start, -32768, 32767));
    GR_Settings.fogEnd = static_cast<float>(std::clamp(end, -32768, 32767));
    if (!enable) {
        RenderStateCache::Set(13, 0);
        return;
    }
    const int32_t mode = Graphics::GetFogMode();
    if (mode == 0) {
        // With fog mode 0 the stored flag is cleared too, so the settings show fog as off and a
        // later replay does not ask for it.
        GR_Settings.fog = 0;
        RenderStateCache::Set(13, 0);
        return;
    }
    RenderStateCache::Set(13, 1);
    if (mode == 1) {
        RenderStateCache::Set(16, 3);
    } else {
        RenderStateCache::Set(23, 3);
        RenderStateCache::Set(20, 1);
    }
    RenderStateCache::Set(15, ColourToARGB(colour, 1.0));
    GR_ApplyFogRange();
}

// Sends the stored distances in the form the current projection needs. The orthographic fractions
// depend on the near and far planes, so they go stale when the projection changes, until this runs
// again.
void GR_ApplyFogRange()
{
    const GraphicsDeviceState& d = g_GraphicsDevice;
    if (d.orthographic) {
        // The orthographic view fogs by depth 0..1: the distances become fractions of the range.
        const float range = d.projectionFar - d.projectionNear;
        // With near 100 and far 1100, a start of 350 becomes 250 / 1000 = 0.25. The planes must
        // differ, as their distance is the divisor.
        Graphics::SetRenderStateF(36, (GR_Settings.fogStart - d.projectionNear) / range);
        Graphics::SetRenderStateF(37, (GR_Settings.fogEnd - d.projectionNear) / range);
    } else {
        RenderStateCache::Set(17, FloatBits(GR_Settings.fogStart));
        RenderStateCache::Set(18, FloatBits(GR_Settings.fogEnd));
    }
}

void GR_SetTextureInterpolationExt(int32_t stage, bool on)
{
    SetStageSamplers(GR_Settings.interpolation, stage, 0, on);
}

void GR_SetTextureInterpolation(bool on)
{
    for (int32_t stage = 0; stage < 8; ++stage)
        GR_SetTextureInterpolationExt(stage, on);
}

bool GR_GetTextureInterpolation()
{
    // Stage 0 answers for all; a change made to another stage alone does not show here.
    return GR_Settings.interpolation[0] != 0;
}

void GR_SetTextureRepeatExt(int32_t stage, bool on)
{
    SetStageSamplers(GR_Settings.repeat, stage, 2, on);
}

void GR_SetTextureRepeat(bool on)
{
    for (int32_t stage = 0; stage < 8; ++stage)
        GR_SetTextureRepeatExt(stage, on);
}

bool GR_GetTextureRepeat()
{
    return GR_Settings.repeat[0] != 0;
}

void GR_SetTextureBlending(bool on)
{
    GR_Settings.textureBlending = on ? 1 : 0;
    // Vertices already batched are sent first, so they are drawn with the blending they were
    // staged under.
    Graphics::Flush();
    Graphics::SetTextureBlending(on);
}

void GR_SetGameInterpolation(bool on)
{
    GR_Settings.gameInterpolation = on ? 1 : 0;
    // Marks the stages' flags without touching their samplers; those follow when
    // GR_InitRenderStates applies the game-wide value.
    std::fill(std::begin(GR_Settings.interpolation), std::end(GR_Settings.interpolation),
              GR_Settings.gameInterpolation);
}

void GR_InitRenderStates()
{
    if (!Graphics::IsOpen())
        return;
    Graphics::BaseTextureStage = 0;
    Graphics::SetDefaultRenderStates();
    // Works from a copy, because the setters below write to GR_Settings as they run; GR_SetFog,
    // for one, can clear the fog flag.
    const GR_RenderSettings s = GR_Settings;
    RenderStateCache::Set(12, 1);
    GR_SetCulling(s.culling != 0);
    GR_SetBlendModeExt(s.blendSource, s.blendDestination);
    GR_SetLighting(s.lighting != 0);
    GR_SetShading(s.shading != 0);
    GR_SetHidden(s.hidden != 0);
    GR_SetFog(s.fog != 0, s.fogColour, static_cast<int32_t>(s.fogStart), static_cast<int32_t>(s.fogEnd));
    Graphics::SetTexture(0, nullptr);
    // The game-wide choice replaces whatever was set for single stages; likewise, stage 0's repeat
    // flag is spread to all eight below.
    GR_SetTextureInterpolation(s.gameInterpolation != 0);
    Graphics::Flush();
    Graphics::SetTextureBlending(s.textureBlending != 0);
    GR_SetTextureRepeat(s.repeat[0] != 0);
    GR_SetColourWriteEnable((s.colourWriteMask & 1) != 0, (s.colourWriteMask & 2) != 0, (s.colourWriteMask & 4) != 0,
                            (s.colourWriteMask & 8) != 0);
    RenderStateCache::Set(5, s.alphaTest);
    RenderStateCache::Set(10, s.alphaReference);
    RenderStateCache::Set(11, s.alphaFunction);
    // Comes last so that the states set above are already in the cache when it is applied.
    RenderStateCache::ApplyAll();
}
