// Render targets and the render-target stack that surfaces use: eight saved levels of the bound
// colour targets and depth-stencil, each holding its own references.
#include "Graphics_API/Graphics_Device.h"

#include "Graphics_API/GL/Graphics_DeviceGL.h"

namespace {

constexpr int32_t kLevels = 8;

struct SavedLevel {
    GLSurface* targets[4] = {};
    GLSurface* depth = nullptr;
};

SavedLevel s_levels[kLevels];
int32_t s_top = 0;

void ReleaseLevel(SavedLevel& level)
{
    for (GLSurface*& target : level.targets) {
        GLSurface_Release(target);
        target = nullptr;
    }
    GLSurface_Release(level.depth);
    level.depth = nullptr;
}

}  // namespace

namespace Graphics {

bool SetRenderTarget(int32_t index, D3DTexture* texture)
{
    if (!IsOpen())
        return false;
    Flush();
    if (index < 0 || index >= g_GraphicsDevice.renderTargetCount || texture == nullptr || texture->surface == nullptr)
        return false;
    if (!GLDevice_SetRenderTarget(index, texture->surface))
        return false;
    if (index == 0)
        GLDevice_SetDepthStencil(texture->depth);
    texture->flags |= kTextureResolvePending;
    return true;
}

bool PushRenderTargets()
{
    if (s_top >= kLevels)
        return false;
    SavedLevel& level = s_levels[s_top];
    for (int32_t i = 0; i < g_GraphicsDevice.renderTargetCount && i < 4; ++i) {
        level.targets[i] = GLDevice_GetRenderTarget(i);
        GLSurface_AddRef(level.targets[i]);
    }
    level.depth = GLDevice_GetDepthStencil();
    GLSurface_AddRef(level.depth);
    ++s_top;
    return true;
}

bool PopRenderTargets()
{
    if (!IsOpen() || s_top == 0)
        return false;
    Flush();
    --s_top;
    SavedLevel& level = s_levels[s_top];
    // Everything that can be restored is, and every saved reference goes, even after a failure.
    bool ok = true;
    for (int32_t i = 0; i < 4; ++i) {
        if (i == 0 && level.targets[0] == nullptr) {
            ok = false;
            continue;
        }
        if (!GLDevice_SetRenderTarget(i, level.targets[i]))
            ok = false;
    }
    GLDevice_SetDepthStencil(level.depth);
    ReleaseLevel(level);
    return ok;
}

void PopAllRenderTargets()
{
    // Without a device nothing can be restored (and a pop would not move): the levels only go.
    if (!IsOpen()) {
        EmptyRenderTargetStack();
        return;
    }
    while (s_top > 0)
        PopRenderTargets();
}

void EmptyRenderTargetStack()
{
    while (s_top > 0)
        ReleaseLevel(s_levels[--s_top]);
}

int32_t GetRenderTargetStackDepth()
{
    return s_top;
}

}  // namespace Graphics
