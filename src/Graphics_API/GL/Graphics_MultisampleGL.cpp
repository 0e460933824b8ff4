// Multisampled targets: a renderbuffer of several samples a pixel drawn into in place of a
// texture's image, resolved into that image (one blit) only when something reads, copies or
// samples it after new drawing. While no such surface lives, every hook here returns at once.
#include "Graphics_API/GL/Graphics_StateGL.h"

#include <algorithm>

namespace {

// Upper limit of the probing below, whatever the device claims: 2, 4, 8 and 16 are the counts that
// can be tried.
constexpr int32_t kMostSamples = 16;
constexpr int32_t kProbeSide = 16;

// Does nothing when the surface is not in the list, so callers need not look first.
void Unlist(std::vector<GLSurface*>& list, const GLSurface* surface)
{
    list.erase(std::remove(list.begin(), list.end(), surface), list.end());
}

// Copies one whole surface onto another of the same size, sample counts converted as the
// device's blit does (resolved, replicated or copied as they are).
void BlitWhole(GLSurface* from, GLSurface* to)
{
    // Both framebuffers belong to the device state and are shared, so each use attaches its own
    // pair of surfaces and takes them off again at the end; otherwise they would go on referring
    // to surfaces that may since have been freed.
    const GLDeviceState& s = GLDevice_State();
    GLDevice_Attach(s.readFramebuffer, GL_COLOR_ATTACHMENT0, from);
    GLDevice_Attach(s.blitFramebuffer, GL_COLOR_ATTACHMENT0, to);
    glNamedFramebufferReadBuffer(s.readFramebuffer, GL_COLOR_ATTACHMENT0);
    glNamedFramebufferDrawBuffer(s.blitFramebuffer, GL_COLOR_ATTACHMENT0);
    // OpenGL rejects a blit involving multisampled buffers when the two rectangles differ in size,
    // hence the same-size rule; nothing is scaled, so the nearest filter costs no quality.
    glBlitNamedFramebuffer(s.readFramebuffer, s.blitFramebuffer, 0, 0, from->width, from->height, 0, 0, to->width,
                           to->height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    GLDevice_Attach(s.readFramebuffer, GL_COLOR_ATTACHMENT0, nullptr);
    GLDevice_Attach(s.blitFramebuffer, GL_COLOR_ATTACHMENT0, nullptr);
}

// The flag and the list say the same thing: a surface is listed once while its flag is set. This
// clears both, as GLDevice_MarkDrawn sets both.
void MarkResolved(GLDeviceState& s, GLSurface* surface)
{
    if (!surface->unresolved)
        return;
    surface->unresolved = 0;
    Unlist(s.unresolved, surface);
}

// Surface and texture are separate objects over one OpenGL texture, so they are matched by name.
// Renderbuffers are numbered separately from textures and could carry the same number, which is
// why isTexture is checked first.
bool ResolvesInto(const GLSurface* surface, const GLTexture* texture)
{
    return surface->resolveTo != nullptr && surface->resolveTo->isTexture && surface->resolveTo->name == texture->name;
}

// Whether a framebuffer of the back buffer's formats with `samples` samples is complete.
bool FramebufferTakes(int32_t samples)
{
    GLuint framebuffer = 0;
    GLuint buffers[2] = {};
    glCreateFramebuffers(1, &framebuffer);
    glCreateRenderbuffers(2, buffers);
    glNamedRenderbufferStorageMultisample(buffers[0], samples, GL_RGBA8, kProbeSide, kProbeSide);
    glNamedRenderbufferStorageMultisample(buffers[1], samples, GL_DEPTH24_STENCIL8, kProbeSide, kProbeSide);
    glNamedFramebufferRenderbuffer(framebuffer, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    glNamedFramebufferRenderbuffer(framebuffer, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
    const bool complete = glCheckNamedFramebufferStatus(framebuffer, GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Catches storage the driver refused. It reads the context's error state, so the caller has to
    // empty that before the first probe.
    const bool clean = glGetError() == GL_NO_ERROR;
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(2, buffers);
    return complete && clean;
}

}  // namespace

int32_t GLDevice_MeasureMultisampleMask(int32_t maxSamples)
{
    // Errors left by earlier calls would otherwise make the first probe fail.
    while (glGetError() != GL_NO_ERROR) {
    }
    int32_t mask = 0;
    // Each count is a power of two and so its own bit. With maxSamples 8 and all probes passing,
    // the mask is 2 + 4 + 8 = 14. A count that fails leaves its bit clear and the larger ones are
    // still tried.
    for (int32_t n = 2; n <= std::min(maxSamples, kMostSamples); n *= 2) {
        if (FramebufferTakes(n))
            mask |= n;
    }
    return mask;
}

int32_t GLDevice_MultisampleMask()
{
    return GLDevice_State().multisampleMask;
}

// Makes a colour target that stands in for a texture's image at the image's size. Returns null
// without a context, for a missing, depth or non-texture image, for a sample count of zero or
// less, or when creation fails.
GLSurface* GLDevice_CreateMultisampleTarget(GLSurface* image, int32_t format, int32_t samples)
{
    GLDeviceState& s = GLDevice_State();
    if (s.context == nullptr || image == nullptr || image->isDepth || !image->isTexture || samples <= 0)
        return nullptr;
    GLSurface* surface = GLDevice_CreateColourTarget(image->width, image->height, format, samples);
    if (surface == nullptr)
        return nullptr;
    // The surface takes its own reference because each later resolve writes through resolveTo.
    GLSurface_AddRef(image);
    surface->resolveTo = image;
    s.multisampled.push_back(surface);
    // It starts as the image is, so a resolve before any drawing changes nothing.
    BlitWhole(image, surface);
    return surface;
}

// Drops the surface from both lists without resolving it: drawing still owed to the image is not
// copied, and the surface's own fields stay as they are.
void GLDevice_ForgetMultisampled(GLSurface* surface)
{
    GLDeviceState& s = GLDevice_State();
    Unlist(s.multisampled, surface);
    Unlist(s.unresolved, surface);
}

// Copies new drawing into the image. It may be called for any surface, null included, and a second
// call with no drawing in between costs no blit.
void GLDevice_Resolve(GLSurface* surface)
{
    GLDeviceState& s = GLDevice_State();
    if (s.context == nullptr || surface == nullptr || !surface->unresolved || surface->resolveTo == nullptr)
        return;
    MarkResolved(s, surface);
    BlitWhole(surface, surface->resolveTo);
}

// Gives the surface to read pixels from: the image, brought up to date, for a multisampled target,
// and the surface itself otherwise. No reference is added for the caller.
GLSurface* GLDevice_ResolvedImage(GLSurface* surface)
{
    if (surface == nullptr || surface->samples == 0 || surface->resolveTo == nullptr)
        return surface;
    GLDevice_Resolve(surface);
    return surface->resolveTo;
}

void GLDevice_ResolveSampled()
{
    GLDeviceState& s = GLDevice_State();
    if (s.unresolved.empty())
        return;
    for (const GLTexture* texture : s.boundTextures) {
        if (texture != nullptr)
            GLDevice_ResolveTextureImage(texture);
    }
}

// The flag check keeps a surface from being listed twice, however many draws follow before the
// next resolve.
void GLDevice_MarkDrawn(GLSurface* surface)
{
    GLDeviceState& s = GLDevice_State();
    if (surface == nullptr || surface->samples == 0 || surface->resolveTo == nullptr || surface->unresolved)
        return;
    surface->unresolved = 1;
    s.unresolved.push_back(surface);
}

void GLDevice_MarkTargetsDrawn()
{
    const GLDeviceState& s = GLDevice_State();
    // Tests the list of live surfaces, not the owed one: the owed list is still empty at the first
    // draw, and this call is what fills it.
    if (s.multisampled.empty())
        return;
    for (GLSurface* target : s.targets)
        GLDevice_MarkDrawn(target);
}

// Several surfaces may resolve into one texture. They are blitted whole in the order they were
// marked, so the last one marked is what the texture ends up holding.
void GLDevice_ResolveTextureImage(const GLTexture* texture)
{
    GLDeviceState& s = GLDevice_State();
    if (s.unresolved.empty())
        return;
    // Resolving takes the surface off the list: walk a copy.
    const std::vector<GLSurface*> owed = s.unresolved;
    for (GLSurface* surface : owed) {
        if (ResolvesInto(surface, texture))
            GLDevice_Resolve(surface);
    }
}

// The reverse of a resolve, for when the image itself has been written. Drawing not yet resolved
// is overwritten and its debt cancelled, so a caller that wants it kept must resolve first.
void GLDevice_RefreshFromImage(GLSurface* surface)
{
    GLDeviceState& s = GLDevice_State();
    if (s.context == nullptr || surface == nullptr || surface->samples == 0 || surface->resolveTo == nullptr)
        return;
    MarkResolved(s, surface);
    BlitWhole(surface->resolveTo, surface);
}

void GLDevice_RefreshFromTextureImage(const GLTexture* texture)
{
    // The live list can be walked directly, since refreshing removes entries from the unresolved
    // list alone.
    for (GLSurface* surface : GLDevice_State().multisampled) {
        if (ResolvesInto(surface, texture))
            GLDevice_RefreshFromImage(surface);
    }
}
