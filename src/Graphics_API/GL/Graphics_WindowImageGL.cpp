// The window's framebuffer standing for a texture target. A target the window shows (the source
// of the deferred copy) that is cleared whole is drawn straight into the window, rows turned over,
// so that presenting it needs no copy: a software driver copying a texture it has just drawn
// into first waits for all queued drawing, while drawing into the window does not. The texture
// gets the pixels only when something else needs them (a read, a copy, a draw sampling it, a draw
// the window cannot take, or presenting another image).
#include "Graphics_API/GL/Graphics_StateGL.h"

#include "Graphics_API/SDL/Graphics_GLContextSDL.h"

namespace {

// A whole texture of its own, of the window's and the back buffer's size, on a window that keeps
// its pixels through a swap.
bool CanHold(const GLDeviceState& s, const GLSurface* surface)
{
    if (!s.windowCanHold || surface == nullptr || !surface->isTexture || !surface->ownsTexture ||
        s.backBuffer == nullptr || surface == s.backBuffer || s.backBuffer->samples > 0)
        return false;
    int width = 0;
    int height = 0;
    GLContext_GetDrawableSize(s.window, &width, &height);
    return surface->width == width && surface->height == height && s.backBuffer->width == width &&
           s.backBuffer->height == height;
}

void Hold(GLDeviceState& s, GLSurface* surface)
{
    GLSurface_AddRef(surface);
    GLSurface_Release(s.windowImage);
    s.windowImage = surface;
    s.framebufferDirty = true;
}

}  // namespace

bool GLDevice_WindowBeforeClear()
{
    GLDeviceState& s = GLDevice_State();
    GLSurface* image = s.windowImage;
    if (image == nullptr || !GLSurface_SameImage(s.targets[0], image))
        return false;
    if (image == s.backBuffer) {
        GLDevice_DropWindowImage();
        return false;
    }
    if (!GLSurface_SameImage(s.deferredSource, image))
        return false;
    // The back buffer stands for the image the window holds: the window's pixels become the back
    // buffer's, and the target is cleared in its own texture.
    Hold(s, s.backBuffer);
    GLDevice_DropDeferredCopy();
    return true;
}

void GLDevice_WindowTakeImage()
{
    GLDeviceState& s = GLDevice_State();
    if (s.windowImage == nullptr && CanHold(s, s.targets[0]))
        Hold(s, s.targets[0]);
}

bool GLDevice_WindowTakesDraw(const GLSurface* depth)
{
    GLDeviceState& s = GLDevice_State();
    const GLSurface* image = s.windowImage;
    if (image == nullptr)
        return false;
    bool alone = s.targets[0] == image && image != s.backBuffer && depth == nullptr;
    bool drawnInto = false;
    for (int i = 0; i < 4; ++i) {
        drawnInto = drawnInto || GLSurface_SameImage(s.targets[i], image);
        alone = alone && (i == 0 || s.targets[i] == nullptr);
    }
    if (alone)
        return true;
    if (drawnInto)
        GLDevice_SettleWindowImage();
    return false;
}

void GLDevice_WindowBeforeSampling()
{
    const GLDeviceState& s = GLDevice_State();
    if (s.windowImage == nullptr)
        return;
    for (const GLTexture* texture : s.boundTextures) {
        if (texture != nullptr && s.windowImage->isTexture && texture->name == s.windowImage->name) {
            GLDevice_SettleWindowImage();
            return;
        }
    }
}

void GLDevice_WindowBeforeUse(const GLSurface* surface)
{
    if (GLSurface_SameImage(surface, GLDevice_State().windowImage))
        GLDevice_SettleWindowImage();
}

void GLDevice_WindowBeforeTextureChange(const GLTexture* texture)
{
    const GLSurface* image = GLDevice_State().windowImage;
    if (texture != nullptr && image != nullptr && image->isTexture && texture->name == image->name)
        GLDevice_SettleWindowImage();
}

void GLDevice_WindowBackBufferReplaced()
{
    const GLDeviceState& s = GLDevice_State();
    if (s.windowImage != nullptr && s.windowImage == s.backBuffer)
        GLDevice_DropWindowImage();
}

void GLDevice_SettleWindowImage()
{
    GLDeviceState& s = GLDevice_State();
    GLSurface* image = s.windowImage;
    if (image == nullptr)
        return;
    GLDevice_SetDrawingToWindow(false);
    s.windowImage = nullptr;
    s.framebufferDirty = true;
    // Held by nothing else, the image is seen by no one: no copy.
    if (image->references > 1) {
        const int32_t w = image->width;
        const int32_t h = image->height;
        GLDevice_Attach(s.blitFramebuffer, GL_COLOR_ATTACHMENT0, image);
        glNamedFramebufferDrawBuffer(s.blitFramebuffer, GL_COLOR_ATTACHMENT0);
        glBlitNamedFramebuffer(0, s.blitFramebuffer, 0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        GLDevice_Attach(s.blitFramebuffer, GL_COLOR_ATTACHMENT0, nullptr);
    }
    GLSurface_Release(image);
}

void GLDevice_DropWindowImage()
{
    GLDeviceState& s = GLDevice_State();
    GLSurface* image = s.windowImage;
    GLDevice_SetDrawingToWindow(false);
    s.windowImage = nullptr;
    s.framebufferDirty = true;
    GLSurface_Release(image);
}

void GLDevice_SetDrawingToWindow(bool on)
{
    GLDeviceState& s = GLDevice_State();
    if (s.drawingToWindow == on)
        return;
    s.drawingToWindow = on;
    // The window's rows run bottom up: its origin is the lower left.
    glClipControl(on ? GL_LOWER_LEFT : GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, on ? 0 : s.drawFramebuffer);
    s.framebufferDirty = true;
    GLDevice_ApplyViewport();
}

void GLDevice_ApplyViewport()
{
    const GLDeviceState& s = GLDevice_State();
    const int32_t* v = s.viewport;
    glViewport(v[0], s.drawingToWindow ? s.windowImage->height - v[1] - v[3] : v[1], v[2], v[3]);
}

void GLDevice_SetScissor(const int32_t rect[4])
{
    const GLDeviceState& s = GLDevice_State();
    glScissor(rect[0], s.drawingToWindow ? s.windowImage->height - rect[1] - rect[3] : rect[1], rect[2], rect[3]);
}
