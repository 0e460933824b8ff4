// Trigonometry in radians and degrees. Everything but degtorad and radtodeg works in single
// precision: the argument and the result are rounded to float, and a result of magnitude below
// 0.00001 becomes exactly 0 (so sin(pi) and dcos(90) are 0).
#include <cmath>

#include "Code/Code_Error.h"
#include "Function/Function_Math.h"

namespace {

// The comparison with it is strict, so a result of exactly this magnitude is kept.
constexpr float kTiny = 0.00001f;

// Narrows first and compares afterwards, so the cut is decided on the float that would be stored.
// The sine of a float near pi is around 1e-7 instead of 0, which is what the cut removes; a
// genuine small result such as sin(0.000005) becomes 0 too. A cut negative value gives plain 0,
// not negative zero.
void SetCut(ScriptValue* result, double r)
{
    const float f = static_cast<float>(r);
    Function_SetReal(result, std::fabs(f) < kTiny ? 0.0f : f);
}

// Multiplies before dividing, all in float; regrouping it as x * (pi / 180) could change the last
// bit of the result.
float DegreesToRadians(float x)
{
    return x * kMathPiF / 180.0f;
}

// Takes the double that the inverse functions return but narrows it before the arithmetic, so the
// scaling itself is done in float.
float RadiansToDegrees(double x)
{
    return static_cast<float>(x) * 180.0f / kMathPiF;
}

// The handler of a one-argument function of a float (in radians, or in degrees when the
// argument is converted first).
template <double (*Fn)(double), bool Degrees> void Trig(ScriptValue* result, int32_t argc, ScriptValue* args)
{
    if (!Function_ArgCountIs(argc, 1))
        return;
    float x = Function_Float(args, 0);
    // Degrees is a template constant, so each instantiation either always converts or never does.
    // It concerns the argument only; a result that is an angle has to be converted by Fn itself,
    // as AtanDegrees does.
    if (Degrees)
        x = DegreesToRadians(x);
    // The float widens to double for Fn, so the function is evaluated in double on an already
    // rounded argument, and SetCut narrows the result.
    SetCut(result, Fn(x));
}

// arcsin and arccos: x outside -1..1 (after rounding to float) is an error and gives 0.
template <double (*Fn)(double), bool Degrees>
void Inverse(ScriptValue* result, int32_t argc, ScriptValue* args, const char* error)
{
    if (!Function_ArgCountIs(argc, 1))
        return;
    const float x = Function_Float(args, 0);
    // The range is checked on the float: 1.00000001 rounds to 1.0f and is accepted, while 1.001 is
    // refused.
    if (x < -1.0f || x > 1.0f) {
        Error_ShowAction(error, false);
        // Nothing is written on this path, so the 0 has to be what result already holds.
        return;
    }
    const double r = Fn(x);
    // Here Degrees converts the result, unlike in Trig, because the argument is a ratio and the
    // angle comes out: arcsin of 0.5 is about 0.5236 radians, or about 30 degrees.
    SetCut(result, Degrees ? RadiansToDegrees(r) : r);
}

// atan2(y, x) of arctan2(y, x) and darctan2(y, x).
template <bool Degrees> void Atan2(ScriptValue* result, int32_t argc, ScriptValue* args)
{
    if (!Function_ArgCountIs(argc, 2))
        return;
    const float y = Function_Float(args, 0);
    const float x = Function_Float(args, 1);
    // Two floats select the float overload. The signs of both pick the quadrant: y = 1, x = -1
    // gives about 2.356 radians, or about 135 degrees, where the plain arctangent of y / x would
    // give -45.
    const double r = std::atan2(y, x);
    SetCut(result, Degrees ? RadiansToDegrees(r) : r);
}

// This and the wrappers below give Trig and Inverse a plain function from double to double, which
// fixes the overload of the overloaded std functions.
double Sin(double x)
{
    return std::sin(x);
}
double Cos(double x)
{
    return std::cos(x);
}
double Tan(double x)
{
    return std::tan(x);
}
double Asin(double x)
{
    return std::asin(x);
}
double Acos(double x)
{
    return std::acos(x);
}
double Atan(double x)
{
    return std::atan(x);
}
double AtanDegrees(double x)
{
    return RadiansToDegrees(std::atan(x));
}

// The degree forms share these texts, so darcsin and darccos report themselves as arcsin() and
// arccos().
constexpr char kArcsinError[] = "Error in function arcsin().";
constexpr char kArccosError[] = "Error in function arccos().";

}  // namespace

void F_Sin(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Trig<Sin, false>(result, argc, args);
}

void F_Cos(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Trig<Cos, false>(result, argc, args);
}

void F_Tan(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Trig<Tan, false>(result, argc, args);
}

void F_Arcsin(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Inverse<Asin, false>(result, argc, args, kArcsinError);
}

void F_Arccos(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Inverse<Acos, false>(result, argc, args, kArccosError);
}

void F_Arctan(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Trig<Atan, false>(result, argc, args);
}

void F_Arctan2(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Atan2<false>(result, argc, args);
}

void F_Dsin(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Trig<Sin, true>(result, argc, args);
}

void F_Dcos(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Trig<Cos, true>(result, argc, args);
}

void F_Dtan(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    // A float cannot hold pi / 2 exactly, so dtan(90) gives a very large finite number and no
    // error.
    Trig<Tan, true>(result, argc, args);
}

void F_Darcsin(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Inverse<Asin, true>(result, argc, args, kArcsinError);
}

void F_Darccos(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Inverse<Acos, true>(result, argc, args, kArccosError);
}

void F_Darctan(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    // The flag is false because the argument is a ratio; passing true would scale that ratio by pi
    // / 180 before the arctangent.
    Trig<AtanDegrees, false>(result, argc, args);
}

void F_Darctan2(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Atan2<true>(result, argc, args);
}

double Math_DegToRad(double x)
{
    // Stays in double and bypasses SetCut, so tiny angles survive: 0.0001 degrees gives about
    // 0.0000017 and not 0.
    return x * kMathPi / 180.0;
}

void F_Degtorad(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (Function_ArgCountIs(argc, 1))
        Function_SetReal(result, Math_DegToRad(Function_Real(args, 0)));
}

void F_Radtodeg(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    // The inverse of Math_DegToRad, also in double and without the cut; a round trip can differ in
    // the last bits.
    if (Function_ArgCountIs(argc, 1))
        Function_SetReal(result, Function_Real(args, 0) * 180.0 / kMathPi);
}
