// The answers of the engine's interfaces before anything is loaded, and the window state the
// graphics layer keeps.
#include "Sound/Sound_Interface.h"
#include "Function/Function_DataInterface.h"
#include "Services/Debug.h"
#include "Graphics/Graphics_Interface.h"
#include "Function/Function_MediaInterface.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

// Names not found and textures not made answer -1, because 0 is a usable index; lookups by index
// answer null.
TEST(ServicesNull, LookupsFindNothingAndInitsLetTheStartGoOn)
{
    // Without a window there is no device, and the frame calls say so.
    EXPECT_FALSE(GR_D3D_Init(nullptr, 640, 480, 0));
    EXPECT_FALSE(GR_D3D_Start_Frame());
    EXPECT_FALSE(GR_D3D_Finish_Frame(true));
    EXPECT_EQ(Sprite_Find("spr_player"), -1);
    EXPECT_EQ(Background_Find("bg"), -1);
    EXPECT_EQ(Font_Find("fnt"), -1);
    EXPECT_EQ(Sound_Find("snd"), -1);
    EXPECT_EQ(Audio_FindByName("snd"), -1);
    EXPECT_FALSE(Sprite_Exists(0));
    EXPECT_EQ(Sprite_Get(0), nullptr);
    EXPECT_EQ(Background_Get(0), nullptr);
    EXPECT_EQ(Graphics::CreateTextureFromMemory(nullptr, 0, 0, true), -1);
    EXPECT_EQ(GR_Surface_GetTexture(0), -1);
    EXPECT_FALSE(Debug_IsConnected());
    EXPECT_EQ(Debug_PausedLoop(), 0);
    EXPECT_FALSE(DebugForm_Exists());
    EXPECT_FALSE(DebugServer_IsPresent());
    EXPECT_FALSE(Profiler::IsEnabled());

    // Starting from 5 shows that the call writes 0 to both outputs even when it returns null.
    int32_t width = 5, height = 5;
    EXPECT_EQ(Graphics::GrabScreenRect(10, 10, 0, 0, &width, &height), nullptr);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

TEST(ServicesNull, GridAccessModeIsKept)
{
    // The mode outlives the test, so the value found is put back at the end. Trying both values
    // keeps the initial one from passing by chance.
    const bool before = GridAccessChecked();
    SetGridAccessMode(false);
    EXPECT_FALSE(GridAccessChecked());
    SetGridAccessMode(true);
    EXPECT_TRUE(GridAccessChecked());
    SetGridAccessMode(before);
}

TEST(ServicesNull, FullscreenSwitchRequestsADisplayReset)
{
    // The request is a shared global: cleared first so that the 1 comes from this call, and again
    // afterwards so that no reset stays pending for later tests.
    GR_DisplayResetRequest = 0;
    GR_Window_SetFullscreen(true);
    EXPECT_EQ(GR_DisplayResetRequest, 1);
    GR_DisplayResetRequest = 0;
}

TEST(ServicesWindow, CaptionIsKeptNullAndEmptyAsEmpty)
{
    // The three escaped bytes are the euro sign in UTF-8, which must come back byte for byte.
    GR_Window_SetCaption("Score: 10 \xE2\x82\xAC", false);
    EXPECT_STREQ(GR_Window_GetCaption(), "Score: 10 \xE2\x82\xAC");
    GR_Window_SetCaption(nullptr, true);
    EXPECT_STREQ(GR_Window_GetCaption(), "");
    // A caption is set first so that the empty one has something to replace.
    GR_Window_SetCaption("x", false);
    GR_Window_SetCaption("", false);
    EXPECT_STREQ(GR_Window_GetCaption(), "");
}

TEST(ServicesWindow, CursorValueIsKept)
{
    GR_Window_SetCursor(-1);
    EXPECT_EQ(GR_Window_GetCursor(), -1);
    GR_Window_SetCursor(0);
    EXPECT_EQ(GR_Window_GetCursor(), 0);
}

TEST(ServicesWindow, SizeIsZeroWithoutAWindow)
{
    GR_Window_SetMainWindow(nullptr);
    EXPECT_EQ(GR_Window_GetWidth(), 0);
    EXPECT_EQ(GR_Window_GetHeight(), 0);
}

// With a real (offscreen) window registered, caption and size come from and go to it.
class ServicesWindowSDL : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip here bypasses the test body, but TearDown still runs, so it has to cope with a
        // missing window or video subsystem.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no SDL video: " << SDL_GetError();
        m_window = SDL_CreateWindow("start", 0, 0, 320, 200, SDL_WINDOW_HIDDEN);
        if (m_window == nullptr)
            GTEST_SKIP() << "no SDL window: " << SDL_GetError();
    }
    void TearDown() override
    {
        // Unregistered before it is destroyed, so that the graphics layer keeps no pointer to a
        // dead window.
        GR_Window_SetMainWindow(nullptr);
        if (m_window != nullptr)
            SDL_DestroyWindow(m_window);
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    SDL_Window* m_window = nullptr;
};

TEST_F(ServicesWindowSDL, CaptionTitlesTheWindowAndSizeIsTheWindows)
{
    GR_Window_SetCaption("before", false);
    // Registering a window gives it the caption kept from before.
    GR_Window_SetMainWindow(m_window);
    EXPECT_STREQ(SDL_GetWindowTitle(m_window), "before");

    GR_Window_SetCaption("Lives: 3", false);
    EXPECT_STREQ(SDL_GetWindowTitle(m_window), "Lives: 3");

    SDL_SetWindowTitle(m_window, "changed elsewhere");
    // The kept caption already equals this text; with true the title is written all the same.
    GR_Window_SetCaption("Lives: 3", true);
    EXPECT_STREQ(SDL_GetWindowTitle(m_window), "Lives: 3");

    EXPECT_EQ(GR_Window_GetWidth(), 320);
    EXPECT_EQ(GR_Window_GetHeight(), 200);

    GR_Window_SetCursor(-1);
    // SDL_QUERY reads the cursor state without changing it; -1 hides the cursor and 0 shows it.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    GR_Window_SetCursor(0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    // Clears the kept caption, which would otherwise title the next window registered.
    GR_Window_SetCaption(nullptr, false);
}
