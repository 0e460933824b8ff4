// The legacy joysticks over SDL's joystick layer: joystick 1 and 2 are the first two joysticks SDL
// lists. Main thread only.
#pragma once

#include <SDL2/SDL_joystick.h>

#include <cstdint>

// The joystick of a slot (0 or 1) brought up to this moment, or nullptr when there is none. A
// joystick is kept open between calls so that it need not be opened again every time. Nothing is
// read while SDL's joystick system is down (the gamepad start-up brings it up).
SDL_Joystick* IO_JoystickOpen(int32_t slot);
// An SDL axis value (-32768..32767) as a legacy position (0..65535).
uint32_t Joystick_PositionFromSDL(int16_t value);
// The stick's position on an axis; the centre (32767) when the joystick has no such axis.
uint32_t IO_JoystickAxisPosition(SDL_Joystick* joystick, int32_t axis);
