// The run-wide epsilon under which real comparisons treat two values as equal.
#pragma once

// The comparison epsilon of real comparisons, 0.00001 at start.
double Math_GetEpsilon();
// False (and unchanged) unless 0 <= value < 1.
bool Math_SetEpsilon(double value);
