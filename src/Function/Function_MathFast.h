// Plain-value fast paths of the maths builtins for compiled scripts: no value records, no
// argument checks. The random ones are in Function_Type.h.
#pragma once

#include <cstdint>

// |x| in double precision (the abs builtin rounds to single precision first).
double Fast_Abs(double x);
// 1, 0 or -1 (-1 also for NaN), as the sign builtin.
double Fast_Sign(double x);
// sin and cos in double precision; a result of magnitude below 0.00001 becomes 0.
double Fast_Sin(double x);
double Fast_Cos(double x);
// x * pi / 180 with the family's single-precision pi.
double Fast_DegToRad(double x);
// The real remainder of the C library (fmod): NaN for a zero divisor, never a trap.
double Fast_Mod(double a, double b);
// The quotient of both operands truncated to 64-bit integers. A zero divisor reports
// "Divide by zero" (run-time error, not fatal) and gives 0; the lowest value divided by -1 wraps
// to itself instead of trapping.
int64_t Fast_Div(double a, double b);
