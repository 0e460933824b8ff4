// Plain-value paths of double-precision trigonometry and of the real remainder and integer
// quotient: no value records, no argument checks.
#pragma once

#include <cstdint>

// sin and cos in double precision; a result of magnitude below 0.00001 becomes 0.
double Fast_Sin(double x);
double Fast_Cos(double x);
// The real remainder of the C library (fmod): NaN for a zero divisor, never a trap.
double Fast_Mod(double a, double b);
// The quotient of both operands truncated to 64-bit integers. A zero divisor reports
// "Divide by zero" (run-time error, not fatal) and gives 0; the lowest value divided by -1 wraps
// to itself instead of trapping.
int64_t Fast_Div(double a, double b);
