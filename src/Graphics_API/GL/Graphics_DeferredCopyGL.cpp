// A copy of a texture target over the whole back buffer, made only when something needs it. Until
// then the back buffer stands for the source's image: presenting shows the source, and a write
// into either of them, or any read of the back buffer, makes the copy first. A clear over the
// whole source instead trades the two images' storage, so the back buffer holds the copy with no
// pixel moved and the source is cleared in the back buffer's old storage; a clear over the whole
// back buffer makes the copy unneeded.
#include "Graphics_API/GL/Graphics_StateGL.h"

#include <utility>

bool GLSurface_SameImage(const GLSurface* a, const GLSurface* b)
{
    return a != nullptr && b != nullptr && a->isTexture == b->isTexture && a->name == b->name;
}

namespace {

bool IsDeferredImage(const GLDeviceState& s, const GLSurface* surface)
{
    return GLSurface_SameImage(surface, s.deferredSource) || GLSurface_SameImage(surface, s.backBuffer);
}

// Colour target 0 alone is the image, and the viewport (which limits a clear) covers all of it.
bool ClearsAllOf(const GLDeviceState& s, const GLSurface* image)
{
    if (!GLSurface_SameImage(s.targets[0], image))
        return false;
    for (int i = 1; i < 4; ++i) {
        if (s.targets[i] != nullptr)
            return false;
    }
    const int32_t* v = s.viewport;
    return v[0] <= 0 && v[1] <= 0 && int64_t{v[0]} + v[2] >= image->width && int64_t{v[1]} + v[3] >= image->height;
}

// Both images are whole textures of one size and format, each owned by its surface, and the
// source's texture record still names the source's image.
bool CanTrade(const GLDeviceState& s)
{
    const GLSurface* source = s.deferredSource;
    const GLSurface* back = s.backBuffer;
    const GLTexture* texture = s.deferredTexture;
    return texture != nullptr && back != nullptr && source->isTexture && source->ownsTexture && back->isTexture &&
           back->ownsTexture && texture->name == source->name && texture->format == GL_PIXEL_BGRA8 &&
           source->width == back->width && source->height == back->height && texture->width == back->width &&
           texture->height == back->height;
}

void Trade(GLDeviceState& s)
{
    GLSurface* source = s.deferredSource;
    std::swap(source->name, s.backBuffer->name);
    s.deferredTexture->name = source->name;
    for (int32_t stage = 0; stage < 8; ++stage) {
        if (s.boundTextures[stage] == s.deferredTexture)
            glBindTextureUnit(static_cast<GLuint>(stage), source->name);
    }
    s.framebufferDirty = true;
}

}  // namespace

void GLDevice_DeferCopy(GLSurface* source, GLTexture* texture)
{
    GLDeviceState& s = GLDevice_State();
    // The new copy covers the whole back buffer: an older one still owed is never needed, nor
    // the back buffer's image.
    GLDevice_WindowBackBufferReplaced();
    GLSurface_AddRef(source);
    GLSurface_Release(s.deferredSource);
    s.deferredSource = source;
    s.deferredTexture = texture;
}

void GLDevice_DropDeferredCopy()
{
    GLDeviceState& s = GLDevice_State();
    GLSurface* source = s.deferredSource;
    s.deferredSource = nullptr;
    s.deferredTexture = nullptr;
    GLSurface_Release(source);
}

void GLDevice_SettleDeferredCopy()
{
    GLDeviceState& s = GLDevice_State();
    GLSurface* source = s.deferredSource;
    if (source == nullptr)
        return;
    s.deferredSource = nullptr;
    s.deferredTexture = nullptr;
    if (s.backBuffer != nullptr) {
        const int32_t rect[4] = {0, 0, s.backBuffer->width, s.backBuffer->height};
        GLDevice_Blit(source, rect, s.backBuffer, rect, false);
    }
    GLSurface_Release(source);
}

void GLDevice_DiscardBackBuffer()
{
    const GLDeviceState& s = GLDevice_State();
    if (s.context == nullptr)
        return;
    if (s.windowImage != nullptr && s.windowImage == s.backBuffer)
        GLDevice_DropWindowImage();
    // Kept otherwise: a whole clear of the source trades its storage with the back buffer's and
    // lets the window take it.
    if (GLSurface_SameImage(s.deferredSource, s.windowImage))
        GLDevice_DropDeferredCopy();
}

GLSurface* GLDevice_ShownSurface()
{
    const GLDeviceState& s = GLDevice_State();
    return s.deferredSource != nullptr ? s.deferredSource : s.backBuffer;
}

void GLDevice_BeforeDraw()
{
    GLDevice_WindowBeforeSampling();
    GLDeviceState& s = GLDevice_State();
    if (s.deferredSource == nullptr)
        return;
    for (const GLSurface* target : s.targets) {
        if (IsDeferredImage(s, target)) {
            GLDevice_SettleDeferredCopy();
            return;
        }
    }
}

void GLDevice_BeforeClear(uint32_t flags)
{
    GLDeviceState& s = GLDevice_State();
    if ((flags & 1) == 0)
        return;
    const bool whole = ClearsAllOf(s, s.targets[0]);
    if (whole && GLDevice_WindowBeforeClear())
        return;
    if (s.deferredSource == nullptr)
        return;
    if (ClearsAllOf(s, s.backBuffer)) {
        GLDevice_DropDeferredCopy();
        return;
    }
    if (ClearsAllOf(s, s.deferredSource) && CanTrade(s)) {
        Trade(s);
        GLDevice_DropDeferredCopy();
        // The window showed the image cleared: it may draw the new one itself.
        GLDevice_WindowTakeImage();
        return;
    }
    GLDevice_BeforeDraw();
}

void GLDevice_BeforeCopy(const GLSurface* source, const GLSurface* destination)
{
    GLDevice_WindowBeforeUse(source);
    GLDevice_WindowBeforeUse(destination);
    const GLDeviceState& s = GLDevice_State();
    if (s.deferredSource != nullptr && (IsDeferredImage(s, destination) || GLSurface_SameImage(source, s.backBuffer)))
        GLDevice_SettleDeferredCopy();
}

void GLDevice_BeforeRead(const GLSurface* surface)
{
    if (GLSurface_SameImage(surface, GLDevice_State().backBuffer))
        GLDevice_SettleDeferredCopy();
    GLDevice_WindowBeforeUse(surface);
}

void GLDevice_BeforeTextureChange(const GLTexture* texture)
{
    GLDevice_WindowBeforeTextureChange(texture);
    const GLDeviceState& s = GLDevice_State();
    if (s.deferredSource != nullptr && texture != nullptr &&
        (texture == s.deferredTexture || (s.deferredSource->isTexture && texture->name == s.deferredSource->name)))
        GLDevice_SettleDeferredCopy();
}
