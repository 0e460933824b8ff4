// The run-wide epsilon under which real comparisons treat two values as equal.
#pragma once

// Read through Math_GetEpsilon; set only through Math_SetEpsilon. Inline: the machine's real
// comparisons read it at every instruction.
extern double g_MathEpsilon;

// The comparison epsilon of real comparisons, 0.00001 at start.
inline double Math_GetEpsilon()
{
    return g_MathEpsilon;
}
// False (and unchanged) unless 0 <= value < 1.
bool Math_SetEpsilon(double value);
