// The legacy joystick formulas: which joystick an argument picks, axis positions, the stick's
// direction as a keypad key and the point of view in degrees.
#include "Function/Function_Interaction.h"

int32_t Joystick_Slot(double id)
{
    return id == 2.0 ? 1 : 0;
}

double Joystick_AxisReal(uint32_t position)
{
    // The position goes through single precision, as the legacy joystick layer's results did.
    const auto single = static_cast<float>(static_cast<int32_t>(position));
    return static_cast<double>(single) / 32767.0 - 1.0;
}

int32_t Joystick_DirectionKey(uint32_t x, uint32_t y)
{
    const int32_t row = y < 20000 ? 6 : (y <= 44000 ? 3 : 0);
    const int32_t column = x < 20000 ? 0 : (x <= 44000 ? 1 : 2);
    return 97 + row + column;
}

double Joystick_PovDegrees(uint32_t pov)
{
    const double degrees = pov / 100.0;
    return degrees > 360.0 ? -1.0 : degrees;
}
