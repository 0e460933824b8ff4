// A game packed by packgame (the "drawn" fixture: a sprite, an object and a room
// whose view follows it) loaded and stepped in-process on the offscreen device; the back buffer
// shows the room through the view that followed the instance.
#include "Graphics/Graphics_Frame.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics_API/Graphics_Device.h"
#include "Platform/MemoryManager.h"
#include "Run/RunTestSupport.h"

#include <SDL.h>

#include <cstdlib>

namespace {

class DrawnGame : public PackedGameTest {
public:
    static void SetUpTestSuite()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return;
        s_window = SDL_CreateWindow("drawn game", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (s_window != nullptr && !GR_D3D_Init(s_window, 64, 64, 0)) {
            SDL_DestroyWindow(s_window);
            s_window = nullptr;
        }
    }
    static void TearDownTestSuite()
    {
        if (s_window != nullptr) {
            GR_Shutdown();
            SDL_DestroyWindow(s_window);
        }
        s_window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

protected:
    void SetUp() override
    {
        if (s_window == nullptr)
            GTEST_SKIP() << "no OpenGL device: " << SDL_GetError();
        PackedGameTest::SetUp();
        GR_Surface_FreeAll();
        GR_ApplicationSurface = GR_ApplicationSurfaceState{};
    }
    void TearDown() override
    {
        if (s_window == nullptr)
            return;
        GR_Surface_FreeAll();
        GR_ApplicationSurface = GR_ApplicationSurfaceState{};
        PackedGameTest::TearDown();
        // The game's texture pages: the device does not free the textures it still has.
        GR_Texture_FreeAll();
    }

    // One step drawn inside a scene; answers the back buffer (0xAARRGGBB words).
    static std::vector<uint32_t> StepAndRead()
    {
        GR_D3D_Start_Frame();
        Run_StepFrame();
        int32_t width = 64;
        int32_t height = 64;
        uint32_t* pixels = Graphics::GrabScreenRect(64, 64, 0, 0, &width, &height);
        std::vector<uint32_t> screen;
        if (pixels != nullptr) {
            screen.assign(pixels, pixels + static_cast<size_t>(width) * height);
            MEM_FREE(pixels);
        }
        GR_D3D_Finish_Frame(false);
        return screen;
    }

    static SDL_Window* s_window;
};

SDL_Window* DrawnGame::s_window = nullptr;

TEST_F(DrawnGame, RoomIsDrawnThroughTheFollowingView)
{
    StartGame(false, "drawn");
    ASSERT_NE(Run_CurrentRoom(), nullptr);
    const std::vector<uint32_t> screen = StepAndRead();
    ASSERT_EQ(screen.size(), 64u * 64u);
    // The room colour 0x301230 (blue-green-red) fills the view's port.
    EXPECT_EQ(screen[2 * 64 + 2], 0xFF301230u);
    EXPECT_EQ(screen[60 * 64 + 60], 0xFF301230u);
    // The view keeps its instance centred (borders of half the view).
    const CGameRoom& room = *Run_CurrentRoom();
    ASSERT_NE(room.instances.active.first, nullptr);
    EXPECT_EQ(room.views[0].viewX, static_cast<int32_t>(room.instances.active.first->i_x) - 32);
    EXPECT_GT(room.views[0].viewX, 0);
    // The instance has no Draw event: its yellow 8 x 8 sprite is drawn about its origin (4, 4).
    EXPECT_EQ(screen[32 * 64 + 32], 0xFFFFFF00u);
    EXPECT_EQ(screen[29 * 64 + 29], 0xFFFFFF00u);
    EXPECT_EQ(screen[37 * 64 + 37], 0xFF301230u);
    EXPECT_GE(GR_ApplicationSurface.id, 0);
    EXPECT_EQ(GR_ApplicationSurface.width, 64);
}

}  // namespace
