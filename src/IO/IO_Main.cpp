// Life cycle of the input state and the once-a-step latch.
#include "IO/IO_Main.h"

#include <cstring>

#include "Base/Base_CommandLineOptions.h"
#include "IO/Gamepad_Class.h"
#include "IO/IO_Cursor.h"
#include "IO/IO_VirtualButtons.h"
#include "Object/Instance_World.h"

IO_LiveState g_IOLive;
IO_PointerEvent g_IOPointerEvents[IO_POINTER_EVENTS];

namespace {

// The first latch of the run starts the shadow state from the live one.
bool s_firstLatch = true;

template <typename T, size_t N> void Clear(T (&array)[N])
{
    std::memset(array, 0, sizeof array);
}

}  // namespace

void IO_Init()
{
    for (IO_PointerEvent& slot : g_IOPointerEvents)
        slot = IO_PointerEvent{};
    IO_Clear();
    IO_ResetKeyMap();
    IO_OpenRecording(g_Options.record != 0, g_Options.playback != 0, g_Options.recordPath);
    IO_AllocVirtualButtons();
    s_firstLatch = true;
}

void IO_Clear()
{
    IO_LiveState& live = g_IOLive;
    IO_ShadowState& shadow = g_IOShadow;
    live.textCount = 0;
    Clear(live.text);
    shadow.textCount = 0;
    Clear(shadow.text);
    live.lastChar = 0;
    shadow.lastChar = 0;
    live.lastKey = live.currentKey = 0;
    shadow.lastKey = shadow.currentKey = 0;
    Clear(live.keyDown);
    Clear(live.keyPressed);
    Clear(live.keyReleased);
    Clear(shadow.keyDown);
    Clear(shadow.keyPressed);
    Clear(shadow.keyReleased);
    live.lastButton[0] = live.heldButton[0] = 0;
    shadow.lastButton = shadow.heldButton = 0;
    Clear(live.buttonDown[0]);
    Clear(live.buttonPressed[0]);
    Clear(live.buttonReleased[0]);
    live.wheelUp[0] = live.wheelDown[0] = 0;
    Clear(shadow.buttonDown);
    Clear(shadow.buttonPressed);
    Clear(shadow.buttonReleased);
    shadow.wheelUp = shadow.wheelDown = 0;
}

void IO_LatchInput()
{
    IO_LiveState& live = g_IOLive;
    IO_ShadowState& shadow = g_IOShadow;
    if (s_firstLatch) {
        s_firstLatch = false;
        shadow.lastChar = live.lastChar;
        std::memcpy(shadow.text, live.text, sizeof shadow.text);
        shadow.textCount = live.textCount;
        shadow.lastKey = live.lastKey;
        shadow.currentKey = live.currentKey;
        std::memcpy(shadow.keyDown, live.keyDown, sizeof shadow.keyDown);
        std::memcpy(shadow.keyPressed, live.keyPressed, sizeof shadow.keyPressed);
        std::memcpy(shadow.keyReleased, live.keyReleased, sizeof shadow.keyReleased);
        shadow.lastButton = live.lastButton[0];
        shadow.heldButton = live.heldButton[0];
        for (int b = 1; b < IO_MOUSE_BUTTONS; ++b) {
            shadow.buttonDown[b] = live.buttonDown[0][b - 1];
            shadow.buttonPressed[b] = live.buttonPressed[0][b - 1];
            shadow.buttonReleased[b] = live.buttonReleased[0][b - 1];
        }
        shadow.wheelUp = live.wheelUp[0];
        shadow.wheelDown = live.wheelDown[0];
        // A position the window reported before the first step (the pointer resting in the window
        // as it opened) is where the mouse is; the live one only stands in when none came.
        if (!shadow.mouseReported) {
            shadow.mouseX = live.windowMouseX;
            shadow.mouseY = live.windowMouseY;
        }
    }

    IO_ReadCursorPoint(&live.cursorX, &live.cursorY);

    live.lastChar = static_cast<uint16_t>(shadow.lastChar);
    std::memcpy(live.text, shadow.text, sizeof live.text);
    live.textCount = shadow.textCount;
    live.lastKey = shadow.lastKey;
    live.currentKey = shadow.currentKey;
    std::memcpy(live.keyDown, shadow.keyDown, sizeof live.keyDown);
    live.lastButton[0] = shadow.lastButton;
    live.heldButton[0] = shadow.heldButton;
    for (int b = 1; b < IO_MOUSE_BUTTONS; ++b)
        live.buttonDown[0][b - 1] = shadow.buttonDown[b];
    live.wheelUp[0] = shadow.wheelUp;
    live.wheelDown[0] = shadow.wheelDown;
    live.windowMouseX = live.mouseX[0] = shadow.mouseX;
    live.windowMouseY = live.mouseY[0] = shadow.mouseY;

    // IO_Update cleared the live marks: each is set for exactly the step after its message.
    for (int key = 0; key < IO_KEY_COUNT; ++key) {
        live.keyPressed[key] |= shadow.keyPressed[key];
        live.keyReleased[key] |= shadow.keyReleased[key];
    }
    for (int b = 1; b < IO_MOUSE_BUTTONS; ++b) {
        live.buttonPressed[0][b - 1] |= shadow.buttonPressed[b];
        live.buttonReleased[0][b - 1] |= shadow.buttonReleased[b];
    }

    Clear(shadow.keyPressed);
    Clear(shadow.keyReleased);
    Clear(shadow.buttonPressed);
    Clear(shadow.buttonReleased);
    shadow.wheelUp = shadow.wheelDown = 0;
}

void IO_Update()
{
    IO_LiveState& live = g_IOLive;
    Clear(live.keyPressed);
    Clear(live.keyReleased);
    Clear(live.wheelUp);
    Clear(live.wheelDown);
    Clear(live.buttonPressed);
    Clear(live.buttonReleased);

    if (IO_IsPlayingBack()) {
        IO_PlaybackFrame();
    } else {
        IO_LatchInput();
        XInput_Poll();
    }
    // Live and played-back input alike press the virtual buttons (a recording already holds the
    // keys they pressed; or-ing them in again changes nothing).
    IO_MouseAsTouch();
    IO_ApplyVirtualButtons();
    if (IO_IsRecording())
        IO_RecordFrame();
}

void IO_CloseFiles()
{
    Gamepad_Release();
    IO_CloseRecording();
    IO_FreeVirtualButtons();
}
