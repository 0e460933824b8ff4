// What the rest of the engine uses of the graphics subsystem: device and frame, display, window
// state, resources (sprites, backgrounds, fonts, textures, surfaces), batching, render states,
// particles and the small colour and text helpers. The graphics subsystem owns all of it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Background/Background_Class.h"
#include "Sprite/Sprite_Class.h"
#include "Object/Object_ResourceFind.h"
#include "Services/Shader.h"
#include "Support/Support_ColourWords.h"

struct SDL_Window;

class CSkeletonSprite;
class CBackgroundImage;
struct D3DTexture;
struct VertexFormat;

// An integer rectangle with inclusive bounds (instance bounding boxes, collision shapes).
struct IntRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// One 22-byte record of the texture-page chunk, used in place inside the loaded game data. Only
// the texture field is touched outside graphics: the page index in the file, the texture id once
// the pages are loaded (negative: none).
struct TexturePageEntry {
    int16_t placement[10];  // position, size and offsets of the image on its page
    int16_t texture;
};
static_assert(sizeof(TexturePageEntry) == 22, "texture-page entries are 22 bytes in the data file");

// The fields of `placement`, in file order: where the image lies on its page and its size there,
// its offset in the frame, the size it is drawn at and the frame's size.
enum TexturePageField : int32_t {
    TEXTURE_PAGE_X,
    TEXTURE_PAGE_Y,
    TEXTURE_PAGE_WIDTH,
    TEXTURE_PAGE_HEIGHT,
    TEXTURE_PAGE_XOFFSET,
    TEXTURE_PAGE_YOFFSET,
    TEXTURE_PAGE_TARGET_WIDTH,
    TEXTURE_PAGE_TARGET_HEIGHT,
    TEXTURE_PAGE_FRAME_WIDTH,
    TEXTURE_PAGE_FRAME_HEIGHT,
};

// ---------------------------------------------------------------------------------------------
// Device, frame and display

// Creates the device for the main window (size limited to the screen); false ends the start.
bool GR_D3D_Init(SDL_Window* window, int32_t width, int32_t height, uint32_t displayFlags);
// Begins a scene (resetting a lost device first); false without a device.
bool GR_D3D_Start_Frame();
// Ends the scene and presents when `present`; false without a device.
bool GR_D3D_Finish_Frame(bool present);
// Frees the surfaces and resets the device for the current window or full-screen mode.
bool GR_ResetDisplay();
// Set by the full-screen switch, the window-size builtins and the window code; the frame reads
// it, calls GR_ResetDisplay and clears it.
extern uint8_t GR_DisplayResetRequest;
// Set by the shutdown, read by the graphics start-up of the next cycle.
extern uint8_t GR_MainWindowDestroyed;
// Changes the display mode, only the values above 0; true on success.
bool Display_SetAll(int32_t width, int32_t height, int32_t frequency, int32_t colourDepth);
// Prints the minimum, maximum and average frame rates on the console.
void Display_ReportFrameRates();

// Shutdown, in the order the program's shutdown calls them.
void Sprite_ClassShutdown();
void Sprite_Shutdown();
void Background_Shutdown();
void GR_Texture_Shutdown();
void Font_Shutdown();
void GR_Text_FreeDefaultFont();
void GR_Shutdown();

// Start-up.
void GR_InitPrimitives();
void GR_Window_ResetViewMappings();
void Background_InitTextures();
void Sprite_InitTextures();
void Font_InitTextures();

// Size of the current render area.
int32_t GR_GetRenderWidth();
int32_t GR_GetRenderHeight();
// Size of the window's drawing area.
extern int32_t GR_WindowWidth;
extern int32_t GR_WindowHeight;
// Graphics start-up options: bit 0x8 texture filtering, bit 0x10 keep the aspect ratio.
extern int32_t GR_StartupOptions;

// The application surface and the resize request that surface_resize leaves for it.
struct GR_ApplicationSurfaceState {
    int32_t id = -1;  // -1 until created
    int32_t width = 0;
    int32_t height = 0;
    uint8_t resizeRequested = 0;
    int32_t resizeWidth = 0;
    int32_t resizeHeight = 0;
};
extern GR_ApplicationSurfaceState GR_ApplicationSurface;
// What application_surface reads while the surface is not made: the bit pattern 0xFEEEDEAD.
inline constexpr int32_t kApplicationSurfaceUnmade = static_cast<int32_t>(0xFEEEDEADu);
// The id scripts hold for the application surface: its surface id while it is made, else
// kApplicationSurfaceUnmade.
int32_t GR_ApplicationSurface_ScriptId();

// ---------------------------------------------------------------------------------------------
// Main window

// The window the graphics services draw into and title; nullptr unregisters it. A caption kept
// before the window existed is applied on registration.
void GR_Window_SetMainWindow(SDL_Window* window);
// 0 default arrow, -1 no cursor, other negative values the other system cursors.
void GR_Window_SetCursor(int32_t cursor);
int32_t GR_Window_GetCursor();
// Keeps a copy of the text (null or empty kept as "") and titles the window with it; with
// `force` the window is always retitled, otherwise only when the text changed.
void GR_Window_SetCaption(const char* utf8, bool force);
// The kept caption ("" before any); message boxes use it as their caption.
const char* GR_Window_GetCaption();
void GR_Window_SetColour(uint32_t colour);
uint32_t GR_Window_GetColour();
// Switches full screen; requests a display reset.
void GR_Window_SetFullscreen(bool on);
// Client size of the registered window; 0 without one.
int32_t GR_Window_GetWidth();
int32_t GR_Window_GetHeight();
// Room position of mouse device 0..9 through the view under the mouse.
int32_t GR_Window_ViewsMouseGetX(int32_t device);
int32_t GR_Window_ViewsMouseGetY(int32_t device);
// The application surface's area in the window.
void GR_Window_GetApplicationSurfaceRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom);
// One of the 32 view mappings that turn window coordinates into room coordinates.
void GR_Window_SetViewMapping(int32_t index, int32_t portX, int32_t portY, int32_t portWidth, int32_t portHeight,
                              float viewX, float viewY, float viewWidth, float viewHeight, float angle,
                              int32_t surface);
void GR_Window_ClearViewMapping(int32_t index);

// ---------------------------------------------------------------------------------------------
// Particles and effects

void Particle_Init();
void Particle_CreateTextures();
void Particle_UpdateAll();
void Particle_Shutdown();
void Effect_Clear();
// Depths of the automatically drawn particle systems; -1000000000 when there is none.
float ParticleSystem_MaxDepth();
float ParticleSystem_NextDepthBelow(float depth);
void ParticleSystem_DrawAtDepth(float depth);

// ---------------------------------------------------------------------------------------------
// Room transitions

// transition_steps: 80 at start, never below 1 (0 or less stores 1).
void GR_Transition_SetSteps(int32_t steps);
int32_t GR_Transition_GetSteps();
// True for the built-in kinds 1 to 21; otherwise says "TransFunctionExists()" on the debug
// console and answers false (kinds defined by scripts are not consulted).
bool TransFunctionExists(int32_t kind);
// Binds the script or function of that name to a kind 1..999999; false when the name names none.
bool GR_Transition_Define(int32_t kind, const char* name);
// Frees a started transition's surfaces, forgets the kinds defined by scripts and puts
// transition_steps back to 80 (the program's start and end).
void GR_Transition_Reset();

// ---------------------------------------------------------------------------------------------
// Textures, surfaces and images

// Texture from the image data of one texture page; `flags` is bit 0 of the page's flags.
int32_t GR_Texture_CreateFromPage(const void* data, size_t size, int32_t reserved, uint32_t flags);
bool GR_Texture_Exists(int32_t index);
// Device texture of a valid texture id, nullptr otherwise.
D3DTexture* GR_Texture_GetDeviceTexture(int32_t slot);

// Creates a render-target surface; id -1 takes a new id, otherwise re-creates under that id.
int32_t GR_Surface_Create(int32_t width, int32_t height, int32_t id);
bool GR_Surface_Exists(int32_t id);
// Re-creates a surface at a new size; false for an unknown id or when the new texture fails.
bool GR_Surface_Resize(int32_t id, int32_t width, int32_t height);
// Texture id of a surface, -1 when unknown.
int32_t GR_Surface_GetTexture(int32_t id);
// Makes a surface the target of target index 0..3; false when missing or the stack is full.
bool GR_Surface_SetTargetExt(int32_t index, int32_t id);
// Restores the target saved by the last set; false when nothing was saved.
bool GR_Surface_ResetTarget();
void GR_Surface_DrawStretched(int32_t id, float x, float y, float width, float height, uint32_t colour, float alpha);
// Entries on the surface stack; 0 when every set target was reset.
extern int32_t GR_SurfaceStackDepth;

// Writes 32-bit RGBA pixels as a PNG file in the save folder; false on failure.
bool write_png_file(const char* fileName, const void* pixels, int32_t width, int32_t height);

// ---------------------------------------------------------------------------------------------
// Drawing state and primitives

void GR_SetViewport(int32_t x, int32_t y, int32_t width, int32_t height);
void GR_SetViewProjection(float x, float y, float width, float height, float angle);
void GR_SetScreenSize(int32_t width, int32_t height);
void GR_DrawClear(uint32_t colour);
// Switches 3-D mode; always true.
bool GR_3D_SetMode(bool on);
// z of 2-D vertices, clamped to -16000..16000 (0 when 3-D mode is off).
void GR_3D_SetDepth(float depth);
extern uint8_t GR_3DMode;
extern uint8_t GR_HiddenSurface;
void GR_SetTextureInterpolationExt(int32_t stage, bool on);
void GR_DrawRectangleColour(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2,
                            uint32_t colour3, uint32_t colour4, bool outline);
// Collects a primitive (kind 1..6); the texture is a texture id, -1 for none, or a page-entry
// handle (Graphics/Graphics_Texture.h); anything else is refused.
void GR_PrimitiveBegin(int32_t kind, intptr_t texture);
void GR_Vertex(float x, float y);
void GR_PrimitiveEnd();

namespace Graphics {
// Texture from an encoded image or a "RAW " record in memory; -1 on failure.
int32_t CreateTextureFromMemory(const void* data, size_t size, int32_t formatCode, bool flag);
// Opens the device, reading the command-line settings "-software", "-intel", "-vanillaGFX".
// `flags` is the game's display flags word (bit 0 full screen, bit 1 vertical sync).
bool CreateDevice(SDL_Window* window, int32_t width, int32_t height, uint32_t flags = 0);
// Antialiasing levels the device supports: bits 2, 4 and 8.
int32_t GetSupportedAntialiasing();
// Reads a rectangle clipped to the full size and the back buffer (or current surface target);
// writes the clipped size back. A new block of 32-bit pixels freed by the caller with
// MemoryManager::Free, or nullptr.
uint32_t* GrabScreenRect(int32_t fullWidth, int32_t fullHeight, int32_t left, int32_t top, int32_t* width,
                         int32_t* height);
// Room for `count` vertices in the current batch; `format` is a format id or a vertex size.
void* AllocVerts(int32_t kind, D3DTexture* texture, int32_t format, int32_t count);
void UnallocVerts(int32_t count);
// 0 view, 1 projection, 2 world.
void GetMatrix(int32_t which, float out[16]);
void SetMatrix(int32_t which, const float matrix[16]);
void ResetRenderStateCache();
void SetRenderState(int32_t state, uint32_t value);
void SetTexture(int32_t stage, D3DTexture* texture);
void Flush();
// flags: 1 colour, 2 depth, 4 stencil.
void Clear(uint32_t colour, float z, uint32_t stencil, uint32_t flags);
}  // namespace Graphics

// The engine's render-state table: wanted and applied values of the 32 engine render states and
// the 32 sampler entries (stage * 4 + kind), with dirty bits; states outside 1..32 and entries
// outside stages 0..7, kinds 0..3 are ignored.
class RenderStateCache {
public:
    static void Init();
    static void Set(int32_t state, uint32_t value);
    static void SetSampler(int32_t stage, int32_t kind, uint32_t value);
    static uint32_t GetWanted(int32_t state);
    static uint32_t GetWantedSampler(int32_t stage, int32_t kind);
    static void Save();
    static void Restore();
    // Sends the dirty states to the device.
    static void Apply();
    // Sends every state again (after the device was created or reset).
    static void ApplyAll();
    // Whether any state waits to be sent.
    static bool IsDirty();
};

// ---------------------------------------------------------------------------------------------
// Device vertex buffers

// A device vertex buffer; its data belongs to the device layer.
struct D3DVertexBuffer {
    struct GLBuffer* device = nullptr;
    int32_t format = 0;    // FVF code
    int32_t stride = 0;    // bytes per vertex
    int32_t capacity = 0;  // vertices
    int32_t written = 0;   // vertices the last update filled
    uint32_t flags = 0;    // bit 1 dynamic

    // Copies up to the buffer's size; false (with a console line) when the device refuses.
    static bool Update(D3DVertexBuffer* buffer, const void* bytes, size_t byteCount);
    // Frees the device buffer and the record made by Graphics::CreateVertexBuffer.
    static void Release(D3DVertexBuffer* buffer);
};

namespace Graphics {
// Creates a device buffer for `vertexCount` vertices of a format into *buffer; false on failure.
bool CreateVertexBuffer(D3DVertexBuffer** buffer, int32_t formatId, int32_t vertexCount, uint32_t flags);
bool VertexBuffersSupported();
// Makes the device layout of a finished vertex format of the game's (its elements bound by usage:
// the first position, normal, colour and texture coordinate feed the fixed-function program) and
// marks it in the format's declaration.
void CreateVertexDeclaration(VertexFormat* format);
// Draws a device buffer as primitive kind 1..6; nothing for a missing buffer or count <= 0; the
// count is limited to the vertices the last update wrote.
void DrawVertexBuffer(int32_t kind, int32_t vertexCount, int32_t reserved, int32_t formatId, D3DTexture* texture,
                      D3DVertexBuffer* buffer);
}  // namespace Graphics

// ---------------------------------------------------------------------------------------------
// Resource chunks of the game data

// Chunk readers: the chunk payload, its size and the whole data image the payload lies in.
bool Sprite_Load(uint8_t* payload, size_t size, uint8_t* image);
bool Background_Load(uint8_t* payload, size_t size, uint8_t* image);
bool Font_Load(uint8_t* payload, size_t size, uint8_t* image);
void Sprite_Init();
void Background_Init();
void Font_Init();

// ---------------------------------------------------------------------------------------------
// Sprites

bool Sprite_Exists(int32_t index);
// nullptr when out of range or deleted.
CSprite* Sprite_Get(int32_t index);


// ---------------------------------------------------------------------------------------------
// Backgrounds and fonts

bool Background_Exists(int32_t index);
// nullptr when out of range or deleted.
CBackgroundImage* Background_Get(int32_t index);

// ---------------------------------------------------------------------------------------------
// Small helpers

