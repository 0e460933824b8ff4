// Frame calls of the drawing layer: device start-up, scenes, display reset, screen size, viewport
// and the 2-D view and projection of a room view.
#include "Graphics/Graphics_Frame.h"

#include "Base/Base_Console.h"
#include "Base/Base_MessageBox.h"
#include "Graphics/Graphics_3D.h"
#include "Graphics/Graphics_Model3D.h"
#include "Graphics/Graphics_RenderStates.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_SurfaceTable.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics/Graphics_VertexSubmit.h"
#include "Graphics_API/Graphics_Device.h"
#include "Graphics_API/Graphics_Display.h"
#include "Support/Support_ColourWords.h"
#include "Support/Support_Timing.h"
#include "Platform/MemoryManager.h"
#include "Support/Support_Vector.h"

#include <algorithm>

// Brings the device up, brackets each frame with a scene and takes everything down at the end,
// with the sizes, viewport, view area and white texture kept in g_GraphicsDevice. Start-up has to
// succeed first, since starting or finishing a frame without an open device only returns false.
// Start-up and size changes both go through the viewport and view-projection calls, which record
// their values before passing them on. A display reset frees the surfaces but keeps models and
// vertices, while the shutdown frees those too and then releases the device.
bool GR_D3D_Init(SDL_Window* window, int32_t width, int32_t height, uint32_t displayFlags)
{
    GraphicsDeviceState& d = g_GraphicsDevice;
    d.screenWidth = std::min(width, Display_GetWidth());
    d.screenHeight = std::min(height, Display_GetHeight());
    const int32_t depth = Display_GetColourDepth();
    if (depth != 16 && depth != 32) {
        VCL_ShowMessage("This program requires 16-bit (High Color) or 32-bit (Full Color) mode. Please change this in "
                        "your display properties and run again.");
        return false;
    }
    if (!Graphics::CreateDevice(window, d.screenWidth, d.screenHeight, displayFlags))
        return false;
    GR_SetGameInterpolation((displayFlags & 8) != 0);
    Graphics::InitFrameTiming();
    const Matrix4 identity = Matrix4::Identity();
    Graphics::SetMatrix(2, identity.m);
    GR_Texture_FreeTable();  // empty at start-up
    GR_InitRenderStates();
    Graphics::Clear(0, 7);
    GR_SetViewport(0, 0, d.backBufferWidth, d.backBufferHeight);
    GR_SetViewProjection(0.0f, 0.0f, static_cast<float>(d.backBufferWidth), static_cast<float>(d.backBufferHeight),
                         0.0f);
    // One opaque white pixel, kept by its texture id until GR_Shutdown frees it.
    const uint32_t white = 0xFFFFFFFF;
    d.whiteTexture = GR_Texture_CreateFromPixels(1, 1, &white, sizeof(white));
    return true;
}

bool GR_D3D_Start_Frame()
{
    if (!Graphics::IsOpen())
        return false;
    Graphics::BeginScene();
    return true;
}

bool GR_D3D_Finish_Frame(bool present)
{
    if (!Graphics::IsOpen())
        return false;
    Graphics::EndScene();
    // The clock starts after the scene has ended, so presentDuration covers Present alone and is
    // close to zero when nothing is presented.
    const int64_t start = Timing_Time();
    if (present)
        Graphics::Present();
    g_GraphicsDevice.presentDuration = Timing_Time() - start;
    return true;
}

bool GR_RefreshScreen()
{
    Graphics::BeginScene();
    Graphics::EndScene();
    Graphics::Present();
    return true;
}

bool GR_ResetDisplay()
{
    // Every surface is gone after a reset; their owners make them again when next used (the room
    // drawing its application surface).
    DebugConsole.Output("Free all surfaces\n");
    // Vertices still batched are submitted while the surfaces they may use exist.
    Graphics::Flush();
    GR_Surface_FreeAll();
    SurfaceTable_FreeAll();
    DebugConsole.Output("Graphics::Reset()\n");
    // A failed reset returns with the surfaces already freed and without the clear and the
    // render-state set-up.
    if (!Graphics::Reset())
        return false;
    DebugConsole.Output("Graphics::Clear()\n");
    Graphics::Clear(0, 7);
    DebugConsole.Output("D3D Settings Init\n");
    GR_InitRenderStates();
    return true;
}

void GR_SetScreenSize(int32_t width, int32_t height)
{
    GraphicsDeviceState& d = g_GraphicsDevice;
    width = std::min(width, Display_GetWidth());
    height = std::min(height, Display_GetHeight());
    // The limited size is compared, not the requested one: on a 1920x1080 display a request for
    // 2560x1440 becomes 1920x1080, and changes nothing if that is already the size.
    if (width == d.screenWidth && height == d.screenHeight)
        return;
    d.screenWidth = width;
    d.screenHeight = height;
    // Without a device the new size is still stored; only the viewport and projection are left
    // alone.
    if (!Graphics::IsOpen())
        return;
    Graphics::Flush();
    GR_SetViewport(0, 0, width, height);
    GR_SetViewProjection(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f);
}

void GR_GetBackBufferSize(int32_t* width, int32_t* height)
{
    if (width != nullptr)
        *width = g_GraphicsDevice.screenWidth;
    if (height != nullptr)
        *height = g_GraphicsDevice.screenHeight;
}

void GR_SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!Graphics::IsOpen())
        return;
    // The batch collected so far belongs to the old viewport, so it goes out before the new one is
    // set.
    Graphics::Flush();
    GraphicsDeviceState& d = g_GraphicsDevice;
    d.viewport[0] = x;
    d.viewport[1] = y;
    d.viewport[2] = width;
    d.viewport[3] = height;
    Graphics::SetViewport(x, y, width, height);
}

void GR_SetViewProjection(float x, float y, float width, float height, float angle)
{
    GraphicsDeviceState& d = g_GraphicsDevice;
    d.viewArea[0] = x;
    d.viewArea[1] = y;
    d.viewArea[2] = width;
    d.viewArea[3] = height;
    d.viewArea[4] = angle;
    // Perspective needs both 3-D mode and the perspective setting; with either off the flag passed
    // is false.
    GR_3D_SetRectProjection(x, y, width, height, angle, GR_3DMode != 0 && GR_Settings.perspective != 0);
}

void GR_Shutdown()
{
    GraphicsDeviceState& d = g_GraphicsDevice;
    // The id names the white slot until that slot is freed (the table then forgets it).
    if (d.whiteTexture >= 0)
        GR_Texture_Free(d.whiteTexture);
    // With -1 stored, a second shutdown skips the free above instead of freeing a slot that may
    // since hold another texture.
    d.whiteTexture = -1;
    GR_Surface_FreeAll();
    SurfaceTable_FreeAll();
    Vertex_FreeAll();
    Model3D_FreeAll();
    Graphics::FreePoolBuffers();
    // The device is released last because the calls above give back resources that were made on
    // it.
    Graphics::ReleaseDevice();
}

uint32_t GR_GetPixel(int32_t x, int32_t y)
{
    int32_t width = 1;
    int32_t height = 1;
    // Width and height go in as 1 and come back clipped. The block returned is owned here, so it
    // is freed once its single pixel has been copied out.
    uint32_t* pixels =
        Graphics::GrabScreenRect(g_GraphicsDevice.screenWidth, g_GraphicsDevice.screenHeight, x, y, &width, &height);
    if (pixels == nullptr)
        return 0;
    uint32_t colour = pixels[0];
    MEM_FREE(pixels);
    SwapRedBlue(&colour, 1, 1);
    return colour;
}
