// The narrow device interface: the Direct3D 9 device calls the graphics back end makes, served
// once on OpenGL 4.5 core. Everything is drawn into framebuffer objects in Direct3D orientation
// (row 0 at the top, depth 0..1); the back buffer is flipped only when it is presented. Render
// states, sampler states and transforms take Direct3D numbers and values. Only this folder
// speaks OpenGL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct SDL_Window;

// A colour target, a depth-stencil target or the image of a texture, counted like a device
// object: the creator holds one reference, every holder adds one and releases it.
struct GLSurface {
    uint32_t name = 0;  // renderbuffer, or texture when isTexture
    int32_t width = 0;
    int32_t height = 0;
    uint8_t isTexture = 0;
    uint8_t isDepth = 0;
    uint8_t ownsTexture = 0;  // the texture's name is deleted with the last reference
    int32_t references = 1;
    // A depth-stencil clear not made yet (flags as GLDevice_Clear, 0: none): its values and the
    // rectangle (x, y, width, height) it covers.
    uint32_t pendingClear = 0;
    float clearDepth = 1.0f;
    int32_t clearStencil = 0;
    int32_t clearRect[4] = {};
    // A multisampled renderbuffer (samples > 0): a colour one is drawn into in place of the image
    // it resolves into (one reference held), which gets its pixels before anything reads them.
    int32_t samples = 0;
    GLSurface* resolveTo = nullptr;
    uint8_t unresolved = 0;  // drawn into since the last resolve
};
void GLSurface_AddRef(GLSurface* surface);
// Deletes the surface when the last reference goes; nothing for nullptr.
void GLSurface_Release(GLSurface* surface);

// Pixel formats of textures and targets.
enum GLPixelFormat : int32_t {
    GL_PIXEL_BGRA8 = 0,  // bytes blue, green, red, alpha
    GL_PIXEL_BGRA4 = 1,  // 16-bit words, alpha in bits 12-15, blue in bits 0-3
    GL_PIXEL_R16F = 2,
    GL_PIXEL_R32F = 3,
    GL_PIXEL_DEPTH32 = 4,
    GL_PIXEL_DEPTH24_STENCIL8 = 5,
};

struct GLTexture {
    uint32_t name = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t format = GL_PIXEL_BGRA8;
    uint8_t heldBySurface = 0;  // a target surface deletes the name when it goes
};

// A vertex buffer in device memory.
struct GLBuffer {
    uint32_t name = 0;
    size_t bytes = 0;
    uint8_t mapped = 0;
};

// Lock modes of vertex buffers (Direct3D's lock flags).
enum GLMapMode : int32_t { GL_MAP_PLAIN = 0, GL_MAP_DISCARD = 1, GL_MAP_NO_OVERWRITE = 2 };

// One light of the fixed-function lighting; directions and positions in world space.
struct GLLight {
    int32_t type = 0;  // 1 point, 3 directional (Direct3D's numbers)
    float diffuse[4] = {0, 0, 0, 0};
    float position[3] = {0, 0, 0};
    float direction[3] = {0, 0, 0};
    float range = 0;
    float attenuation[3] = {0, 0, 0};
};

// Device.
// Makes the context for the window, the fixed-function program and a back buffer of the size.
bool GLDevice_Open(SDL_Window* window, int32_t width, int32_t height, bool vsync);
void GLDevice_Close();
bool GLDevice_IsOpen();
// New back buffer of the size (content lost) drawn with `samples` samples a pixel (0: one; else a
// count the multisample mask holds); the screen targets are bound again.
bool GLDevice_ResizeBackBuffer(int32_t width, int32_t height, int32_t samples);
void GLDevice_SetVsync(bool on);
// Shows the back buffer in the window, flipped and scaled to the window; the back buffer keeps
// its content. False when there is no window.
bool GLDevice_Present();
// The back buffer's pixels will not be read before it is cleared or copied over whole: a copy
// owed to it from the image the window holds is forgotten, so that image may go on being drawn
// in the window, and a window standing for the back buffer stops doing so without a copy.
void GLDevice_DiscardBackBuffer();
// Largest texture side and largest sample count the device takes.
int32_t GLDevice_MaxTextureSize();
int32_t GLDevice_MaxSamples();
// The sample counts a back buffer can be drawn with, measured when the device opens: bit n set
// (n = 2, 4, 8, 16) when a framebuffer of the back buffer's colour and depth-stencil formats with
// n samples is complete.
int32_t GLDevice_MultisampleMask();
// The driver's name of the renderer; nullptr when there is no device.
const char* GLDevice_RendererName();

// Targets. Set and get do not change the references of the caller; the device keeps its own.
GLSurface* GLDevice_BackBuffer();
// index 0..3; nullptr unbinds (not allowed for index 0). Binding index 0 resets the viewport to the
// whole target, as Direct3D does.
bool GLDevice_SetRenderTarget(int32_t index, GLSurface* surface);
GLSurface* GLDevice_GetRenderTarget(int32_t index);
void GLDevice_SetDepthStencil(GLSurface* surface);
GLSurface* GLDevice_GetDepthStencil();
void GLDevice_SetViewport(int32_t x, int32_t y, int32_t width, int32_t height, float minZ, float maxZ);
// flags: 1 colour, 2 depth, 4 stencil. Limited to the viewport; the colour-write mask is ignored.
void GLDevice_Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil);

// States (Direct3D render-state, sampler-state and transform numbers; values already Direct3D's).
void GLDevice_SetRenderState(int32_t state, uint32_t value);
void GLDevice_SetSamplerState(int32_t stage, int32_t state, uint32_t value);
// Stage 0: texture times diffuse (true) or the texture alone.
void GLDevice_SetTextureModulate(bool modulate);
// 2 view, 3 projection, 256 world; row-major with row vectors, as Direct3D.
void GLDevice_SetTransform(int32_t which, const float matrix[16]);
void GLDevice_SetLight(int32_t index, const GLLight& light);
void GLDevice_EnableLight(int32_t index, bool on);
// The light as set (a default one when never set) and whether it is on.
bool GLDevice_GetLight(int32_t index, GLLight& light);

// Textures and surfaces.
GLTexture* GLDevice_CreateTexture(int32_t width, int32_t height, int32_t format);
void GLDevice_FreeTexture(GLTexture* texture);
// Writes a rectangle of level 0 from rows `pitch` bytes apart (pixels of the texture's format).
bool GLDevice_UploadTexture(GLTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height, const void* pixels,
                            int32_t pitch);
// Stage 0..7; nullptr unbinds.
void GLDevice_BindTexture(int32_t stage, GLTexture* texture);
// A new surface (one reference) showing the texture's image.
GLSurface* GLDevice_TextureSurface(GLTexture* texture);
// A new surface (one reference) that draws into the texture's image and keeps that image while
// it is held, also after the texture is freed (a target still bound or saved draws into it, not
// into a later texture given the same name).
GLSurface* GLDevice_TargetSurface(GLTexture* texture);
// samples 0: one sample a pixel.
GLSurface* GLDevice_CreateColourTarget(int32_t width, int32_t height, int32_t format, int32_t samples = 0);
// A new surface (one reference) owning a texture of its own, drawn into like a texture target's.
GLSurface* GLDevice_CreateTextureTarget(int32_t width, int32_t height, int32_t format);
GLSurface* GLDevice_CreateDepthStencil(int32_t width, int32_t height, int32_t samples = 0);
// A new surface (one reference) with `samples` samples a pixel, drawn into in place of `image` (a
// texture surface of the format, which it holds): every read, copy or sampling of either takes
// the drawing resolved into the image, resolving only when something was drawn since the last
// time. Transparent black to start with. nullptr when the device cannot make it.
GLSurface* GLDevice_CreateMultisampleTarget(GLSurface* image, int32_t format, int32_t samples);
// Resolves a multisampled surface into its image now (when drawn into since the last time).
void GLDevice_Resolve(GLSurface* surface);
// Copies (stretching) a rectangle of one surface onto a rectangle of another; rectangles as
// left, top, right, bottom.
bool GLDevice_Blit(GLSurface* source, const int32_t sourceRect[4], GLSurface* destination,
                   const int32_t destinationRect[4], bool linear);
// Copies the top-left width x height of `source` onto colour target 0 when drawing it there as an
// opaque white quad over world (0, 0)-(width, height) would put exactly those pixels there: the
// target alone, of that size, world units mapping to its pixels one to one, and no state that
// changes a pixel on the way. False, having done nothing, otherwise. `texture` is the texture
// record of `source` (nullptr: none); onto the back buffer the copy is made only when needed.
bool GLDevice_CopyOntoTarget(GLSurface* source, GLTexture* texture, int32_t width, int32_t height);
// Reads a rectangle as bytes blue, green, red, alpha, rows `pitch` bytes apart, top row first,
// once every copy and drawing queued before has been finished.
bool GLDevice_ReadSurface(GLSurface* surface, int32_t x, int32_t y, int32_t width, int32_t height, void* out,
                          int32_t pitch);

// Vertex buffers and drawing.
GLBuffer* GLDevice_CreateBuffer(size_t bytes);
void GLDevice_ReleaseBuffer(GLBuffer* buffer);
void* GLDevice_MapBuffer(GLBuffer* buffer, size_t offset, size_t bytes, int32_t mode);
void GLDevice_UnmapBuffer(GLBuffer* buffer);
// The draw kind of quads: four vertices a quad (TL, TR, BR, BL) drawn as the triangles TL, TR, BR
// and BR, BL, TL; `primitives` counts the triangles.
constexpr int32_t kGLQuadList = 7;
// Draws `primitives` primitives of Direct3D kind 1..6 (or kGLQuadList) from vertices of the FVF layout (0x42,
// 0x142, 0x152 or another XYZ / XYZRHW combination) starting at the byte offset.
void GLDevice_Draw(int32_t kind, GLBuffer* buffer, size_t byteOffset, uint32_t fvf, int32_t stride, int32_t primitives);
// Vertex layouts of the game's own formats, named by ids with bit 24 set; GLDevice_Draw takes such
// an id in place of an FVF code. Attributes read floats, colour words (bytes blue, green, red,
// alpha, normalised) or four plain bytes at their offset; locations 0..3 are the fixed-function
// program's position, normal, colour and texture coordinate.
constexpr uint32_t kGLCustomLayoutBit = 0x1000000;
enum GLAttributeKind : int32_t { GL_ATTRIBUTE_FLOATS = 0, GL_ATTRIBUTE_COLOUR = 1, GL_ATTRIBUTE_BYTES = 2 };
struct GLVertexAttribute {
    uint32_t location = 0;  // 0..15
    int32_t components = 0;  // 1..4
    int32_t kind = GL_ATTRIBUTE_FLOATS;
    uint32_t offset = 0;
};
// Defines (or replaces) the layout of an id; attributes beyond 16 or of bad locations are ignored.
void GLDevice_DefineVertexLayout(uint32_t id, const GLVertexAttribute* attributes, int32_t count);
bool GLDevice_HasVertexLayout(uint32_t id);
// Programs of the games' shaders from GLSL 4.4 texts whose stages keep their globals in uniform
// blocks at binding points 1 (vertex) and 2 (fragment), of the given sizes in bytes (kept as whole
// 16-byte registers). nullptr with the reason when a stage's globals exceed the device's uniform
// block (checked before anything is made), a stage does not compile or the program does not link.
struct GLShaderProgram;
GLShaderProgram* GLDevice_CreateShaderProgram(const char* vertex, const char* fragment, const int64_t blockBytes[2],
                                              std::string& errors);
void GLDevice_FreeShaderProgram(GLShaderProgram* program);
// Draws go through this program (nullptr: the fixed-function one) until another is chosen.
void GLDevice_UseShaderProgram(GLShaderProgram* program);
GLShaderProgram* GLDevice_ShaderProgramInUse();
// Writes bytes of a stage's (0 vertex, 1 fragment) registers, sent before the next draw; the
// part past the registers is left out.
void GLDevice_WriteShaderRegisters(GLShaderProgram* program, int32_t stage, size_t offset, const void* data,
                                   size_t bytes);
// Reads back bytes of a stage's registers as last written; false outside them.
bool GLDevice_ReadShaderRegisters(const GLShaderProgram* program, int32_t stage, size_t offset, void* out,
                                  size_t bytes);

// Waits until the device has done all the work it was given.
void GLDevice_Finish();
// Device draw calls since the device was opened.
uint64_t GLDevice_DrawCallCount();
