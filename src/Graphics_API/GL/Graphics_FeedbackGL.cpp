// Render targets draw straight into their textures. A draw that samples a texture it is also
// drawing into would read and write the same pixels; such a stage samples a copy of the texture
// taken just before the draw instead.
#include "Graphics_API/GL/Graphics_StateGL.h"

namespace {

bool IsDrawnInto(const GLDeviceState& s, const GLTexture* texture)
{
    for (const GLSurface* target : s.targets) {
        if (target != nullptr && target->isTexture && target->name == texture->name)
            return true;
    }
    return false;
}

// The stage's copy texture, made again when the size or format differs.
GLTexture* CopyFor(GLDeviceState& s, int32_t stage, const GLTexture* texture)
{
    GLTexture*& copy = s.feedbackCopies[stage];
    if (copy != nullptr &&
        (copy->width != texture->width || copy->height != texture->height || copy->format != texture->format)) {
        GLDevice_FreeTexture(copy);
        copy = nullptr;
    }
    if (copy == nullptr)
        copy = GLDevice_CreateTexture(texture->width, texture->height, texture->format);
    return copy;
}

}  // namespace

uint32_t GLDevice_GuardFeedback()
{
    GLDeviceState& s = GLDevice_State();
    uint32_t swapped = 0;
    for (int32_t stage = 0; stage < 8; ++stage) {
        const GLTexture* texture = s.boundTextures[stage];
        if (texture == nullptr || !IsDrawnInto(s, texture))
            continue;
        GLTexture* copy = CopyFor(s, stage, texture);
        if (copy == nullptr)
            continue;
        glCopyImageSubData(texture->name, GL_TEXTURE_2D, 0, 0, 0, 0, copy->name, GL_TEXTURE_2D, 0, 0, 0, 0,
                           texture->width, texture->height, 1);
        glBindTextureUnit(static_cast<GLuint>(stage), copy->name);
        swapped |= 1u << stage;
    }
    return swapped;
}

void GLDevice_EndFeedbackGuard(uint32_t swapped)
{
    GLDeviceState& s = GLDevice_State();
    for (int32_t stage = 0; stage < 8; ++stage) {
        if (swapped & (1u << stage))
            glBindTextureUnit(static_cast<GLuint>(stage), s.boundTextures[stage]->name);
    }
}

void GLDevice_ForgetBoundTexture(const GLTexture* texture)
{
    GLDeviceState& s = GLDevice_State();
    for (int32_t stage = 0; stage < 8; ++stage) {
        if (s.boundTextures[stage] != texture)
            continue;
        s.boundTextures[stage] = nullptr;
        if (s.context != nullptr)
            glBindTextureUnit(static_cast<GLuint>(stage), 0);
    }
}

void GLDevice_FreeFeedbackCopies()
{
    for (GLTexture*& copy : GLDevice_State().feedbackCopies) {
        GLDevice_FreeTexture(copy);
        copy = nullptr;
    }
}
