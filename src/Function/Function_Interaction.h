// The keyboard, mouse and legacy joystick builtins of the "Interaction.." family, the calls that
// clear or pump input, and the keyboard-check core that compiled scripts call directly. Key and
// mouse state belongs to the input module (IO/IO_Main.h); the handlers read its latched state,
// or ask the platform where a builtin reads the device directly (Function/SDL). Registered by
// InitInteractionFunctions (Function_InteractionRegister.cpp). Main thread only.
#pragma once

#include <cstdint>

#include "Function/Function_Args.h"

// --- Keyboard: key codes are the Windows virtual-key numbers

// The keyboard-check rule over the held keys: key 0 is true when no code 0..255 is held, key 1
// when any is; 2..255 read that key; every other key is false.
bool Interaction_KeyboardCheck(int32_t key);
// The same rule over the keys that went down / up this step.
bool Interaction_KeyboardCheckPressed(int32_t key);
bool Interaction_KeyboardCheckReleased(int32_t key);

FUNCTION_BUILTIN(F_KeyboardCheck);
FUNCTION_BUILTIN(F_KeyboardCheckPressed);
FUNCTION_BUILTIN(F_KeyboardCheckReleased);
// keyboard_set_map(key, to), keyboard_get_map(key) (a key outside 0..255 maps to itself),
// keyboard_unset_map().
FUNCTION_BUILTIN(F_KeyboardSetMap);
FUNCTION_BUILTIN(F_KeyboardGetMap);
FUNCTION_BUILTIN(F_KeyboardUnsetMap);
// keyboard_clear(key): pumps the window messages, then clears the key.
FUNCTION_BUILTIN(F_KeyboardClear);

// --- Mouse (the builtins use device 0)

// The mouse-button rule: -1 any of buttons 1..3, 0 none of them, 1..3 that button; any other
// button, or a device outside 0..9, is false.
bool Input_MouseCheckButton(int32_t button, int32_t device);
bool Input_MouseCheckButtonPressed(int32_t button, int32_t device);
bool Input_MouseCheckButtonReleased(int32_t button, int32_t device);

FUNCTION_BUILTIN(F_MouseCheckButton);
FUNCTION_BUILTIN(F_MouseCheckButtonPressed);
FUNCTION_BUILTIN(F_MouseCheckButtonReleased);
FUNCTION_BUILTIN(F_MouseWheelUp);
FUNCTION_BUILTIN(F_MouseWheelDown);
// mouse_clear(b): pumps, then clears button round(b), or all three when b truncates to -1.
FUNCTION_BUILTIN(F_MouseClear);
// device_mouse_dbclick_enable(flag): with exactly one real argument the double-click setting
// becomes flag > 0.5; anything else changes nothing.
FUNCTION_BUILTIN(F_DeviceMouseDbclickEnable);
// The double-click setting (initially on).
bool Interaction_DoubleClickEnabled();

// --- Pumping

// io_clear(): pumps, then empties all key, mouse and wheel state and the typed text.
FUNCTION_BUILTIN(F_IoClear);
// io_handle(): pumps the window messages.
FUNCTION_BUILTIN(F_IoHandle);

// --- Platform half (Function/SDL): the device read at the moment of the call

// keyboard_get_numlock(), keyboard_set_numlock(on).
FUNCTION_BUILTIN(F_KeyboardGetNumlock);
FUNCTION_BUILTIN(F_KeyboardSetNumlock);
// keyboard_key_press(key), keyboard_key_release(key): queue a key event for the game's own
// window, which reads it at the next pump like a key of the user. 1 when queued; 0 with a
// console line when refused (no window, or a key this platform has no key for).
FUNCTION_BUILTIN(F_KeyboardKeyPress);
FUNCTION_BUILTIN(F_KeyboardKeyRelease);
// keyboard_check_direct(key): whether the key (or for 1, 2, 4, 5, 6 the mouse button of that
// virtual-key number) is held at this moment.
FUNCTION_BUILTIN(F_KeyboardCheckDirect);
// keyboard_wait(), mouse_wait(): pump until a key / mouse button goes down, the run ends or
// there is no window to wait on.
FUNCTION_BUILTIN(F_KeyboardWait);
FUNCTION_BUILTIN(F_MouseWait);

// --- Legacy joysticks: two of them, the first unless the argument is exactly 2

FUNCTION_BUILTIN(F_JoystickExists);
FUNCTION_BUILTIN(F_JoystickDirection);
FUNCTION_BUILTIN(F_JoystickName);
FUNCTION_BUILTIN(F_JoystickAxes);
FUNCTION_BUILTIN(F_JoystickButtons);
FUNCTION_BUILTIN(F_JoystickHasPov);
FUNCTION_BUILTIN(F_JoystickCheckButton);
FUNCTION_BUILTIN(F_JoystickXpos);
FUNCTION_BUILTIN(F_JoystickYpos);
FUNCTION_BUILTIN(F_JoystickZpos);
FUNCTION_BUILTIN(F_JoystickRpos);
FUNCTION_BUILTIN(F_JoystickUpos);
FUNCTION_BUILTIN(F_JoystickVpos);
FUNCTION_BUILTIN(F_JoystickPov);

// The joystick formulas. Positions are unsigned 0..65535 with the centre at 32767/32768; the
// point of view is in hundredths of degrees clockwise from up, 65535 when centred.
constexpr uint32_t JOYSTICK_POV_CENTRED = 65535;
// Joystick slot 1 (the second) only for exactly 2.0, slot 0 for every other value.
int32_t Joystick_Slot(double id);
// An axis position as scripts see it: -1.0 at 0, 0.0 at 32767, 1.0000305 at 65535.
double Joystick_AxisReal(uint32_t position);
// The numeric-keypad key of the stick's direction: 97 + row (6 up, 3 middle, 0 down) + column
// (0 left, 1 middle, 2 right); 101 centred.
int32_t Joystick_DirectionKey(uint32_t x, uint32_t y);
// Degrees of a point of view; -1 for anything above 360 degrees (centred).
double Joystick_PovDegrees(uint32_t pov);
