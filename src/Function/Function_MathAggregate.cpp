// Aggregates over any number of arguments, clamping and interpolation.
#include <vector>

#include "Code/Code_Error.h"
#include "Function/Function_Math.h"

namespace {

constexpr char kMinError[] = "Error min(): illegal argument; strings not permitted";
constexpr char kMaxError[] = "Error max(): illegal argument; strings not permitted";

// The smallest (or largest) of the arguments, the first of equal values winning; 0 without
// arguments. Every argument must be a real: any other kind is the error and gives 0.
void Extreme(ScriptValue* result, int32_t argc, const ScriptValue* args, bool largest)
{
    for (int32_t i = 0; i < argc; ++i) {
        if (args[i].Kind() != VALUE_REAL) {
            Error_ShowAction(largest ? kMaxError : kMinError, false);
            return;
        }
    }
    if (argc <= 0)
        return;
    double best = args[0].real;
    for (int32_t i = 1; i < argc; ++i) {
        const double x = args[i].real;
        if (largest ? x > best : x < best)
            best = x;
    }
    Function_SetReal(result, best);
}

}  // namespace

void F_Min(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Extreme(result, argc, args, false);
}

void F_Max(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Extreme(result, argc, args, true);
}

void F_Min3(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (Function_ArgCountIs(argc, 3))
        Extreme(result, argc, args, false);
}

void F_Max3(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (Function_ArgCountIs(argc, 3))
        Extreme(result, argc, args, true);
}

void F_Mean(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (argc <= 0)
        return;
    double sum = 0;
    for (int32_t i = 0; i < argc; ++i)
        sum += Function_Real(args, i);
    Function_SetReal(result, sum / argc);
}

// The middle value, the upper of the two middle ones for an even count; 0 without arguments.
// The values are ordered by repeatedly taking the smallest one not yet taken (the first of equal
// ones), so every value keeps its place whatever its size, and a NaN is taken only when it is
// the first of those left.
void F_Median(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (argc <= 0)
        return;
    std::vector<double> values(static_cast<size_t>(argc));
    for (int32_t i = 0; i < argc; ++i)
        values[static_cast<size_t>(i)] = Function_Real(args, i);
    std::vector<bool> taken(values.size(), false);
    const size_t wanted = values.size() / 2;
    double picked = 0;
    for (size_t round = 0; round <= wanted; ++round) {
        size_t best = values.size();
        for (size_t i = 0; i < values.size(); ++i) {
            if (!taken[i] && (best == values.size() || values[i] < values[best]))
                best = i;
        }
        taken[best] = true;
        picked = values[best];
    }
    Function_SetReal(result, picked);
}

// clamp(x, lo, hi): raised to lo, then lowered to hi.
void F_Clamp(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (!Function_ArgCountIs(argc, 3))
        return;
    double x = Function_Real(args, 0);
    const double lo = Function_Real(args, 1);
    const double hi = Function_Real(args, 2);
    if (x < lo)
        x = lo;
    if (x > hi)
        x = hi;
    Function_SetReal(result, x);
}

// lerp(a, b, t) = a + (b - a) * t; 0 unless called with three arguments.
void F_Lerp(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (argc != 3)
        return;
    const double a = Function_Real(args, 0);
    const double b = Function_Real(args, 1);
    const double t = Function_Real(args, 2);
    Function_SetReal(result, a + (b - a) * t);
}
