// Rounding, powers and logarithms.
#include <cmath>

#include "Code/Code_Error.h"
#include "Function/Function_Math.h"

namespace {

// The handler of a one-argument function of a real.
template <double (*Fn)(double)> void Unary(ScriptValue* result, int32_t argc, ScriptValue* args)
{
    // With any other argument count nothing is read from args and result is left unwritten.
    if (Function_ArgCountIs(argc, 1))
        Function_SetReal(result, Fn(Function_Real(args, 0)));
}

// To the nearest whole number, ties to even (the rounding mode the engine keeps); any size.
double Round(double x)
{
    // Ties go to the even neighbour: 0.5 gives 0, 1.5 gives 2, 2.5 gives 2 and -2.5 gives -2.
    return std::nearbyint(x);
}
double Floor(double x)
{
    // Rounds toward minus infinity, so -2.5 gives -3, where cutting the fraction off would give
    // -2.
    return std::floor(x);
}
double Ceil(double x)
{
    return std::ceil(x);
}
double Frac(double x)
{
    // trunc cuts toward zero, so the fraction keeps the sign of x: 2.75 gives 0.75 and -2.75 gives
    // -0.75.
    return x - std::trunc(x);
}
double Sqr(double x)
{
    return x * x;
}
double Exp(double x)
{
    return std::exp(x);
}
double Ln(double x)
{
    return std::log(x);
}
double Log2(double x)
{
    // A quotient of two rounded logarithms; std::log2 may differ from it in the last bits, so
    // swapping the two can change results scripts see.
    return std::log(x) / std::log(2.0);
}
double Log10(double x)
{
    return std::log10(x);
}

}  // namespace

double Math_Abs(double x)
{
    // The cast rounds callers that pass a full double as well: 16777217 comes back as 16777216,
    // the nearest float.
    return std::fabs(static_cast<float>(x));
}

double Math_Sign(double x)
{
    // Negative zero compares equal to 0 and gives 0.0, not -1.0.
    return x > 0 ? 1.0 : (x == 0 ? 0.0 : -1.0);
}

void F_Abs(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    // Does not go through Unary because that reads the argument with Function_Real, while this one
    // takes it as a float.
    if (Function_ArgCountIs(argc, 1))
        Function_SetReal(result, Math_Abs(Function_Float(args, 0)));
}

void F_Round(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Unary<Round>(result, argc, args);
}

void F_Floor(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Unary<Floor>(result, argc, args);
}

void F_Ceil(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Unary<Ceil>(result, argc, args);
}

void F_Sign(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Unary<Math_Sign>(result, argc, args);
}

void F_Frac(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Unary<Frac>(result, argc, args);
}

void F_Sqrt(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (!Function_ArgCountIs(argc, 1))
        return;
    const double x = Function_Real(args, 0);
    // Tested before std::sqrt, which would answer NaN for a negative x. Zero passes and gives 0;
    // on the error path result is not written.
    if (x < 0) {
        Error_ShowAction("Cannot apply sqrt to negative number.", false);
        return;
    }
    Function_SetReal(result, std::sqrt(x));
}

void F_Sqr(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Unary<Sqr>(result, argc, args);
}

void F_Exp(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Unary<Exp>(result, argc, args);
}

void F_Ln(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Unary<Ln>(result, argc, args);
}

void F_Log2(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Unary<Log2>(result, argc, args);
}

void F_Log10(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Unary<Log10>(result, argc, args);
}

void F_Power(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (!Function_ArgCountIs(argc, 2))
        return;
    const double x = Function_Real(args, 0);
    const double n = Function_Real(args, 1);
    // The base comes first: power(2, 10) gives 1024. A negative base with a fractional exponent
    // gives NaN from std::pow, and an exponent of 0 gives 1 for any base.
    Function_SetReal(result, std::pow(x, n));
}

// logn(n, x): the logarithm of x to the base n.
void F_Logn(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (!Function_ArgCountIs(argc, 2))
        return;
    const double n = Function_Real(args, 0);
    const double x = Function_Real(args, 1);
    // By the change of base rule, logn(2, 8) is ln 8 / ln 2 = 3. The base is argument 0 here,
    // while F_Power takes its exponent as argument 1.
    Function_SetReal(result, std::log(x) / std::log(n));
}
