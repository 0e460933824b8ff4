// Textures, colour and depth-stencil targets, copies between surfaces and read-backs. Pixels are
// bytes blue, green, red, alpha (or 16-bit words with alpha on top), rows top down.
#include "Graphics_API/GL/Graphics_StateGL.h"

#include <algorithm>

namespace {

struct FormatInfo {
    GLenum internal;
    GLenum format;
    GLenum type;
    int32_t bytes;
};

FormatInfo Format(int32_t format)
{
    switch (format) {
    case GL_PIXEL_BGRA4:
        return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2};
    case GL_PIXEL_R16F:
        return {GL_R16F, GL_BGRA, GL_UNSIGNED_BYTE, 4};
    case GL_PIXEL_R32F:
        return {GL_R32F, GL_BGRA, GL_UNSIGNED_BYTE, 4};
    case GL_PIXEL_DEPTH32:
        return {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, 4};
    case GL_PIXEL_DEPTH24_STENCIL8:
        return {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, 4};
    default:
        return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4};
    }
}

bool SizeOk(int32_t width, int32_t height)
{
    const int32_t limit = GLDevice_MaxTextureSize();
    return width >= 1 && height >= 1 && width <= limit && height <= limit;
}

}  // namespace

GLTexture* GLDevice_CreateTexture(int32_t width, int32_t height, int32_t format)
{
    if (!GLDevice_IsOpen() || !SizeOk(width, height))
        return nullptr;
    auto* texture = new GLTexture;
    glCreateTextures(GL_TEXTURE_2D, 1, &texture->name);
    glTextureStorage2D(texture->name, 1, Format(format).internal, width, height);
    glTextureParameteri(texture->name, GL_TEXTURE_MAX_LEVEL, 0);
    texture->width = width;
    texture->height = height;
    texture->format = format;
    return texture;
}

void GLDevice_FreeTexture(GLTexture* texture)
{
    if (texture == nullptr)
        return;
    GLDevice_BeforeTextureChange(texture);
    GLDevice_ForgetBoundTexture(texture);
    // Deleting a texture also unbinds it from every unit.
    if (GLDevice_IsOpen() && !texture->heldBySurface)
        glDeleteTextures(1, &texture->name);
    delete texture;
}

bool GLDevice_UploadTexture(GLTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height, const void* pixels,
                            int32_t pitch)
{
    if (!GLDevice_IsOpen() || texture == nullptr || pixels == nullptr || width <= 0 || height <= 0 || x < 0 || y < 0 ||
        x + width > texture->width || y + height > texture->height)
        return false;
    const FormatInfo info = Format(texture->format);
    if (pitch <= 0 || pitch % info.bytes != 0)
        return false;
    GLDevice_BeforeTextureChange(texture);
    GLDevice_ResolveTextureImage(texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch / info.bytes);
    glTextureSubImage2D(texture->name, 0, x, y, width, height, info.format, info.type, pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Later drawing into a multisampled target of this image starts from these pixels.
    GLDevice_RefreshFromTextureImage(texture);
    return true;
}

void GLDevice_BindTexture(int32_t stage, GLTexture* texture)
{
    GLDeviceState& s = GLDevice_State();
    if (s.context == nullptr || stage < 0 || stage >= 8)
        return;
    glBindTextureUnit(static_cast<GLuint>(stage), texture != nullptr ? texture->name : 0);
    s.boundTextures[stage] = texture;
    if (stage == 0) {
        const int32_t bound = texture != nullptr ? 1 : 0;
        if (s.fixed.switches[0] != bound) {
            s.fixed.switches[0] = bound;
            s.fixedDirty = true;
        }
    }
}

GLSurface* GLDevice_TextureSurface(GLTexture* texture)
{
    if (texture == nullptr)
        return nullptr;
    auto* surface = new GLSurface;
    surface->name = texture->name;
    surface->width = texture->width;
    surface->height = texture->height;
    surface->isTexture = 1;
    surface->isDepth = texture->format == GL_PIXEL_DEPTH32 || texture->format == GL_PIXEL_DEPTH24_STENCIL8;
    return surface;
}

GLSurface* GLDevice_TargetSurface(GLTexture* texture)
{
    GLSurface* surface = GLDevice_TextureSurface(texture);
    if (surface != nullptr) {
        surface->ownsTexture = 1;
        texture->heldBySurface = 1;
    }
    return surface;
}

GLSurface* GLDevice_CreateColourTarget(int32_t width, int32_t height, int32_t format, int32_t samples)
{
    if (!GLDevice_IsOpen() || !SizeOk(width, height) || samples < 0 || samples > GLDevice_MaxSamples())
        return nullptr;
    auto* surface = new GLSurface;
    glCreateRenderbuffers(1, &surface->name);
    if (samples > 0) {
        while (glGetError() != GL_NO_ERROR) {
        }
        glNamedRenderbufferStorageMultisample(surface->name, samples, Format(format).internal, width, height);
        surface->samples = samples;
    } else {
        glNamedRenderbufferStorage(surface->name, Format(format).internal, width, height);
    }
    surface->width = width;
    surface->height = height;
    surface->isDepth = format == GL_PIXEL_DEPTH32 || format == GL_PIXEL_DEPTH24_STENCIL8;
    if (samples > 0 && glGetError() != GL_NO_ERROR) {
        GLSurface_Release(surface);
        return nullptr;
    }
    return surface;
}

GLSurface* GLDevice_CreateTextureTarget(int32_t width, int32_t height, int32_t format)
{
    GLTexture* texture = GLDevice_CreateTexture(width, height, format);
    GLSurface* surface = GLDevice_TargetSurface(texture);
    // The surface keeps the image; the record goes.
    GLDevice_FreeTexture(texture);
    return surface;
}

GLSurface* GLDevice_CreateDepthStencil(int32_t width, int32_t height, int32_t samples)
{
    return GLDevice_CreateColourTarget(width, height, GL_PIXEL_DEPTH24_STENCIL8, samples);
}

bool GLDevice_Blit(GLSurface* source, const int32_t sourceRect[4], GLSurface* destination,
                   const int32_t destinationRect[4], bool linear)
{
    GLDeviceState& s = GLDevice_State();
    if (s.context == nullptr || source == nullptr || destination == nullptr || source->isDepth || destination->isDepth)
        return false;
    GLDevice_BeforeCopy(source, destination);
    // A multisampled surface takes part only in a copy of one size: samples copy as they are
    // between surfaces of one count; otherwise the copy reads the source's resolved image, and
    // writes a destination's image, copied back into its samples afterwards.
    const bool sameSize = sourceRect[2] - sourceRect[0] == destinationRect[2] - destinationRect[0] &&
                          sourceRect[3] - sourceRect[1] == destinationRect[3] - destinationRect[1];
    if (source->samples == 0 || source->samples != destination->samples || !sameSize)
        source = GLDevice_ResolvedImage(source);
    GLSurface* into = destination;
    if (destination->samples > 0 && !sameSize)
        into = GLDevice_ResolvedImage(destination);
    const bool plain = source->samples == 0 && into->samples == 0;
    GLDevice_Attach(s.readFramebuffer, GL_COLOR_ATTACHMENT0, source);
    GLDevice_Attach(s.blitFramebuffer, GL_COLOR_ATTACHMENT0, into);
    glNamedFramebufferReadBuffer(s.readFramebuffer, GL_COLOR_ATTACHMENT0);
    glNamedFramebufferDrawBuffer(s.blitFramebuffer, GL_COLOR_ATTACHMENT0);
    glBlitNamedFramebuffer(s.readFramebuffer, s.blitFramebuffer, sourceRect[0], sourceRect[1], sourceRect[2],
                           sourceRect[3], destinationRect[0], destinationRect[1], destinationRect[2],
                           destinationRect[3], GL_COLOR_BUFFER_BIT, linear && plain ? GL_LINEAR : GL_NEAREST);
    // Leave no texture attached: it may be freed before the next copy.
    GLDevice_Attach(s.readFramebuffer, GL_COLOR_ATTACHMENT0, nullptr);
    GLDevice_Attach(s.blitFramebuffer, GL_COLOR_ATTACHMENT0, nullptr);
    if (into != destination)
        GLDevice_RefreshFromImage(destination);
    else
        GLDevice_MarkDrawn(destination);
    return true;
}

bool GLDevice_ReadSurface(GLSurface* surface, int32_t x, int32_t y, int32_t width, int32_t height, void* out,
                          int32_t pitch)
{
    GLDeviceState& s = GLDevice_State();
    if (s.context == nullptr || surface == nullptr || out == nullptr || surface->isDepth || width <= 0 || height <= 0 ||
        x < 0 || y < 0 || int64_t{x} + width > surface->width || int64_t{y} + height > surface->height ||
        pitch < int64_t{width} * 4 ||
        pitch % 4 != 0)
        return false;
    GLDevice_BeforeRead(surface);
    surface = GLDevice_ResolvedImage(surface);
    while (glGetError() != GL_NO_ERROR) {
    }
    // Every read-back comes here: all work queued before it is finished first. A driver that
    // fills pixels on threads of its own (llvmpipe) does not always make a read wait for a copy
    // into the image still in its queue behind earlier drawing, and the read then gave the image
    // as it was before the copy.
    glFinish();
    GLDevice_Attach(s.readFramebuffer, GL_COLOR_ATTACHMENT0, surface);
    glNamedFramebufferReadBuffer(s.readFramebuffer, GL_COLOR_ATTACHMENT0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.readFramebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, pitch / 4);
    glReadPixels(x, y, width, height, GL_BGRA, GL_UNSIGNED_BYTE, out);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    GLDevice_Attach(s.readFramebuffer, GL_COLOR_ATTACHMENT0, nullptr);
    return glGetError() == GL_NO_ERROR;
}
