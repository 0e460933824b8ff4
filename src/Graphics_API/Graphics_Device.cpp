// The device: creation for the game window, reset between windowed and full-screen
// presentation, scenes, present, viewport and clears.
#include "Graphics_API/Graphics_Device.h"

#include "Base/Base_Console.h"
#include "Base/Base_MessageBox.h"
#include "Base/Base_CommandLineOptions.h"
#include "Graphics/Graphics_RenderStates.h"
#include "Graphics_API/GL/Graphics_DeviceGL.h"
#include "Graphics_API/Graphics_Display.h"
#include "Graphics_API/Graphics_ShaderTranslate.h"
#include "Graphics_API/SDL/Graphics_DeviceWindowSDL.h"
#include "Run/Run_Profiler.h"
#include "Support/Support_Timing.h"

#include <algorithm>
#include <cctype>
#include <string>

// Keeps one shared record of the device's display state and drives the GL layer from it.
// CreateDevice fills the record and opens the back buffer; other code then writes wanted sizes,
// sample counts or modes into it, and Reset applies them together. A frame runs from BeginScene to
// EndScene, with sceneDepth telling whether one is open, and Present follows. Viewport changes and
// clears draw the pending batch first, so queued vertices still come out under the state they were
// queued for.
GraphicsDeviceState g_GraphicsDevice;
int32_t GR_WindowWidth = 0;
int32_t GR_WindowHeight = 0;

namespace {

// Without a window the last known size stays in place; it is not zeroed.
void RefreshWindowSize()
{
    if (g_GraphicsDevice.window == nullptr)
        return;
    int width = 0;
    int height = 0;
    DeviceWindow_GetSize(g_GraphicsDevice.window, &width, &height);
    GR_WindowWidth = width;
    GR_WindowHeight = height;
}

// Intel drivers once needed clears drawn as quads and fresh vertex buffers per batch; the switches
// still follow the adapter's name and the command line.
void CheckAdapterWorkarounds()
{
    // Stays empty when the device gives no renderer name, so the search below finds nothing and
    // only the command line can turn the workaround on.
    std::string description;
    if (const char* renderer = GLDevice_RendererName())
        description = renderer;
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(description.begin(), description.end(), description.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    bool workaround = g_Options.intelClearWorkaround != 0 || g_Options.intelBufferWorkaround != 0;
    // vanillaGraphics only switches off the match by name; either command-line option still forces
    // both workarounds.
    if (g_Options.vanillaGraphics == 0 && description.find("intel") != std::string::npos)
        workaround = true;
    if (workaround) {
        g_GraphicsDevice.manualClears = 1;
        Graphics::SetBufferWorkaround(true);
        DebugConsole.Output("Switching to manual clears\n");
    }
}

}  // namespace

namespace Graphics {

bool IsOpen()
{
    return GLDevice_IsOpen();
}

bool CreateDevice(SDL_Window* window, int32_t width, int32_t height, uint32_t flags)
{
    GraphicsDeviceState& d = g_GraphicsDevice;
    d.window = window;
    d.displayFlags = flags;
    // The bits of flags are independent: 1 full screen, 2 vertical sync, 4 software vertex
    // processing, 16 keep aspect. Flags 19 (1 + 2 + 16) therefore starts full screen with sync and
    // aspect kept. Bit 64 is read later, from displayFlags, when Reset goes to windowed mode.
    d.vsync = (flags & 2) != 0 ? 1 : 0;
    d.keepAspect = (flags & 16) != 0 ? 1 : 0;
    const bool software = (flags & 4) != 0 || g_Options.softwareVertexProcessing != 0;
    DebugConsole.Output("Create D3D9 interface\n");
    // The window's size is where leaving a full-screen start goes back to.
    const int32_t windowedWidth = width;
    const int32_t windowedHeight = height;
    if (flags & 1) {
        d.fullscreen = 1;
        width = Display_GetWidth();
        height = Display_GetHeight();
    } else {
        d.fullscreen = 0;
    }
    d.fullscreenMirror = d.fullscreen;
    DebugConsole.Output("Selected Resolution: %dx%d\n", width, height);
    DebugConsole.Output("Prepare to create device\n");
    d.multisample = 0;
    d.samples = 0;
    d.swapEffect = 3;
    DebugConsole.Output("Creating D3D device - ARGB=32bit, D24S8, SwapEffect=Copy, %s\n",
                        software ? "Software vertex processing" : "Hardware vertex processing");
    if (!GLDevice_Open(window, width, height, d.vsync != 0)) {
        VCL_ShowMessage("Failed to create Direct3D Screen requirements and that your drivers are up-to-date. If your "
                        "graphics card has little memory, try switching your computer to a lower resolution.");
        return false;
    }
    DebugConsole.Output("Enumerate Adapters\n");
    CheckAdapterWorkarounds();
    if (d.fullscreen)
        DeviceWindow_SetFullscreen(window);
    DebugConsole.Output("Creating screen render target\n");
    GLSurface* back = GLDevice_BackBuffer();
    // Read back from the surface, so the record holds the size the device really made and not the
    // one requested.
    d.backBufferWidth = back->width;
    d.backBufferHeight = back->height;
    // A 1024 x 768 window started in full screen keeps 1024 x 768 here, while the back buffer has
    // the display's size.
    d.windowedWidth = d.fullscreen ? windowedWidth : back->width;
    d.windowedHeight = d.fullscreen ? windowedHeight : back->height;
    DebugConsole.Output("Get Device Caps\n");
    d.renderTargetCount = 4;
    // Reset takes a pending size only when both values are above 0, so -1 means none is waiting.
    d.pendingWidth = -1;
    d.pendingHeight = -1;
    d.skipCentring = 0;
    RefreshWindowSize();
    DebugConsole.Output("Graphics initialisation end...\n");
    return true;
}

int32_t GetSupportedAntialiasing()
{
    return GLDevice_MultisampleMask();
}

// Works in a fixed order: choose the size, switch the window mode, resize the back buffer, size
// the window, then clear and set the render states again. It returns false when the device is
// closed or both resize attempts fail; the pending size is then still set, and the next call tries
// it again.
bool Reset()
{
    GraphicsDeviceState& d = g_GraphicsDevice;
    // A restore size takes the place of any pending one and is used once: it is set back to -1 as
    // it is handed over.
    if (!d.fullscreen && d.restoreWidth > 0 && d.restoreHeight > 0) {
        d.pendingWidth = d.restoreWidth;
        d.pendingHeight = d.restoreHeight;
        d.restoreWidth = -1;
        d.restoreHeight = -1;
    }
    DebugConsole.Output("--Reset Begin\n");
    DebugConsole.Output("Restore Target\n");
    EmptyRenderTargetStack();
    if (!IsOpen())
        return false;
    DebugConsole.Output("Check Display Mode\n");
    // The sample count doubles as its own bit in the mask. With a mask of 6 (2 and 4 samples), a
    // wanted 8 gives 8 & 6 = 0 and falls back to no multisampling and the copy swap effect.
    if (d.multisample != 0 && (GLDevice_MultisampleMask() & d.multisample) == 0) {
        d.multisample = 0;
        d.swapEffect = 3;
    }
    GLDevice_SetVsync(d.vsync != 0);
    DebugConsole.Output("Toggle Fullscreen/windowed mode settings\n");
    const bool pending = d.pendingWidth > 0 && d.pendingHeight > 0;
    int32_t width = pending ? d.pendingWidth : d.backBufferWidth;
    int32_t height = pending ? d.pendingHeight : d.backBufferHeight;
    if (d.fullscreen) {
        DeviceWindow_SetFullscreen(d.window);
        width = Display_GetWidth();
        height = Display_GetHeight();
        // In full screen the buffer takes the display's size; a pending size is only remembered
        // for the later return to a window.
        if (pending) {
            d.windowedWidth = d.pendingWidth;
            d.windowedHeight = d.pendingHeight;
        }
    } else {
        DeviceWindow_SetWindowed(d.window, (d.displayFlags & 64) != 0);
        if (pending) {
            d.windowedWidth = width;
            d.windowedHeight = height;
        } else {
            // The windowed size is used here because after full screen the back buffer still has
            // the display's size.
            width = d.windowedWidth;
            height = d.windowedHeight;
        }
    }
    DebugConsole.Output("Execute Reset()\n");
    if (!GLDevice_ResizeBackBuffer(width, height, d.multisample)) {
        DebugConsole.Output("Reset() Failed: %X\n", 0x88760868u);
        // The second attempt keeps the size and gives up multisampling, and the wanted count stays
        // 0 for later resets.
        d.multisample = 0;
        d.swapEffect = 1;
        DebugConsole.Output("Change SWAP+Multisample type effect, try Reset() again\n");
        if (!GLDevice_ResizeBackBuffer(width, height, 0))
            return false;
    }
    d.samples = d.multisample;
    d.backBufferWidth = GLDevice_BackBuffer()->width;
    d.backBufferHeight = GLDevice_BackBuffer()->height;
    if (pending)
        GR_SetScreenSize(width, height);
    if (!d.fullscreen) {
        DebugConsole.Output("WindowedMode: Setup window prefs\n");
        // skipCentring holds for one windowed reset only; it is cleared just below.
        DeviceWindow_SetSize(d.window, width, height, !d.skipCentring);
        GR_WindowWidth = width;
        GR_WindowHeight = height;
        GR_SetScreenSize(width, height);
        d.skipCentring = 0;
    }
    Clear(0, 7);
    d.pendingWidth = -1;
    d.pendingHeight = -1;
    DebugConsole.Output("--Reset End\n");
    GR_InitRenderStates();
    return true;
}

// A call while a scene is already open does nothing, so a frame is not begun twice in the profiler
// and sceneDepth stays 0 or 1.
void BeginScene()
{
    GraphicsDeviceState& d = g_GraphicsDevice;
    if (!IsOpen() || d.sceneDepth != 0)
        return;
    EmptyRenderTargetStack();
    RefreshWindowSize();
    Profiler_BeginFrame();
    d.sceneDepth = 1;
}

void EndScene()
{
    GraphicsDeviceState& d = g_GraphicsDevice;
    if (!IsOpen() || d.sceneDepth != 1)
        return;
    // Draws the last batch before the profiler closes the frame, so that its work is counted in
    // this frame.
    Flush();
    Profiler_EndFrame();
    UpdateFrameTiming();
    d.sceneDepth = 0;
    Flush();
    // Targets left set by the frame: popping every saved level brings the screen targets back.
    PopAllRenderTargets();
    Flush();
    // Comes after the final flush, when no batch is left waiting to be drawn from the buffers.
    ResetFrameBuffers();
}

// True only for the call that really shows the window. Without a window the request stays set for
// a later call.
bool ShowPendingWindow()
{
    GraphicsDeviceState& d = g_GraphicsDevice;
    if (!d.showWindow || d.window == nullptr)
        return false;
    DeviceWindow_Show(d.window);
    d.showWindow = 0;
    return true;
}

bool Present()
{
    ShowPendingWindow();
    return GLDevice_Present();
}

void DiscardBackBuffer()
{
    GLDevice_DiscardBackBuffer();
}

void LeaveFullscreenForDialog()
{
    GraphicsDeviceState& d = g_GraphicsDevice;
    ShowPendingWindow();
    if (!d.fullscreen)
        return;
    // Cleared before Reset, which reads this flag to choose between the two modes.
    d.fullscreen = 0;
    d.fullscreenMirror = 0;
    // Taken before the frame is finished, so restarting it does not depend on what finishing
    // leaves in sceneDepth.
    const bool open = d.sceneDepth != 0;
    if (open)
        GR_D3D_Finish_Frame(false);
    Reset();
    if (open)
        GR_D3D_Start_Frame();
}

void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!IsOpen())
        return;
    Flush();
    GLDevice_SetViewport(x, y, width, height, 0.0f, 1.0f);
}

void Clear(uint32_t colour, uint32_t mask)
{
    Clear(colour, 1.0f, 0, mask);
}

void Clear(uint32_t colour, float z, uint32_t stencil, uint32_t flags)
{
    if (!IsOpen() || (flags & 7) == 0)
        return;
    Flush();
    // Swaps red and blue, from 0xAABBGGRR to 0xAARRGGBB, leaving alpha and green in place:
    // 0x80112233 becomes 0x80332211.
    const uint32_t argb = (colour & 0xFF00FF00u) | ((colour & 0xFF) << 16) | ((colour >> 16) & 0xFF);
    GLDevice_Clear(flags & 7, argb, z, stencil);
}

bool ShadersSupported()
{
    return IsOpen() && Graphics_ShaderTranslationAvailable();
}

int32_t GetFogMode()
{
    // The device fogs per pixel by depth.
    return 1;
}

void InitFrameTiming()
{
    g_GraphicsDevice.sceneDepth = 0;
    ResetDeviceStateCache();
    g_GraphicsDevice.frameClockStart = Timing_Time();
    // Starting both clocks together makes the first recorded frame run from this call.
    g_GraphicsDevice.frameClockLast = g_GraphicsDevice.frameClockStart;
}

void UpdateFrameTiming()
{
    const int64_t now = Timing_Time();
    Display_RecordFrame(now - g_GraphicsDevice.frameClockLast);
    g_GraphicsDevice.frameClockLast = now;
}

void ReleaseDevice()
{
    // The saved levels hold references to targets, so they are released while the device is still
    // open.
    EmptyRenderTargetStack();
    GLDevice_Close();
    g_GraphicsDevice.sceneDepth = 0;
    // The window is the caller's, which destroys it after this: nothing may reach it through the
    // device any more (an error dialog after the shutdown showed the freed window).
    g_GraphicsDevice.window = nullptr;
}

void PostInit() {}

}  // namespace Graphics
