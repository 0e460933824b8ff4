#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "Corvantix/Corvantix_Pump.h"
#include "Corvantix/Corvantix_Window.h"
#include "Dialog/DialogTestSupport.h"
#include "IO/IO_Shadow.h"
#include "Run/Run_State.h"
#include "Graphics/Graphics_Interface.h"
#include "Graphics_API/Graphics_Device.h"

namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_device = g_GraphicsDevice;
        IO_ClearShadow();
        ASSERT_TRUE(Window_Create(320, 200));
        Win32_ProcessMessages();  // drain what creating the window queued
        IO_ClearShadow();
    }
    void TearDown() override
    {
        Window_Destroy();
        g_Run = RunState{};
        // The size messages leave a size for the next reset.
        g_GraphicsDevice = m_device;
        GR_DisplayResetRequest = 0;
    }

    static void PushKey(SDL_Keycode key, bool down, bool repeat = false)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        SDL_PushEvent(&e);
    }
    // The window's size message; the handler reads the size from the window.
    static void PushSizeChanged()
    {
        SDL_Event size{};
        size.type = SDL_WINDOWEVENT;
        size.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        size.window.windowID = SDL_GetWindowID(Window_Handle());
        SDL_PushEvent(&size);
    }

    GraphicsDeviceState m_device;
};

TEST_F(WindowTest, OpensWithTheEngineCaptionAndCloses)
{
    EXPECT_TRUE(Window_Exists());
    EXPECT_STREQ(GR_Window_GetCaption(), "Corvantix");
    EXPECT_STREQ(SDL_GetWindowTitle(Window_Handle()), "Corvantix");
    EXPECT_GT(g_Window.clientWidth, 0);
    Window_Destroy();
    EXPECT_FALSE(Window_Exists());
    EXPECT_EQ(Window_Handle(), nullptr);
}

TEST_F(WindowTest, RequestedSizeIsCutToTheScreen)
{
    Window_Destroy();
    ASSERT_TRUE(Window_Create(100000, 100000));
    SDL_DisplayMode screen{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &screen), 0);
    int w = 0, h = 0;
    SDL_GetWindowSize(Window_Handle(), &w, &h);
    EXPECT_LE(w, screen.w);
    EXPECT_LE(h, screen.h);
}

TEST_F(WindowTest, KeysReachTheShadowStateWithSidedModifiers)
{
    PushKey(SDLK_a, true);
    PushKey(SDLK_RSHIFT, true);
    Win32_ProcessMessages();
    EXPECT_TRUE(g_IOShadow.keyDown['A']);
    EXPECT_TRUE(g_IOShadow.keyPressed['A']);
    EXPECT_TRUE(g_IOShadow.keyDown[16]);
    EXPECT_TRUE(g_IOShadow.keyDown[161]);
    EXPECT_FALSE(g_IOShadow.keyDown[160]);

    PushKey(SDLK_RSHIFT, false);
    Win32_ProcessMessages();
    EXPECT_FALSE(g_IOShadow.keyDown[16]);
    EXPECT_FALSE(g_IOShadow.keyDown[161]);
    EXPECT_TRUE(g_IOShadow.keyReleased[161]);
}

// While a queued dialog is on screen its form takes the keyboard; the game sees the keys again
// once it has closed.
TEST_F(WindowTest, AQueuedDialogOnScreenTakesTheKeysFromTheGame)
{
    {
        const FakeDialogs dialogs;
        FakeDialogs::Script({"ok"});
        InputQuery_QueueMessage("Cap", "m");
        PushKey(SDLK_a, true);
        Win32_ProcessMessages();
        EXPECT_FALSE(g_IOShadow.keyDown['A']);
        EXPECT_EQ(Fake().eventsTaken, 1);
    }
    PushKey(SDLK_b, true);
    Win32_ProcessMessages();
    EXPECT_TRUE(g_IOShadow.keyDown['B']);
}

TEST_F(WindowTest, RepeatedKeyDownDoesNotPressAgain)
{
    PushKey(SDLK_LEFT, true);
    Win32_ProcessMessages();
    g_IOShadow.keyPressed[37] = 0;  // as after a latch
    PushKey(SDLK_LEFT, true, true);
    Win32_ProcessMessages();
    EXPECT_TRUE(g_IOShadow.keyDown[37]);
    EXPECT_FALSE(g_IOShadow.keyPressed[37]);
}

TEST_F(WindowTest, TypedTextAndMouseReachTheShadowState)
{
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "h\xC3\xA9", sizeof text.text.text);
    SDL_PushEvent(&text);

    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 12;
    move.motion.y = 34;
    SDL_PushEvent(&move);

    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_RIGHT;
    SDL_PushEvent(&button);

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;
    SDL_PushEvent(&wheel);

    Win32_ProcessMessages();
    ASSERT_EQ(g_IOShadow.textCount, 2);
    EXPECT_EQ(g_IOShadow.text[0], u'h');
    EXPECT_EQ(g_IOShadow.text[1], u'\u00e9');
    EXPECT_EQ(g_IOShadow.mouseX, 12);
    EXPECT_EQ(g_IOShadow.mouseY, 34);
    EXPECT_TRUE(g_IOShadow.buttonDown[2]);
    EXPECT_EQ(g_IOShadow.lastButton, 2);
    EXPECT_TRUE(g_IOShadow.wheelDown);
    EXPECT_FALSE(g_IOShadow.wheelUp);
}

// A long script loop pumps every few microseconds. New input is asked of the system at most once
// a millisecond, but every pump takes what is already queued.
TEST_F(WindowTest, EveryPumpTakesWhatIsQueuedHoweverOftenItRuns)
{
    for (int i = 0; i < 200; ++i) {
        const bool down = i % 2 == 0;
        PushKey(SDLK_a, down);
        Win32_ProcessMessages();
        ASSERT_EQ(g_IOShadow.keyDown['A'] != 0, down) << "pump " << i;
    }
}

TEST_F(WindowTest, ClosingTheWindowEndsTheRunAtTheNextPump)
{
    g_Run.runFlag = 1;
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(Window_Handle());
    SDL_PushEvent(&close);
    Win32_ProcessMessages();  // the close request queues the quit
    Win32_ProcessMessages();
    EXPECT_EQ(g_Run.runFlag, 0);
    EXPECT_TRUE(Window_Exists());  // the window itself goes at shutdown
}

TEST_F(WindowTest, SizeChangeRequestsADisplayReset)
{
    GR_DisplayResetRequest = 0;
    PushSizeChanged();
    Win32_ProcessMessages();
    EXPECT_EQ(GR_DisplayResetRequest, 1);
    EXPECT_EQ(g_Window.sizeChanged, 1);
}

// The window's size message asks for a reset at its new client size, which the reset keeps
// where the window is; a message of the size already drawn at (the window's own, when it opens
// and after each reset's resize) asks for none, and in full screen none is taken.
TEST_F(WindowTest, ASizeMessageKeepsANewClientSizeAtTheNextReset)
{
    const struct {
        const char* what;
        int32_t drawnWidth, drawnHeight;
        uint8_t fullscreen;
        uint8_t request;
        int32_t pendingWidth, pendingHeight;
        uint8_t skipCentring;
    } cases[] = {
        {"a new size", 640, 480, 0, 1, 320, 200, 1},
        {"the size drawn at", 320, 200, 0, 0, -1, -1, 0},
        {"full screen", 640, 480, 1, 0, -1, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_GraphicsDevice.backBufferWidth = c.drawnWidth;
        g_GraphicsDevice.backBufferHeight = c.drawnHeight;
        g_GraphicsDevice.fullscreen = c.fullscreen;
        g_GraphicsDevice.pendingWidth = g_GraphicsDevice.pendingHeight = -1;
        g_GraphicsDevice.skipCentring = 0;
        GR_DisplayResetRequest = 0;
        PushSizeChanged();
        Win32_ProcessMessages();
        EXPECT_EQ(GR_DisplayResetRequest, c.request);
        EXPECT_EQ(g_GraphicsDevice.pendingWidth, c.pendingWidth);
        EXPECT_EQ(g_GraphicsDevice.pendingHeight, c.pendingHeight);
        EXPECT_EQ(g_GraphicsDevice.skipCentring, c.skipCentring);
    }
}

}  // namespace
