// The graphics back end (the Direct3D 9 device layer) beyond what the rest of the engine calls
// through Graphics/Graphics_Interface.h: device and display state, textures and render targets, the render
// and sampler caches, the matrix store and the vertex batcher.
#pragma once

#include "Graphics/Graphics_Interface.h"

#include <cstddef>
#include <cstdint>

struct GLTexture;
struct GLSurface;
struct GLBuffer;

// A device texture: every texture-table slot points at one.
struct D3DTexture {
    int32_t format = 0;       // engine format code 0..11 (21 and 26 name Direct3D formats)
    uint32_t packedSize = 0;  // bits 0-12 width - 1, 13-25 height - 1, 26-31 mip levels - 1
    uint32_t flags = 0;       // bit 0 target content to resolve; bit 3 default pool; bit 4 managed pool
    GLTexture* texture = nullptr;
    GLSurface* surface = nullptr;  // what drawing goes into: a target's own colour surface, else the texture
    GLSurface* depth = nullptr;    // a render target's depth-stencil
    uint8_t* system = nullptr;     // the system-memory copy, aligned to 16 bytes

    int32_t Width() const { return static_cast<int32_t>(packedSize & 0x1FFF) + 1; }
    int32_t Height() const { return static_cast<int32_t>((packedSize >> 13) & 0x1FFF) + 1; }
    int32_t Levels() const { return static_cast<int32_t>(packedSize >> 26) + 1; }
};

constexpr uint32_t kTextureResolvePending = 1;
constexpr uint32_t kTextureDefaultPool = 8;
constexpr uint32_t kTextureManagedPool = 16;

// What texture creation tells the texture table.
struct TextureInfo {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
    int32_t mipLevels = 0;
    int32_t format = 0;
    int32_t resourceType = 0;
    int32_t fileFormat = 0;
};

// Device and display state of the back end.
struct GraphicsDeviceState {
    SDL_Window* window = nullptr;
    uint8_t fullscreen = 0;
    uint8_t fullscreenMirror = 0;  // read by the keyboard hook
    int32_t backBufferWidth = 640;
    int32_t backBufferHeight = 480;
    int32_t screenWidth = 640;
    int32_t screenHeight = 480;
    int32_t windowedWidth = 640;
    int32_t windowedHeight = 480;
    int32_t pendingWidth = -1;  // a size the window code asked for, applied at the next reset
    int32_t pendingHeight = -1;
    int32_t restoreWidth = -1;  // the windowed size to go back to after full screen
    int32_t restoreHeight = -1;
    int32_t viewport[4] = {-1, -1, -1, -1};
    float viewArea[5] = {-1, -1, -1, -1, -1};  // x, y, width, height, angle
    float projectionNear = 1.0f;
    float projectionFar = 32000.0f;
    uint8_t orthographic = 0;
    int32_t sceneDepth = 0;
    int64_t presentDuration = 0;  // microseconds the last present took
    uint8_t manualClears = 0;
    uint8_t showWindow = 1;
    uint8_t skipCentring = 0;
    uint8_t vsync = 0;        // wanted vertical sync
    int32_t multisample = 0;  // wanted sample count
    int32_t samples = 0;      // the count the last reset applied: the back buffer's and new targets'
    int32_t swapEffect = 3;   // wanted: 3 copy, 1 discard
    uint8_t keepAspect = 0;
    uint32_t displayFlags = 0;
    int32_t renderTargetCount = 4;
    int32_t whiteTexture = -1;  // texture-table id of the 1 x 1 opaque white texture; -1 once its
                                // slot is freed
    int64_t frameClockStart = 0;
    int64_t frameClockLast = 0;
};
extern GraphicsDeviceState g_GraphicsDevice;

// Vertex layouts.
constexpr uint32_t kFvfVertex2D = 0x42;
constexpr uint32_t kFvfVertex2DTextured = 0x142;
constexpr uint32_t kFvfVertex3D = 0x152;
constexpr int32_t kCustomFormatBit = 0x1000000;

struct Vertex2D {
    float x, y, z;
    uint32_t colour;
};
struct Vertex2DTextured {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
struct Vertex3D {
    float x, y, z;
    float nx, ny, nz;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(Vertex2D) == 16 && sizeof(Vertex2DTextured) == 24 && sizeof(Vertex3D) == 36);

namespace Graphics {
// Device and frame.
bool IsOpen();
bool Reset();
void BeginScene();
void EndScene();
bool Present();
// What the back buffer holds now will not be read: it is cleared or drawn over whole first.
void DiscardBackBuffer();
bool ShowPendingWindow();
// In full screen, switches to windowed mode so a dialog can be seen; otherwise nothing.
void LeaveFullscreenForDialog();
void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height);
// colour 0xAABBGGRR; mask 1 colour, 2 depth, 4 stencil. Depth clears to 1.0 and stencil to 0.
void Clear(uint32_t colour, uint32_t mask);
bool ShadersSupported();
// 1 table fog, 2 vertex fog, 0 none.
int32_t GetFogMode();
void InitFrameTiming();
void UpdateFrameTiming();
void ReleaseDevice();
void PostInit();

// Render and sampler states (Direct3D numbers below the engine's).
// Forgets what the device was sent (start-up).
void ResetDeviceStateCache();
void SetRenderStateF(int32_t d3dState, float value);
void SetRenderStateDirect(int32_t d3dState, uint32_t value);
void SetSamplerState(int32_t stage, int32_t state, uint32_t value);
// kind 0 magnification, 1 minification (0 linear), 2 address u, 3 address v (0 wrap).
void SetTextureSampling(int32_t stage, int32_t kind, uint32_t value);
void SetDefaultRenderStates();
void SetTextureBlending(bool on);
// The Direct3D value last sent for a render state (the device-side cache).
uint32_t GetDeviceRenderState(int32_t d3dState);
uint32_t GetDeviceSamplerState(int32_t stage, int32_t state);

// Matrix store: 0 view, 1 projection, 2 world, 3 world-view, 4 world-view-projection (the derived
// two are kept for the shaders' matrix uniform).
const float* GetStoredMatrix(int32_t index);
// Pixel offsets of lines and outlines (x, y).
extern float PixelOffset[2];

// Lights; index taken modulo 8 (negative indices wrap to 0..7).
void SetAmbientLight(uint32_t colour);
void DefineDirectionalLight(int32_t index, float dx, float dy, float dz, uint32_t colour);
void DefinePointLight(int32_t index, float x, float y, float z, float range, uint32_t colour);
void EnableLight(int32_t index, bool on);

// Batching.
int32_t VertexSizeFromFVF(int32_t format);
// The FVF code of a vertex size 16, 24 or 36 (the engine's fixed layouts); other formats unchanged.
int32_t FvfOfFormat(int32_t format);
// A batch kind beside Direct3D's 1..6: four vertices a quad (TL, TR, BR, BL), drawn as the
// triangles TL, TR, BR and BR, BL, TL through a shared index list, so a quad sends four vertices
// through the device instead of six.
constexpr int32_t kQuadList = 7;
int32_t PrimitiveCount(int32_t kind, int32_t vertices);
void ResetFrameBuffers();
// Draws the open batch first when it uses this texture (before the texture goes away).
void ForgetBatchTexture(D3DTexture* texture);
void FreePoolBuffers();
// The base texture stage every batch binds its texture to.
extern int32_t BaseTextureStage;
// Device draw calls of batches (the profiler's counter). The reset, as a frame begins, keeps the
// count it clears as the last frame's.
int32_t GetDrawCallCount();
void ResetDrawCallCount();
int32_t GetLastFrameDrawCallCount();
// Counts a device draw made outside the batcher (script vertex buffers).
void CountDrawCall();
// Sets the buffer workaround byte and, with it, the minimum pool capacity for later frames.
void SetBufferWorkaround(bool on);
// Number of pool vertex buffers and the capacity (vertices) of one of them.
int32_t GetPoolBufferCount();
int32_t GetPoolBufferCapacity(int32_t index);

// Textures and render targets.
D3DTexture* CreateTexture(int32_t width, int32_t height, int32_t levels, uint32_t flags, int32_t formatCode);
D3DTexture* CreateTextureFromMemory(const void* data, size_t size, TextureInfo* info, int32_t formatCode);
D3DTexture* UploadTexture(const uint32_t* pixels, int32_t width, int32_t height, TextureInfo* info);
bool FillTexture(D3DTexture* texture, int32_t level, int32_t width, int32_t height, const void* pixels);
bool UpdateSystemMemoryCopy(D3DTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height);
void FreeTexture(D3DTexture* texture);
bool SetRenderTarget(int32_t index, D3DTexture* texture);
bool PushRenderTargets();
bool PopRenderTargets();
void PopAllRenderTargets();
// Drops every saved level, releasing its references.
void EmptyRenderTargetStack();
int32_t GetRenderTargetStackDepth();
void ResolveRenderTarget(D3DTexture* texture);
// Resolves since start: each is the first sampling of a target after drawing into it.
int32_t GetResolveCount();
// Textures made active since the counter was last reset (the profiler's counter). The reset, as
// a frame begins, keeps the count it clears as the last frame's.
int32_t GetTextureChangeCount();
void ResetTextureChangeCount();
int32_t GetLastFrameTextureChangeCount();
// The texture drawing goes to while the screen is not the target (set by the surfaces).
extern D3DTexture* CurrentTargetTexture;
uint32_t* ReadTextureRect(D3DTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height);
uint32_t* ReadTexturePixels(D3DTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height);
int32_t CopyTextureRect(D3DTexture* destination, int32_t dx, int32_t dy, D3DTexture* source, int32_t sx, int32_t sy,
                        int32_t width, int32_t height);
// Puts the top-left width x height of the texture on the current target as a copy, when drawing
// it there unscaled, untinted and opaque at (0, 0) would give exactly those pixels (see
// GLDevice_CopyOntoTarget); pending batches are drawn first. False, having copied nothing, else.
bool CopyOntoTarget(D3DTexture* source, int32_t width, int32_t height);
}  // namespace Graphics
