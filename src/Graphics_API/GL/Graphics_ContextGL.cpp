// The OpenGL context, the back buffer and the binding of targets, viewport, clear and present.
#include "Graphics_API/GL/Graphics_StateGL.h"

#include "Base/Base_Console.h"
#include "Graphics_API/Posix/Graphics_DriverHeapPosix.h"
#include "Graphics_API/Posix/Graphics_DriverLibrariesPosix.h"
#include "Graphics_API/SDL/Graphics_GLContextSDL.h"

#include <algorithm>

// Keeps the one OpenGL device state and runs its life from opening to closing. Opening makes the
// context first, then the framebuffers, samplers, program and back buffer, and a step that fails
// closes what was made. Target surfaces are held by reference; setting one only marks the
// framebuffer dirty, and GLDevice_BindTargets attaches what changed when it is needed. Presenting
// blits the shown image, which may be the source of a deferred copy, into the window unless the
// window already holds it.
GLDeviceState& GLDevice_State()
{
    // Built on the first call, so callers do not depend on the order in which static objects are
    // initialised.
    static GLDeviceState state;
    return state;
}

void GLSurface_AddRef(GLSurface* surface)
{
    if (surface != nullptr)
        ++surface->references;
}

// Drops one reference and destroys the surface with the last one. The GL name is deleted only
// while a context is open; after that only the memory is freed.
void GLSurface_Release(GLSurface* surface)
{
    if (surface == nullptr || --surface->references > 0)
        return;
    // A texture's image belongs to the texture unless a target surface holds it.
    if (surface->name != 0 && GLDevice_IsOpen()) {
        if (!surface->isTexture)
            glDeleteRenderbuffers(1, &surface->name);
        else if (surface->ownsTexture)
            glDeleteTextures(1, &surface->name);
    }
    if (surface->samples > 0)
        GLDevice_ForgetMultisampled(surface);
    // A multisampled surface holds one reference to the image it resolves into; for others this is
    // nullptr, which ends the recursion.
    GLSurface_Release(surface->resolveTo);
    delete surface;
}

namespace {

// Gives back the device's references and empties the slots, so that a second call releases nothing
// twice.
void ReleaseTargets(GLDeviceState& s)
{
    for (GLSurface*& target : s.targets) {
        GLSurface_Release(target);
        target = nullptr;
    }
    GLSurface_Release(s.depthStencil);
    s.depthStencil = nullptr;
    s.framebufferDirty = true;
}

// Each slot takes a reference of its own besides the one s.backBuffer or s.backDepth holds: a new
// back buffer goes from 1 to 2. Targets 1 to 3 stay empty.
void BindScreenTargets(GLDeviceState& s)
{
    ReleaseTargets(s);
    GLSurface_AddRef(s.backBuffer);
    s.targets[0] = s.backBuffer;
    GLSurface_AddRef(s.backDepth);
    s.depthStencil = s.backDepth;
}

// The window's framebuffer (bound as the context starts) stores pixels as a texture target does:
// eight bits a channel, alpha too, one sample a pixel.
bool WindowStoresLikeTargets()
{
    // This query and the GL_SAMPLES one below read the framebuffer bound for drawing, so both must
    // run before any framebuffer object is bound.
    GLint buffer = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &buffer);
    const GLenum attachment = buffer == GL_FRONT ? GL_FRONT_LEFT : GL_BACK_LEFT;
    for (GLenum channel : {GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE,
                           GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE}) {
        // Starting from 0 makes a query that fails count as a mismatch.
        GLint bits = 0;
        glGetNamedFramebufferAttachmentParameteriv(0, attachment, channel, &bits);
        if (bits != 8)
            return false;
    }
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    return samples == 0;
}

}  // namespace

// True as soon as GLDevice_Open has stored the context, so already during the rest of the opening,
// until GLDevice_Close resets the state.
bool GLDevice_IsOpen()
{
    return GLDevice_State().context != nullptr;
}

bool GLDevice_Open(SDL_Window* window, int32_t width, int32_t height, bool vsync)
{
    GLDeviceState& s = GLDevice_State();
    // A second open succeeds without looking at its window, size or vsync.
    if (s.context != nullptr)
        return true;
    if (window == nullptr) {
        DebugConsole.Output("No window to draw into\n");
        return false;
    }
    s.context = GLContext_Create(window);
    if (s.context == nullptr)
        return false;
    // Stored before the first step that can fail into GLDevice_Close, which needs the window to
    // delete the context.
    s.window = window;
    GLDriver_KeepLibrariesLoaded();
    GLDriver_KeepHeapTop();
    GLContext_MakeCurrent(window, s.context);
    // The version is major times ten plus minor: 4.5 reads as 45, and a driver giving 33 is
    // reported as 3.3.
    if (epoxy_gl_version() < 45) {
        DebugConsole.Output("OpenGL 4.5 is needed, the driver offers %d.%d\n", epoxy_gl_version() / 10,
                            epoxy_gl_version() % 10);
        GLDevice_Close();
        return false;
    }
    GLDevice_SetVsync(vsync);
    s.windowCanHold = GLContext_SwapKeepsImage() && WindowStoresLikeTargets();
    // GLDevice_ResizeBackBuffer clamps to this limit, so it must be known before the back buffer
    // is made.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &s.maxTextureSize);
    glGetIntegerv(GL_MAX_SAMPLES, &s.maxSamples);
    glGetIntegerv(GL_MAX_UNIFORM_BLOCK_SIZE, &s.maxUniformBlockBytes);
    s.multisampleMask = GLDevice_MeasureMultisampleMask(s.maxSamples);

    // Direct3D's orientation: window row 0 is the top row, depth runs 0..1.
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    // Flat shading takes a primitive's colour from its first vertex, as in Direct3D; OpenGL's
    // default is the last.
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    glCreateFramebuffers(1, &s.drawFramebuffer);
    glCreateFramebuffers(1, &s.readFramebuffer);
    glCreateFramebuffers(1, &s.blitFramebuffer);
    // A sampler object bound to a unit overrides the sampling parameters of whatever texture is
    // bound there, so sampling state belongs to the stage and not to the texture.
    glCreateSamplers(8, s.samplers);
    for (GLuint unit = 0; unit < 8; ++unit)
        glBindSampler(unit, s.samplers[unit]);
    if (!GLDevice_CreateProgram() || !GLDevice_ResizeBackBuffer(width, height, 0)) {
        GLDevice_Close();
        return false;
    }
    GLDevice_ResetRenderStates();
    return true;
}

// Everything that deletes GL names comes before the context goes, since GLSurface_Release skips
// the deletion once no context is open. Does nothing when already closed.
void GLDevice_Close()
{
    GLDeviceState& s = GLDevice_State();
    if (s.context == nullptr)
        return;
    GLDevice_DropWindowImage();
    GLDevice_DropDeferredCopy();
    ReleaseTargets(s);
    GLSurface_Release(s.backBuffer);
    GLSurface_Release(s.backDepth);
    s.backBuffer = nullptr;
    s.backDepth = nullptr;
    GLDevice_FreeFeedbackCopies();
    GLDevice_DestroyProgram();
    glDeleteFramebuffers(1, &s.drawFramebuffer);
    glDeleteFramebuffers(1, &s.readFramebuffer);
    glDeleteFramebuffers(1, &s.blitFramebuffer);
    glDeleteSamplers(8, s.samplers);
    GLContext_Delete(s.window, s.context);
    // Clears the context pointer and every cached value, so a later GLDevice_Open starts from
    // defaults.
    s = GLDeviceState{};
}

// Makes the new surfaces before letting go of the old ones, so that a failure returns false with
// the old back buffer still in place and bound.
bool GLDevice_ResizeBackBuffer(int32_t width, int32_t height, int32_t samples)
{
    GLDeviceState& s = GLDevice_State();
    if (s.context == nullptr)
        return false;
    // A size of 0 or less becomes 1, and one above the device's limit becomes the limit.
    width = std::clamp(width, 1, s.maxTextureSize);
    height = std::clamp(height, 1, s.maxTextureSize);
    // A texture like a target surface's, so that a whole clear of such a surface can trade images
    // with the back buffer (Graphics_DeferredCopyGL.cpp).
    GLSurface* colour = GLDevice_CreateTextureTarget(width, height, GL_PIXEL_BGRA8);
    GLSurface* depth = GLDevice_CreateDepthStencil(width, height, samples);
    // Multisampled, the frame is drawn into a renderbuffer resolved into that texture.
    if (samples > 0 && colour != nullptr) {
        // The multisampled surface holds its own reference to the image, so the local one is
        // released. If making it failed, that release destroys the image and the nullptr is caught
        // below.
        GLSurface* drawn = GLDevice_CreateMultisampleTarget(colour, GL_PIXEL_BGRA8, samples);
        GLSurface_Release(colour);
        colour = drawn;
    }
    if (colour == nullptr || depth == nullptr) {
        GLSurface_Release(colour);
        GLSurface_Release(depth);
        return false;
    }
    // The back buffer's content goes; a target's stays.
    if (s.windowImage == s.backBuffer)
        GLDevice_DropWindowImage();
    GLDevice_SettleWindowImage();
    // A copy still owed was meant for the old back buffer, whose content is lost anyway, so it is
    // forgotten rather than made.
    GLDevice_DropDeferredCopy();
    GLSurface_Release(s.backBuffer);
    GLSurface_Release(s.backDepth);
    s.backBuffer = colour;
    s.backDepth = depth;
    BindScreenTargets(s);
    GLDevice_SetViewport(0, 0, width, height, 0.0f, 1.0f);
    return true;
}

void GLDevice_SetVsync(bool on)
{
    if (GLDevice_IsOpen())
        GLContext_SetSwapInterval(on);
}

int32_t GLDevice_MaxTextureSize()
{
    return GLDevice_State().maxTextureSize;
}

int32_t GLDevice_MaxSamples()
{
    return GLDevice_State().maxSamples;
}

const char* GLDevice_RendererName()
{
    return GLDevice_IsOpen() ? reinterpret_cast<const char*>(glGetString(GL_RENDERER)) : nullptr;
}

GLSurface* GLDevice_BackBuffer()
{
    return GLDevice_State().backBuffer;
}

// Attaching renderbuffer 0 empties the point whatever was on it, a texture included.
void GLDevice_Attach(GLuint framebuffer, GLenum attachment, GLSurface* surface)
{
    if (surface == nullptr)
        glNamedFramebufferRenderbuffer(framebuffer, attachment, GL_RENDERBUFFER, 0);
    else if (surface->isTexture)
        glNamedFramebufferTexture(framebuffer, attachment, surface->name, 0);
    else
        glNamedFramebufferRenderbuffer(framebuffer, attachment, GL_RENDERBUFFER, surface->name);
}

// Brings the draw framebuffer in line with the targets set. Without useDepth the depth surface is
// left off, unless GLDevice_DepthToAttach keeps it on.
void GLDevice_BindTargets(bool useDepth)
{
    GLDeviceState& s = GLDevice_State();
    GLSurface* depth = GLDevice_DepthToAttach(s, useDepth);
    // A clear kept on the surface must reach it before the coming work tests against it or writes
    // to it.
    if (useDepth && depth != nullptr)
        GLDevice_MakePendingDepthClear(depth);
    const bool window = GLDevice_WindowTakesDraw(depth);
    GLDevice_SetDrawingToWindow(window);
    if (window)
        return;
    // Nothing is bound on this path, so it relies on the draw framebuffer still being the bound
    // one.
    if (!s.framebufferDirty && depth == s.attachedDepth)
        return;
    // A change of depth surface alone skips the colour attachments.
    if (s.framebufferDirty) {
        GLenum buffers[4];
        for (int i = 0; i < 4; ++i) {
            GLDevice_Attach(s.drawFramebuffer, GL_COLOR_ATTACHMENT0 + i, s.targets[i]);
            // An empty slot keeps its place: with targets 0 and 2 set the list is attachment 0,
            // none, attachment 2, none, so shader output 2 still reaches target 2.
            buffers[i] = s.targets[i] != nullptr ? GL_COLOR_ATTACHMENT0 + i : GL_NONE;
        }
        glNamedFramebufferDrawBuffers(s.drawFramebuffer, 4, buffers);
    }
    // Depth-only and depth-stencil targets attach differently; clear both points first.
    glNamedFramebufferRenderbuffer(s.drawFramebuffer, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    GLDevice_Attach(s.drawFramebuffer, GL_DEPTH_STENCIL_ATTACHMENT, depth);
    s.attachedDepth = depth;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.drawFramebuffer);
    s.framebufferDirty = false;
}

bool GLDevice_SetRenderTarget(int32_t index, GLSurface* surface)
{
    GLDeviceState& s = GLDevice_State();
    if (s.context == nullptr || index < 0 || index >= 4 || (index == 0 && surface == nullptr))
        return false;
    if (surface != nullptr && surface->isDepth)
        return false;
    // The new reference is taken before the old one is released; otherwise setting the surface
    // already bound could delete it when the slot held the last reference.
    GLSurface_AddRef(surface);
    GLSurface_Release(s.targets[index]);
    s.targets[index] = surface;
    s.framebufferDirty = true;
    // The surface cannot be nullptr here, as index 0 without one was refused above.
    if (index == 0)
        GLDevice_SetViewport(0, 0, surface->width, surface->height, 0.0f, 1.0f);
    return true;
}

GLSurface* GLDevice_GetRenderTarget(int32_t index)
{
    if (index < 0 || index >= 4)
        return nullptr;
    return GLDevice_State().targets[index];
}

void GLDevice_SetDepthStencil(GLSurface* surface)
{
    GLDeviceState& s = GLDevice_State();
    GLSurface_AddRef(surface);
    GLSurface_Release(s.depthStencil);
    s.depthStencil = surface;
    s.framebufferDirty = true;
}

GLSurface* GLDevice_GetDepthStencil()
{
    return GLDevice_State().depthStencil;
}

void GLDevice_SetViewport(int32_t x, int32_t y, int32_t width, int32_t height, float minZ, float maxZ)
{
    GLDeviceState& s = GLDevice_State();
    if (s.context == nullptr)
        return;
    width = std::max(width, 0);
    height = std::max(height, 0);
    s.viewport[0] = x;
    s.viewport[1] = y;
    s.viewport[2] = width;
    s.viewport[3] = height;
    GLDevice_ApplyViewport();
    glDepthRangef(minZ, maxZ);
    s.fixed.viewport[0] = static_cast<float>(x);
    s.fixed.viewport[1] = static_cast<float>(y);
    // The fixed-function copy is kept at 1 or more while the real viewport may be empty: a width
    // of 0 is stored as 0 above and as 1 here.
    s.fixed.viewport[2] = static_cast<float>(std::max(width, 1));
    s.fixed.viewport[3] = static_cast<float>(std::max(height, 1));
    s.fixedDirty = true;
}

void GLDevice_Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil)
{
    GLDeviceState& s = GLDevice_State();
    if (s.context == nullptr || (flags & 7) == 0)
        return;
    // Must come before the targets are bound: it may trade the images of two surfaces, which marks
    // the framebuffer dirty.
    GLDevice_BeforeClear(flags);
    // Once the depth and stencil part is kept for later or covers nothing, only colour is left:
    // flags 7 become 1 and go on, flags 6 become 0 and return.
    if ((flags & 6) != 0 &&
        GLDevice_DeferDepthClear(flags & 6, std::clamp(z, 0.0f, 1.0f), static_cast<int32_t>(stencil & 0xFF))) {
        flags &= ~6u;
        if ((flags & 1) == 0)
            return;
    }
    GLDevice_BindTargets((flags & 6) != 0);
    GLbitfield mask = 0;
    if (flags & 1) {
        mask |= GL_COLOR_BUFFER_BIT;
        float colour[4];
        GLDevice_ColourToFloats(argb, colour);
        glClearColor(colour[0], colour[1], colour[2], colour[3]);
        // glClear obeys the write masks, so each part cleared opens its own;
        // GLDevice_ApplyWriteMasks puts the render states' masks back afterwards.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    if (flags & 2) {
        mask |= GL_DEPTH_BUFFER_BIT;
        glClearDepthf(std::clamp(z, 0.0f, 1.0f));
        glDepthMask(GL_TRUE);
    }
    if (flags & 4) {
        mask |= GL_STENCIL_BUFFER_BIT;
        glClearStencil(static_cast<GLint>(stencil & 0xFF));
        glStencilMask(0xFF);
    }
    // glClear ignores the viewport but obeys the scissor, so the viewport's rectangle is set as
    // the scissor for this one call.
    glEnable(GL_SCISSOR_TEST);
    GLDevice_SetScissor(s.viewport);
    glClear(mask);
    glDisable(GL_SCISSOR_TEST);
    GLDevice_ApplyWriteMasks();
    if (flags & 1)
        GLDevice_MarkTargetsDrawn();
}

bool GLDevice_Present()
{
    GLDeviceState& s = GLDevice_State();
    if (s.context == nullptr || s.backBuffer == nullptr)
        return false;
    int windowWidth = 0;
    int windowHeight = 0;
    GLContext_GetDrawableSize(s.window, &windowWidth, &windowHeight);
    const int32_t w = s.backBuffer->width;
    const int32_t h = s.backBuffer->height;
    const bool same = w == windowWidth && h == windowHeight;
    GLSurface* shown = GLDevice_ShownSurface();
    // The window may hold the picture already.
    const bool held = same && GLSurface_SameImage(shown, s.windowImage);
    // A window with no area gets no blit, but the swap below still takes place.
    if (windowWidth > 0 && windowHeight > 0 && !held) {
        GLDevice_SettleWindowImage();
        GLDevice_Attach(s.readFramebuffer, GL_COLOR_ATTACHMENT0, GLDevice_ResolvedImage(shown));
        // The window's rows run bottom up: turn the picture over on the way.
        glBlitNamedFramebuffer(s.readFramebuffer, 0, 0, 0, w, h, 0, windowHeight, windowWidth, 0, GL_COLOR_BUFFER_BIT,
                               same ? GL_NEAREST : GL_LINEAR);
        // Detached again, because a texture deleted while attached to an unbound framebuffer would
        // keep its storage.
        GLDevice_Attach(s.readFramebuffer, GL_COLOR_ATTACHMENT0, nullptr);
    }
    GLContext_Swap(s.window);
    // Restores the binding GLDevice_BindTargets counts on when nothing has changed: the window
    // itself while drawing goes straight to it, otherwise the draw framebuffer.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.drawingToWindow ? 0 : s.drawFramebuffer);
    return true;
}
