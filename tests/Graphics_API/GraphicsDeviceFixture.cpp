/*
 * Sets up one SDL window and graphics device per test suite, then wraps each test in its own
 * scene. The window pointer doubles as the record of whether a device exists: it stays null when
 * any step of the suite setup fails, and each test then skips instead of failing. Drawing helpers
 * only queue or copy into the open scene, and checks read the result back from the device as a 64
 * x 64 array.
 */
#include "Graphics_API/GraphicsDeviceFixture.h"

#include "Graphics/Graphics_Interface.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics_API/SDL/Graphics_GLContextSDL.h"

#include "Platform/MemoryManager.h"

#include <cstdlib>

SDL_Window* GraphicsDeviceTest::s_window = nullptr;

void GraphicsDeviceTest::SetUpTestSuite()
{
    // The final 0 keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return;
    GLContext_PrepareWindow();
    s_window = SDL_CreateWindow("graphics test", 0, 0, kSize, kSize, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (s_window == nullptr)
        return;
    if (!GR_D3D_Init(s_window, kSize, kSize, 0)) {
        SDL_DestroyWindow(s_window);
        s_window = nullptr;
    }
}

void GraphicsDeviceTest::TearDownTestSuite()
{
    // The device is shut down while the window it was made on still exists.
    GR_Shutdown();
    if (s_window != nullptr)
        SDL_DestroyWindow(s_window);
    s_window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GraphicsDeviceTest::SetUp()
{
    if (s_window == nullptr)
        GTEST_SKIP() << "no OpenGL device: " << SDL_GetError();
    BeginScene();
}

void GraphicsDeviceTest::TearDown()
{
    EndScene();
    // The render settings and states a test set are not left to the tests after it.
    GR_Settings = GR_RenderSettings{};
    GR_InitRenderStates();
}

void GraphicsDeviceTest::BeginScene()
{
    GR_Settings = GR_RenderSettings{};
    GR_InitRenderStates();
    GR_SetBlendMode(0);
    GR_SetColour(0xFFFFFF);
    GR_SetAlpha(1.0);
    GR_D3D_Start_Frame();
    GR_SetViewport(0, 0, kSize, kSize);
    GR_SetViewProjection(0, 0, kSize, kSize, 0);
    Graphics::Clear(0xFF000000u, 7);
}

void GraphicsDeviceTest::EndScene()
{
    // Also reached after a skipped SetUp, since GoogleTest still runs TearDown then.
    if (s_window == nullptr)
        return;
    GR_D3D_Finish_Frame(false);
}

std::vector<uint32_t> GraphicsDeviceTest::ReadScreen()
{
    int32_t width = kSize;
    int32_t height = kSize;
    uint32_t* pixels = Graphics::GrabScreenRect(kSize, kSize, 0, 0, &width, &height);
    // Pixels the grab does not deliver keep this filler, so a failed read does not pass for a
    // black screen.
    std::vector<uint32_t> screen(static_cast<size_t>(kSize) * kSize, 0xDEADBEEF);
    if (pixels != nullptr) {
        for (int32_t y = 0; y < height; ++y) {
            // Source rows are width apart, target rows kSize: with a width of 32, pixel (3, 2)
            // goes from index 67 to 131.
            for (int32_t x = 0; x < width; ++x)
                screen[static_cast<size_t>(y) * kSize + x] = pixels[static_cast<size_t>(y) * width + x];
        }
        MEM_FREE(pixels);
    }
    return screen;
}

uint32_t GraphicsDeviceTest::Pixel(int32_t x, int32_t y)
{
    // Each call reads back the whole screen; take one ReadScreen when checking many pixels.
    return ReadScreen()[static_cast<size_t>(y) * kSize + x];
}

void GraphicsDeviceTest::Quad(D3DTexture* texture, float x1, float y1, float x2, float y2, uint32_t argb)
{
    auto* v = static_cast<Vertex2DTextured*>(Graphics::AllocVerts(4, texture, 24, 6));
    // A failure here leaves only this helper; the calling test runs on.
    ASSERT_NE(v, nullptr);
    v[0] = {x1, y1, 0, argb, 0, 0};
    v[1] = {x2, y1, 0, argb, 1, 0};
    v[2] = {x2, y2, 0, argb, 1, 1};
    v[3] = {x2, y2, 0, argb, 1, 1};
    v[4] = {x1, y2, 0, argb, 0, 1};
    v[5] = {x1, y1, 0, argb, 0, 0};
}

bool GraphicsDeviceTest::CopyToScreen(int32_t surface)
{
    Graphics::SetRenderState(12, 0);
    const bool copied = GR_Surface_CopyOntoTarget(surface);
    // Puts back the state changed above, whether or not the copy worked.
    GR_InitRenderStates();
    return copied;
}

int32_t GraphicsDeviceTest::ShownSurface()
{
    const int32_t surface = GR_Surface_Create(kSize, kSize, -1);
    if (surface < 0 || !GR_Surface_SetTarget(surface))
        return -1;
    Graphics::Clear(0xFF000000u, 7);
    // The copy below must land on the screen, not in the surface itself.
    GR_Surface_ResetTarget();
    if (!CopyToScreen(surface))
        return -1;
    Graphics::Present();
    return surface;
}
