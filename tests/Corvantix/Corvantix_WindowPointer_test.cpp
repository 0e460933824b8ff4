// The window on a real (virtual) display reads where the pointer rests as it opens, so the first
// step knows the mouse position before any motion or message.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "Corvantix/Corvantix_Window.h"
#include "IO/IOTestSupport.h"
#include "VirtualDisplay.h"

namespace {

// The window system the window opens on: SDL's X11 driver on `display`, for one test.
class ScopedX11Video {
public:
    explicit ScopedX11Video(const std::string& display)
    {
        if (const char* old = std::getenv("DISPLAY"))
            m_oldDisplay = old;
        setenv("DISPLAY", display.c_str(), 1);
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    }
    ~ScopedX11Video()
    {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (m_oldDisplay)
            setenv("DISPLAY", m_oldDisplay->c_str(), 1);
        else
            unsetenv("DISPLAY");
    }

private:
    std::optional<std::string> m_oldDisplay;
};

using WindowPointerTest = IOTest;

// A 320x240 window opens centred on a 1024x768 screen, at (352, 264).
TEST_F(WindowPointerTest, PointerRestingWhereTheWindowOpensIsTheFirstStepsMousePosition)
{
    if (!VirtualDisplay::Available())
        GTEST_SKIP() << "no Xvfb";
    struct Case {
        int screenX, screenY;
        bool inside;
    };
    const Case cases[] = {{512, 384, true}, {360, 500, true}, {5, 5, false}};
    VirtualDisplay display(1024, 768);
    ASSERT_FALSE(display.Name().empty());
    const ScopedX11Video video(display.Name());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenX) + "," + std::to_string(c.screenY));
        Reset();
        ASSERT_TRUE(display.MovePointer(c.screenX, c.screenY));
        ASSERT_TRUE(Window_Create(320, 240));
        int x = -1, y = -1;
        EXPECT_EQ(display.PointerIn(display.FindWindow(320, 240), &x, &y), c.inside);
        // The start sequence: the input starts after the window opened, and no message is read
        // before the first step.
        IO_Init();
        Step();
        Window_Destroy();
        if (c.inside) {
            EXPECT_EQ(IO_GetMouseX(0), x);
            EXPECT_EQ(IO_GetMouseY(0), y);
            EXPECT_EQ(g_IOLive.windowMouseX, x);
            EXPECT_EQ(g_IOLive.windowMouseY, y);
        } else {
            EXPECT_EQ(IO_GetMouseX(0), 0);
            EXPECT_EQ(IO_GetMouseY(0), 0);
        }
    }
}

}  // namespace
