// The numeric builtins of the "Math.." family and the shared cores that compiled scripts call
// directly. Much of the family computes in single precision: such results are the float value
// widened to a double. Registered by InitMathFunctions (Function_MathRegister.cpp).
#pragma once

#include "Function/Function_Args.h"

// The single-precision pi that every degree/radian conversion of the family uses.
constexpr float kMathPiF = 3.14159265358979323846f;
constexpr double kMathPi = static_cast<double>(kMathPiF);  // 3.1415927410125732

// Direction from (x1, y1) to (x2, y2) in degrees, counter-clockwise on a screen whose y axis
// points down, in [0, 360).
float Math_PointDirection(float x1, float y1, float x2, float y2);
// The x and y components of a vector of the length in the direction (degrees); a result within
// 0.0001 of a whole number becomes that number.
float Math_LengthdirX(float length, float direction);
float Math_LengthdirY(float length, float direction);

// abs: |x| of x rounded to single precision. sign: 1, 0 or -1 (-1 also for NaN). degtorad:
// x * pi / 180 in double precision with the family's single-precision pi.
double Math_Abs(double x);
double Math_Sign(double x);
double Math_DegToRad(double x);

// Rounding and simple functions.
FUNCTION_BUILTIN(F_Abs);
FUNCTION_BUILTIN(F_Round);
FUNCTION_BUILTIN(F_Floor);
FUNCTION_BUILTIN(F_Ceil);
FUNCTION_BUILTIN(F_Sign);
FUNCTION_BUILTIN(F_Frac);
FUNCTION_BUILTIN(F_Sqrt);
FUNCTION_BUILTIN(F_Sqr);
FUNCTION_BUILTIN(F_Exp);
FUNCTION_BUILTIN(F_Ln);
FUNCTION_BUILTIN(F_Log2);
FUNCTION_BUILTIN(F_Log10);
FUNCTION_BUILTIN(F_Power);
FUNCTION_BUILTIN(F_Logn);

// Trigonometry, in single precision.
FUNCTION_BUILTIN(F_Sin);
FUNCTION_BUILTIN(F_Cos);
FUNCTION_BUILTIN(F_Tan);
FUNCTION_BUILTIN(F_Arcsin);
FUNCTION_BUILTIN(F_Arccos);
FUNCTION_BUILTIN(F_Arctan);
FUNCTION_BUILTIN(F_Arctan2);
FUNCTION_BUILTIN(F_Dsin);
FUNCTION_BUILTIN(F_Dcos);
FUNCTION_BUILTIN(F_Dtan);
FUNCTION_BUILTIN(F_Darcsin);
FUNCTION_BUILTIN(F_Darccos);
FUNCTION_BUILTIN(F_Darctan);
FUNCTION_BUILTIN(F_Darctan2);
FUNCTION_BUILTIN(F_Degtorad);
FUNCTION_BUILTIN(F_Radtodeg);

// Aggregates and interpolation.
FUNCTION_BUILTIN(F_Min);
FUNCTION_BUILTIN(F_Max);
FUNCTION_BUILTIN(F_Min3);
FUNCTION_BUILTIN(F_Max3);
FUNCTION_BUILTIN(F_Mean);
FUNCTION_BUILTIN(F_Median);
FUNCTION_BUILTIN(F_Clamp);
FUNCTION_BUILTIN(F_Lerp);

// Geometry.
FUNCTION_BUILTIN(F_PointDistance);
FUNCTION_BUILTIN(F_PointDistance3d);
FUNCTION_BUILTIN(F_PointDirection);
FUNCTION_BUILTIN(F_LengthdirX);
FUNCTION_BUILTIN(F_LengthdirY);
FUNCTION_BUILTIN(F_DotProduct);
FUNCTION_BUILTIN(F_DotProduct3d);
FUNCTION_BUILTIN(F_DotProductNormalised);
FUNCTION_BUILTIN(F_DotProduct3dNormalised);
FUNCTION_BUILTIN(F_AngleDifference);

// The comparison epsilon of the script engine.
FUNCTION_BUILTIN(F_MathSetEpsilon);
