// State shared by the OpenGL device files: the context, the targets, and the fixed-function
// program's uniform block.
#pragma once

#include "Graphics_API/GL/Graphics_DeviceGL.h"
#include "Support/Support_Vector.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

// Direct3D render-state numbers this device honours.
enum GLRenderStateNumber : int32_t {
    RS_ZENABLE = 7,
    RS_FILLMODE = 8,
    RS_SHADEMODE = 9,
    RS_ZWRITEENABLE = 14,
    RS_ALPHATESTENABLE = 15,
    RS_SRCBLEND = 19,
    RS_DESTBLEND = 20,
    RS_CULLMODE = 22,
    RS_ZFUNC = 23,
    RS_ALPHAREF = 24,
    RS_ALPHAFUNC = 25,
    RS_ALPHABLENDENABLE = 27,
    RS_FOGENABLE = 28,
    RS_FOGCOLOR = 34,
    RS_FOGTABLEMODE = 35,
    RS_FOGSTART = 36,
    RS_FOGEND = 37,
    RS_RANGEFOGENABLE = 48,
    RS_STENCILENABLE = 52,
    RS_STENCILFAIL = 53,
    RS_STENCILZFAIL = 54,
    RS_STENCILPASS = 55,
    RS_STENCILFUNC = 56,
    RS_STENCILREF = 57,
    RS_STENCILMASK = 58,
    RS_STENCILWRITEMASK = 59,
    RS_LIGHTING = 137,
    RS_AMBIENT = 139,
    RS_FOGVERTEXMODE = 140,
    RS_COLORWRITEENABLE = 168,
    RS_BLENDOP = 171,
};

// The fixed-function switches and values as the program reads them (std140 layout).
struct GLFixedState {
    float worldView[16];
    float projection[16];
    float viewport[4];   // x, y, width, height of the viewport
    float fogColour[4];  // r, g, b, a
    float ambient[4];
    float fog[4];          // start, end, mode (0 off, 1 table, 2 vertex), range
    int32_t switches[4];   // texture bound, modulate, flat shading, pre-transformed positions
    int32_t switches2[4];  // alpha test, alpha function, lighting, alpha reference
    float lightDiffuse[8][4];
    float lightPosition[8][4];     // view space; w: 0 off, 1 point, 2 directional
    float lightDirection[8][4];    // view space, towards the light
    float lightAttenuation[8][4];  // range, a0, a1, a2
};

struct GLDeviceState {
    SDL_Window* window = nullptr;
    void* context = nullptr;
    GLuint program = 0;            // the variant in use
    GLuint programs[128] = {};     // variants by switches, built when first drawn with
    GLuint vertexShaders[8] = {};  // by lighting, fog and pre-transformed positions
    GLuint uniformBuffer = 0;
    GLuint vertexArray = 0;
    GLuint quadIndices = 0;         // the index list of quad batches (0: none yet)
    int32_t quadIndexCapacity = 0;  // quads it holds
    GLuint drawFramebuffer = 0;
    GLuint readFramebuffer = 0;
    GLuint blitFramebuffer = 0;
    GLuint samplers[8] = {};
    uint32_t layoutFvf = 0xFFFFFFFF;  // the layout the vertex array describes

    GLSurface* backBuffer = nullptr;
    GLSurface* backDepth = nullptr;
    GLSurface* targets[4] = {};
    GLSurface* depthStencil = nullptr;
    const GLSurface* attachedDepth = nullptr;  // what the draw framebuffer holds of depthStencil
    bool framebufferDirty = true;
    const GLTexture* boundTextures[8] = {};  // what each stage samples
    GLTexture* feedbackCopies[8] = {};       // per stage, made when a draw samples its own target
    // The image the back buffer stands for until its copy is made (one reference held), and the
    // texture record naming that image (nullptr: none known).
    GLSurface* deferredSource = nullptr;
    GLTexture* deferredTexture = nullptr;
    // The texture target whose image the window's framebuffer holds instead of its texture (one
    // reference held; Graphics_WindowImageGL.cpp), whether that framebuffer can (it stores pixels
    // as targets do and keeps them through a swap), and whether it is the draw framebuffer now.
    GLSurface* windowImage = nullptr;
    bool windowCanHold = false;
    bool drawingToWindow = false;

    int32_t viewport[4] = {0, 0, 0, 0};
    GLFixedState fixed{};
    bool fixedDirty = true;
    Matrix4 world{};
    Matrix4 view{};
    GLLight lights[8];
    uint8_t lightOn[8] = {};
    bool lightsDirty = true;

    // Render-state values the program and the blend, depth and stencil set-up derive from.
    uint32_t renderState[256] = {};
    uint64_t drawCalls = 0;
    int64_t verticesSinceFlush = 0;  // vertices drawn since the queued work was last handed on
    int32_t maxTextureSize = 4096;
    int32_t maxSamples = 0;
    int32_t maxUniformBlockBytes = 16384;  // the least OpenGL allows, until the driver says
    int32_t multisampleMask = 0;
    // Live multisampled colour surfaces, and those of them drawn into since their last resolve
    // (Graphics_MultisampleGL.cpp); both empty while nothing is multisampled.
    std::vector<GLSurface*> multisampled;
    std::vector<GLSurface*> unresolved;
};

GLDeviceState& GLDevice_State();

// Whether two surfaces name one image.
bool GLSurface_SameImage(const GLSurface* a, const GLSurface* b);

// Binds the draw framebuffer with the current targets (after a change of targets). The
// depth-stencil surface is attached while `useDepth` (the work tests, writes or clears depth or
// stencil), or when it is smaller than a colour target, as it then limits the area drawn.
void GLDevice_BindTargets(bool useDepth);
// The depth-stencil surface to attach for work that does or does not use it (Graphics_DepthClearGL.cpp).
GLSurface* GLDevice_DepthToAttach(const GLDeviceState& s, bool useDepth);
// A clear of depth or stencil (flags 2, 4) while the depth-stencil surface is off the framebuffer
// is kept on the surface until a draw or clear uses it; false when it must be made now.
bool GLDevice_DeferDepthClear(uint32_t flags, float z, int32_t stencil);
// Makes the surface's kept clear.
void GLDevice_MakePendingDepthClear(GLSurface* depth);
// Attaches a surface to a framebuffer at a colour or the depth attachment point.
void GLDevice_Attach(GLuint framebuffer, GLenum attachment, GLSurface* surface);
// Stages that sample a texture the draw also draws into are bound to a copy of it; the mask
// of those stages goes to GLDevice_EndFeedbackGuard after the draw, which binds them back.
uint32_t GLDevice_GuardFeedback();
void GLDevice_EndFeedbackGuard(uint32_t swapped);
// A texture going away is no stage's any more.
void GLDevice_ForgetBoundTexture(const GLTexture* texture);
void GLDevice_FreeFeedbackCopies();
// The deferred copy onto the back buffer (Graphics_DeferredCopyGL.cpp). Defer makes the back
// buffer stand for the top-left of the source (a texture target at least its size); Settle makes
// the copy now; Drop forgets it (the back buffer's content goes).
void GLDevice_DeferCopy(GLSurface* source, GLTexture* texture);
void GLDevice_SettleDeferredCopy();
void GLDevice_DropDeferredCopy();
// What the window is to show: the deferred source, else the back buffer.
GLSurface* GLDevice_ShownSurface();
// Called before the device draws into the bound targets, clears them (flags as GLDevice_Clear),
// copies between surfaces, reads a surface, or writes or frees a texture: each makes the copy
// where the work would see or change either image.
void GLDevice_BeforeDraw();
void GLDevice_BeforeClear(uint32_t flags);
void GLDevice_BeforeCopy(const GLSurface* source, const GLSurface* destination);
void GLDevice_BeforeRead(const GLSurface* surface);
void GLDevice_BeforeTextureChange(const GLTexture* texture);
// Multisampled surfaces (Graphics_MultisampleGL.cpp). The mask of sample counts the back buffer's
// formats take; a surface going away leaves the lists; the image a read or copy takes (a
// multisampled surface resolved into its image, any other surface itself); before a draw, the
// images its stages sample are resolved; after a draw or colour clear, the bound multisampled
// targets are marked drawn into. Around a write into a texture's image, the drawing still owed to
// it is resolved first and the image copied into its multisampled surface afterwards.
int32_t GLDevice_MeasureMultisampleMask(int32_t maxSamples);
void GLDevice_ForgetMultisampled(GLSurface* surface);
GLSurface* GLDevice_ResolvedImage(GLSurface* surface);
void GLDevice_ResolveSampled();
void GLDevice_MarkTargetsDrawn();
void GLDevice_MarkDrawn(GLSurface* surface);
void GLDevice_ResolveTextureImage(const GLTexture* texture);
void GLDevice_RefreshFromImage(GLSurface* surface);
void GLDevice_RefreshFromTextureImage(const GLTexture* texture);
// Describes a custom layout (GLDevice_DefineVertexLayout) to the vertex array.
void GLDevice_SetCustomLayout(GLDeviceState& s, uint32_t id);
// The window's framebuffer standing for a texture target (Graphics_WindowImageGL.cpp). While it
// does, drawing into the target alone goes straight into the window, rows turned over, and
// presenting the target shows it with no copy; the target's texture gets the pixels only when
// something else needs them.
// Called on a colour clear over the whole of colour target 0, before the deferred copy's own
// handling: true when it dealt with the clear's effect on the deferred copy.
bool GLDevice_WindowBeforeClear();
// After such a clear of the image the window showed: the window takes over colour target 0's image
// when it holds nothing else.
void GLDevice_WindowTakeImage();
// Whether the draw about to be made goes into the window (settling the image first when the draw
// cannot, e.g. with depth or more targets); `depth` is what would be attached.
bool GLDevice_WindowTakesDraw(const GLSurface* depth);
// The image goes into its texture when a bound stage samples it, or before a copy, read or
// texture change touching it.
void GLDevice_WindowBeforeSampling();
void GLDevice_WindowBeforeUse(const GLSurface* surface);
void GLDevice_WindowBeforeTextureChange(const GLTexture* texture);
// The back buffer's image goes with no copy (a copy or clear covers all of it).
void GLDevice_WindowBackBufferReplaced();
// Makes the copy into the texture now and frees the window; Drop forgets the image.
void GLDevice_SettleWindowImage();
void GLDevice_DropWindowImage();
// Viewport and scissor rectangles (x, y from the top) as the bound framebuffer takes them.
void GLDevice_ApplyViewport();
// Binds the window's framebuffer (its orientation with it) or the draw framebuffer.
void GLDevice_SetDrawingToWindow(bool on);
void GLDevice_SetScissor(const int32_t rect[4]);
// Program, uniform block and vertex array (Graphics_ProgramGL.cpp).
bool GLDevice_CreateProgram();
void GLDevice_DestroyProgram();
// Sends the fixed-function block when it changed, then binds the game's shader program in use
// with its changed registers.
void GLDevice_UploadFixedState();
void GLDevice_ApplyShaderProgram();
// The device goes: shader programs drop their names and link again when next used.
void GLDevice_ForgetShaderPrograms();
// The Direct3D render states at their device defaults, sent to OpenGL.
void GLDevice_ResetRenderStates();
// The colour, depth and stencil write masks the render states ask for (a clear changes them).
void GLDevice_ApplyWriteMasks();
// Red, green, blue and alpha 0..1 of an ARGB word.
void GLDevice_ColourToFloats(uint32_t argb, float out[4]);
