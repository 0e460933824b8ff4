/*
 * Turns window messages into the shadow state, which gathers everything that happens between two
 * latches. Down entries, last and held values and the typed text persist from step to step, while
 * press, release and wheel marks stay set until IO_LatchInput has passed them on and cleared them.
 * Key codes go through the key map before their range is checked, so the state is indexed by
 * mapped codes.
 */
#include "IO/IO_Shadow.h"

#include "IO/IO_Main.h"

IO_ShadowState g_IOShadow;

namespace {

bool ValidShadowButton(int button)
{
    return button >= 1 && button < IO_MOUSE_BUTTONS;
}

}  // namespace

void IO_OnKeyDown(int key, bool repeat)
{
    key = IO_MapKey(key);
    if (!IO_ValidKey(key))
        return;
    IO_ShadowState& s = g_IOShadow;
    s.lastKey = key;
    s.currentKey = key;
    // Only a change from up to down counts as a press. The repeat test matters when IO_ClearKey
    // has emptied the entry of a key still held.
    if (!s.keyDown[key] && !repeat)
        s.keyPressed[key] = 1;
    s.keyDown[key] = 1;
}

void IO_OnKeyUp(int key)
{
    key = IO_MapKey(key);
    if (!IO_ValidKey(key))
        return;
    IO_ShadowState& s = g_IOShadow;
    if (s.currentKey == key)
        s.currentKey = 0;
    s.keyDown[key] = 0;
    s.keyPressed[key] = 0;
    s.keyReleased[key] = 1;
}

void IO_OnChar(int unit)
{
    IO_ShadowState& s = g_IOShadow;
    s.lastChar = unit;
    // At 1023 characters the last one, text[1022], moves to the front and the new one becomes the
    // second. This leaves room for the terminator below.
    if (s.textCount >= IO_TEXT_RESTART) {
        s.text[0] = s.text[s.textCount - 1];
        s.textCount = 1;
    }
    if (unit == 8) {
        if (s.textCount > 0)
            --s.textCount;
    } else if (unit >= 32) {
        s.text[s.textCount++] = static_cast<char16_t>(unit);
    }
    s.text[s.textCount] = 0;
}

void IO_OnWheelUp()
{
    g_IOShadow.wheelUp = 1;
}

void IO_OnWheelDown()
{
    g_IOShadow.wheelDown = 1;
}

void IO_OnMouseButton(int button, bool down)
{
    if (!ValidShadowButton(button))
        return;
    IO_ShadowState& s = g_IOShadow;
    if (down) {
        s.lastButton = button;
        s.heldButton = button;
        if (!s.buttonDown[button])
            s.buttonPressed[button] = 1;
        s.buttonDown[button] = 1;
    } else {
        s.lastButton = 0;
        // Must precede the search below, which would otherwise find the released button again.
        // With 1 and 3 down, releasing 3 makes 1 the held button; the lowest number wins.
        s.buttonDown[button] = 0;
        s.buttonPressed[button] = 0;
        s.buttonReleased[button] = 1;
        // The held button falls back to another one still down.
        if (s.heldButton == button) {
            s.heldButton = 0;
            for (int b = 1; b < IO_MOUSE_BUTTONS && s.heldButton == 0; ++b) {
                if (s.buttonDown[b])
                    s.heldButton = b;
            }
        }
    }
}

void IO_OnMouseMove(int x, int y)
{
    g_IOShadow.mouseX = x;
    g_IOShadow.mouseY = y;
    g_IOShadow.mouseReported = 1;
}

void IO_ClearShadow()
{
    g_IOShadow = IO_ShadowState{};
}
