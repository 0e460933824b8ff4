// The depth-stencil surface on the draw framebuffer only while the work uses it. With depth and
// stencil tests off a draw neither reads nor writes it, so leaving it off changes no pixel, and a
// software driver then fills screen-aligned quads as rectangles and clips against a guard band,
// which costs less per sprite. A clear of it made while it is off is kept on the surface and made
// when a draw or clear next uses it, so that a frame's clear does not put it on for nothing.
#include "Graphics_API/GL/Graphics_StateGL.h"

#include <algorithm>

namespace {

bool Covers(const int32_t outer[4], const int32_t inner[4])
{
    return outer[0] <= inner[0] && outer[1] <= inner[1] && outer[0] + outer[2] >= inner[0] + inner[2] &&
           outer[1] + outer[3] >= inner[1] + inner[3];
}

}  // namespace

// One smaller than a colour target stays on, as it limits the area drawn.
GLSurface* GLDevice_DepthToAttach(const GLDeviceState& s, bool useDepth)
{
    GLSurface* depth = s.depthStencil;
    if (useDepth || depth == nullptr || !depth->isDepth)
        return depth;
    for (const GLSurface* target : s.targets) {
        if (target != nullptr && (target->width > depth->width || target->height > depth->height))
            return depth;
    }
    return nullptr;
}

bool GLDevice_DeferDepthClear(uint32_t flags, float z, int32_t stencil)
{
    GLDeviceState& s = GLDevice_State();
    GLSurface* depth = s.depthStencil;
    // A surface in use is cleared at once, as putting it back on would cost more.
    if (depth == nullptr || depth == s.attachedDepth || GLDevice_DepthToAttach(s, false) != nullptr)
        return false;
    // What the clear would cover: the viewport within every attached image.
    int32_t right = std::min(s.viewport[0] + s.viewport[2], depth->width);
    int32_t bottom = std::min(s.viewport[1] + s.viewport[3], depth->height);
    for (const GLSurface* target : s.targets) {
        if (target != nullptr) {
            right = std::min(right, target->width);
            bottom = std::min(bottom, target->height);
        }
    }
    const int32_t left = std::max(s.viewport[0], 0);
    const int32_t top = std::max(s.viewport[1], 0);
    if (right <= left || bottom <= top)
        return true;
    const int32_t rect[4] = {left, top, right - left, bottom - top};
    // A kept clear this one does not wholly replace is made first.
    if (depth->pendingClear != 0 &&
        ((flags & depth->pendingClear) != depth->pendingClear || !Covers(rect, depth->clearRect)))
        GLDevice_MakePendingDepthClear(depth);
    depth->pendingClear = flags;
    depth->clearDepth = z;
    depth->clearStencil = stencil;
    std::copy(rect, rect + 4, depth->clearRect);
    return true;
}

void GLDevice_MakePendingDepthClear(GLSurface* depth)
{
    if (depth == nullptr || depth->pendingClear == 0)
        return;
    const GLDeviceState& s = GLDevice_State();
    const GLuint framebuffer = s.blitFramebuffer;  // holds nothing between blits
    GLDevice_Attach(framebuffer, GL_DEPTH_STENCIL_ATTACHMENT, depth);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glEnable(GL_SCISSOR_TEST);
    glScissor(depth->clearRect[0], depth->clearRect[1], depth->clearRect[2], depth->clearRect[3]);
    if (depth->pendingClear & 2)
        glClearNamedFramebufferfv(framebuffer, GL_DEPTH, 0, &depth->clearDepth);
    if (depth->pendingClear & 4)
        glClearNamedFramebufferiv(framebuffer, GL_STENCIL, 0, &depth->clearStencil);
    glDisable(GL_SCISSOR_TEST);
    GLDevice_ApplyWriteMasks();
    glNamedFramebufferRenderbuffer(framebuffer, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    depth->pendingClear = 0;
}
