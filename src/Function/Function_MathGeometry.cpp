// Distances, directions, vector components, dot products and angle differences.
#include <cmath>

#include "Code/Code_Error.h"
#include "Function/Function_Math.h"

namespace {

// Reads `count` arguments as floats.
template <int N> bool ReadFloats(int32_t argc, const ScriptValue* args, float (&out)[N])
{
    // N comes from the size of the caller's array, so declaring v[4] is what demands exactly four
    // arguments. On false the array is left unfilled and must not be read.
    if (!Function_ArgCountIs(argc, N))
        return false;
    for (int i = 0; i < N; ++i)
        out[i] = Function_Float(args, i);
    return true;
}

// The double-precision twin of ReadFloats, for the plain dot products: 16777217 stays exact here,
// where a float would round it to 16777216.
template <int N> bool ReadReals(int32_t argc, const ScriptValue* args, double (&out)[N])
{
    if (!Function_ArgCountIs(argc, N))
        return false;
    for (int i = 0; i < N; ++i)
        out[i] = Function_Real(args, i);
    return true;
}

float RadiansOf(float degrees)
{
    // Multiplies before dividing, all in float; regrouping the constants could change the last
    // bits of the result.
    return degrees * kMathPiF / 180.0f;
}

// A value within 0.0001 of a whole number becomes that number (truncated towards zero).
float SnapToWhole(float r)
{
    float whole;
    // modf cuts towards zero and gives the fraction the sign of r, hence the fabs. So 3.00005
    // becomes 3 and -3.00005 becomes -3, while 2.99995 has the fraction 0.99995 and stays as it
    // is.
    const float fraction = std::modf(r, &whole);
    return std::fabs(fraction) < 0.0001f ? whole : r;
}

// The length of a vector in single precision: the sum of squares and its root rounded to float.
float Length(float x, float y, float z = 0.0f)
{
    // With z left at 0 the same sum serves two dimensions: (3, 4) gives 25 and the length 5.
    const float sum = x * x + y * y + z * z;
    return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}

}  // namespace

float Math_PointDirection(float x1, float y1, float x2, float y2)
{
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    // Vertical directions are answered exactly, without atan2. Positive dy points down the screen,
    // which is 270; two equal points give 0.
    if (dx == 0.0f) {
        if (dy > 0.0f)
            return 270.0f;
        return dy < 0.0f ? 90.0f : 0.0f;
    }
    const auto a = static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 180.0 / kMathPi);
    // atan2 grows clockwise here because y points down, so the sign is turned: (1, -1) gives -45
    // and becomes 45, (1, 1) gives 45 and becomes 315. Zero takes the first branch and stays 0
    // instead of becoming 360.
    return a <= 0.0f ? 0.0f - a : 360.0f - a;
}

float Math_LengthdirX(float length, float direction)
{
    const auto c = static_cast<float>(std::cos(static_cast<double>(RadiansOf(direction))));
    // The float pi makes the cosine of 90 degrees about -0.00000004, not 0; for a length of 100
    // the snap turns the product into zero.
    return SnapToWhole(c * length);
}

float Math_LengthdirY(float length, float direction)
{
    const auto s = static_cast<float>(std::sin(static_cast<double>(RadiansOf(direction))));
    // Negated because up is negative y: length 10 in direction 90 gives -10.
    return SnapToWhole(-(s * length));
}

void F_PointDistance(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    float v[4];
    if (ReadFloats(argc, args, v))
        Function_SetReal(result, Length(v[2] - v[0], v[3] - v[1]));
}

void F_PointDistance3d(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    float v[6];
    if (ReadFloats(argc, args, v))
        Function_SetReal(result, Length(v[3] - v[0], v[4] - v[1], v[5] - v[2]));
}

void F_PointDirection(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    float v[4];
    if (ReadFloats(argc, args, v))
        Function_SetReal(result, Math_PointDirection(v[0], v[1], v[2], v[3]));
}

void F_LengthdirX(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    float v[2];
    if (ReadFloats(argc, args, v))
        Function_SetReal(result, Math_LengthdirX(v[0], v[1]));
}

void F_LengthdirY(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    float v[2];
    if (ReadFloats(argc, args, v))
        Function_SetReal(result, Math_LengthdirY(v[0], v[1]));
}

void F_DotProduct(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    double v[4];
    if (ReadReals(argc, args, v))
        Function_SetReal(result, v[0] * v[2] + v[1] * v[3]);
}

void F_DotProduct3d(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    double v[6];
    if (ReadReals(argc, args, v))
        Function_SetReal(result, v[0] * v[3] + v[1] * v[4] + v[2] * v[5]);
}

// A zero vector divides by a zero length: an infinity or NaN, as floating point gives.
void F_DotProductNormalised(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    float v[4];
    if (!ReadFloats(argc, args, v))
        return;
    const float dot = v[0] * v[2] + v[1] * v[3];
    // For (3, 4) and (4, 3) this is 24 / (5 * 5), about 0.96.
    Function_SetReal(result, dot / (Length(v[2], v[3]) * Length(v[0], v[1])));
}

void F_DotProduct3dNormalised(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    float v[6];
    if (!ReadFloats(argc, args, v))
        return;
    const float dot = v[0] * v[3] + v[1] * v[4] + v[2] * v[5];
    Function_SetReal(result, dot / (Length(v[3], v[4], v[5]) * Length(v[0], v[1], v[2])));
}

// angle_difference(a, b): in [-180, 180), negative when b lies counter-clockwise of a.
void F_AngleDifference(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    // The count is tested first, so args[1] is not touched when fewer than two arguments came.
    if (argc != 2 || args[0].Kind() != VALUE_REAL || args[1].Kind() != VALUE_REAL) {
        Error_RuntimeFatal("angle_difference: illegal argument or argument count");
        return;
    }
    const float a = Function_Float(args, 0);
    const float b = Function_Float(args, 1);
    // fmod keeps the sign of a - b, so d lies between -360 and 360. Adding 540 makes it positive
    // before the second fmod: a = 10, b = 350 gives -340, then 200, then 20.
    const float d = std::fmod(a - b, 360.0f);
    Function_SetReal(result, std::fmod(d + 540.0f, 360.0f) - 180.0f);
}
