// The live input state that scripts read: keys, typed text and mouse devices. Window messages
// write the shadow state (IO_Shadow.h); IO_Update latches it into the live state once a step, or
// plays a recorded step back, so every pass and builtin of one step sees the same input. The
// live state of every step can be recorded. Main thread only.
#pragma once

#include <cstdint>

#include "IO/IO_Shadow.h"

class IniFile;

constexpr int32_t IO_MOUSE_DEVICES = 10;  // device 0 is the system mouse; 1..9 are never fed here
constexpr int32_t IO_BUTTONS_PER_DEVICE = 3;
constexpr int32_t IO_POINTER_EVENTS = 128;
// Virtual buttons beyond this many slots never react to touches (one bit each per step).
constexpr int32_t IO_TOUCHABLE_VIRTUAL_BUTTONS = 32;

struct IO_LiveState {
    // Keyboard.
    uint16_t lastChar = 0;
    char16_t text[IO_TEXT_UNITS] = {};
    int32_t textCount = 0;
    int32_t lastKey = 0;
    int32_t currentKey = 0;
    uint8_t keyDown[IO_KEY_COUNT] = {};
    uint8_t keyReleased[IO_KEY_COUNT] = {};
    uint8_t keyPressed[IO_KEY_COUNT] = {};
    // Mouse devices; buttons 1..3 are entries 0..2.
    int32_t lastButton[IO_MOUSE_DEVICES] = {};
    int32_t heldButton[IO_MOUSE_DEVICES] = {};
    uint8_t buttonDown[IO_MOUSE_DEVICES][IO_BUTTONS_PER_DEVICE] = {};
    uint8_t buttonReleased[IO_MOUSE_DEVICES][IO_BUTTONS_PER_DEVICE] = {};
    uint8_t buttonPressed[IO_MOUSE_DEVICES][IO_BUTTONS_PER_DEVICE] = {};
    uint8_t wheelUp[IO_MOUSE_DEVICES] = {};
    uint8_t wheelDown[IO_MOUSE_DEVICES] = {};
    int32_t cursorX = 0;  // the cursor in screen coordinates, read at every latch
    int32_t cursorY = 0;
    int32_t windowMouseX = 0;  // device 0 in window client coordinates
    int32_t windowMouseY = 0;
    int32_t mouseX[IO_MOUSE_DEVICES] = {};  // per device; not part of a recorded step
    int32_t mouseY[IO_MOUSE_DEVICES] = {};
};

extern IO_LiveState g_IOLive;

// A touch slot filled by the platform layer (nothing fills it on this platform): a negative state
// marks a new touch at (x, y) in window coordinates.
struct IO_PointerEvent {
    int32_t state = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t extra[2] = {};
};

extern IO_PointerEvent g_IOPointerEvents[IO_POINTER_EVENTS];

// --- Life cycle

// Start sequence: clears the touch slots and the input, makes the key map the identity, opens
// the recording or playback file of the command line and allocates the virtual buttons.
void IO_Init();
// Once a step, first thing: clears this step's presses, releases and wheel flags, then plays a
// recorded step back or latches live input (gamepads and virtual buttons too), then records.
void IO_Update();
// Copies the shadow state into the live state (see IO_Update).
void IO_LatchInput();
// Releases the gamepads, closes the recording or playback file and frees the virtual buttons.
// A second call does nothing.
void IO_CloseFiles();
// IO_Clear (declared with the game-world services) empties typed text, keys and device 0's
// buttons, live and shadow.

// --- Keyboard (keys 0..255; other keys read false and are ignored by setters)

bool IO_KeyDown(int32_t key);
bool IO_KeyPressed(int32_t key);
bool IO_KeyReleased(int32_t key);
// Clears the key's down, pressed and released entries, live and shadow.
void IO_ClearKey(int32_t key);
// Clears last key, current key and last character (live and shadow) and every key entry.
void IO_ClearKeys();
int32_t IO_GetLastKey();
// Live and shadow; the shadow current key becomes 0.
void IO_SetLastKey(int32_t key);
int32_t IO_GetCurrentKey();
// Live and shadow.
void IO_SetCurrentKey(int32_t key);
int32_t IO_GetLastChar();
// The low 16 bits of the code point, live and shadow.
void IO_SetLastChar(uint32_t codepoint);
// The typed text as UTF-8, valid until the next call.
const char* IO_GetKeyboardString();
// At most IO_TEXT_MAX code points of the UTF-8 text become the typed text, live and shadow;
// nullptr empties it.
void IO_SetKeyboardString(const char* text);
// The key map: a key code from the window is replaced by its entry before use.
int32_t IO_GetKeyMap(int32_t key);
void IO_SetKeyMap(int32_t key, int32_t value);
void IO_ResetKeyMap();
// The mapped code of a window key; the key itself outside 0..255.
int32_t IO_MapKey(int32_t key);

// --- Mouse (buttons 1..3, devices 0..9; others read 0 or false and are ignored by setters)

int32_t IO_GetLastMouseButton(int32_t device);
int32_t IO_GetMouseButton(int32_t device);
// Button 0..3 (0: none); device 0 writes the shadow state too, so the value holds until the
// next button message.
void IO_SetLastMouseButton(int32_t button, int32_t device);
void IO_SetMouseButton(int32_t button, int32_t device);
bool IO_MouseButtonDown(int32_t button, int32_t device);
bool IO_MouseButtonPressed(int32_t button, int32_t device);
bool IO_MouseButtonReleased(int32_t button, int32_t device);
bool IO_MouseWheelUp(int32_t device);
bool IO_MouseWheelDown(int32_t device);
// Clears the button's down, pressed and released entries; for device 0 in the shadow too.
void IO_ClearMouseButton(int32_t button, int32_t device);
// The device's position in window client coordinates.
int32_t IO_GetMouseX(int32_t device);
int32_t IO_GetMouseY(int32_t device);

// --- Virtual buttons (the table itself: IO_VirtualButtons.h)

// Buttons from the "IO_VIRTUAL_BUTTONS" and "IO_BUTTON_%d" sections of "options.ini"; needs the
// table (after IO_Init). Entries without a free record are skipped.
void IO_ReadVirtualButtons(const IniFile* ini);
// Touches of this step act on the virtual buttons' keys and mouse buttons (or-ed in).
void IO_ApplyVirtualButtons();
// This platform has no touch input: the mouse's left button, while down, is touch slot 0 at the
// mouse's window position, so that virtual buttons can be pressed.
void IO_MouseAsTouch();
// Draws the shown virtual buttons over the frame.
void IO_DrawVirtualButtons();

// --- Recording and playback

// Opens the file: playback wins over recording; a file that cannot be opened leaves input live
// and nothing recorded. Closes a file opened before.
void IO_OpenRecording(bool record, bool playback, const char* path);
void IO_CloseRecording();
bool IO_IsRecording();
bool IO_IsPlayingBack();
// Writes this step's live state as one frame record and flushes it.
void IO_RecordFrame();
// Reads one frame record into the live state, device 0's position following the played window
// mouse; at the end of the file (or on a cut frame) nothing more is read for the rest of the run.
void IO_PlaybackFrame();
