// The legacy joysticks 1 and 2 as the step's joystick pass reads them: present or not, the stick's
// two axes as positions 0..65535 (centre 32767) and the first 32 buttons as a mask (bit n - 1 for
// button n). Main thread only.
#pragma once

#include <cstdint>

constexpr int32_t IO_JOYSTICKS = 2;

struct IO_JoystickState {
    uint32_t x = 32767;
    uint32_t y = 32767;
    uint32_t buttons = 0;
};

// Whether joystick `slot` (0 for joystick 1, 1 for joystick 2) is attached now.
bool IO_JoystickPresent(int32_t slot);
// Reads the joystick's state afresh; false (state untouched) when it is missing.
bool IO_JoystickRead(int32_t slot, IO_JoystickState* state);
