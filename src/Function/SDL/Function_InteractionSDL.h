// The SDL side of the interaction builtins: how the engine's key numbers, joystick axes and hats
// meet SDL's. Main thread only.
#pragma once

#include <cstdint>

#include "IO/SDL/IO_JoystickSDL.h"

// Whether the engine key is held in an SDL keyboard state (an array of `count` scancode flags):
// a key held under its own number or, for 16 to 18, under either side's modifier.
bool Interaction_KeyStateHolds(const uint8_t* state, int32_t count, int32_t key);

// An SDL hat as a legacy point of view in hundredths of degrees; JOYSTICK_POV_CENTRED when
// centred.
uint32_t Joystick_PovFromHat(uint8_t hat);
