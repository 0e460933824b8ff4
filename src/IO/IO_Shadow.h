// The shadow input state: window messages write it, and once a step the input module latches it
// into the live state that scripts read.
#pragma once

#include <cstdint>

constexpr int IO_KEY_COUNT = 256;

// A key code the state has a slot for.
inline bool IO_ValidKey(int32_t key)
{
    return key >= 0 && key < IO_KEY_COUNT;
}
constexpr int IO_MOUSE_BUTTONS = 4;  // index 1 left, 2 right, 3 middle
constexpr int IO_TEXT_MAX = 1024;    // characters of typed text
constexpr int IO_TEXT_UNITS = IO_TEXT_MAX + 1;
// Typing into a text that holds this many characters first restarts it with its last one.
constexpr int IO_TEXT_RESTART = IO_TEXT_MAX - 1;

struct IO_ShadowState {
    int32_t lastChar = 0;
    char16_t text[IO_TEXT_UNITS] = {};
    int32_t textCount = 0;
    int32_t lastKey = 0;
    int32_t currentKey = 0;
    uint8_t keyDown[IO_KEY_COUNT] = {};
    uint8_t keyPressed[IO_KEY_COUNT] = {};
    uint8_t keyReleased[IO_KEY_COUNT] = {};
    int32_t lastButton = 0;
    int32_t heldButton = 0;
    uint8_t buttonDown[IO_MOUSE_BUTTONS] = {};
    uint8_t buttonPressed[IO_MOUSE_BUTTONS] = {};
    uint8_t buttonReleased[IO_MOUSE_BUTTONS] = {};
    uint8_t wheelUp = 0;
    uint8_t wheelDown = 0;
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    // The window reported the position (a motion, or the pointer read where it rests): the run's
    // first latch keeps it rather than starting from the live one.
    uint8_t mouseReported = 0;
};

extern IO_ShadowState g_IOShadow;

// A key went down (repeat: the key was held and the system repeats it). Both go through the key
// map first; codes outside 0..255 are ignored.
void IO_OnKeyDown(int key, bool repeat);
void IO_OnKeyUp(int key);
// One UTF-16 code unit typed; 8 removes the last character, other codes below 32 are ignored.
void IO_OnChar(int unit);
void IO_OnWheelUp();
void IO_OnWheelDown();
// Button 1 left, 2 right, 3 middle.
void IO_OnMouseButton(int button, bool down);
// The mouse is at (x, y) in window client coordinates: a motion, or the pointer read from the
// window system where it rests (when the window opens or the pointer enters it).
void IO_OnMouseMove(int x, int y);
// Empties the shadow state.
void IO_ClearShadow();
