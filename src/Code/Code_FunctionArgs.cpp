// The typed argument getters of the builtin handlers.
#include <cmath>
#include <cstdint>

#include "Base/Base_Numeric.h"
#include "Code/Code_Error.h"
#include "Code/Code_Function.h"

namespace {

// Reads the name when the error is reported, and gives a placeholder when no builtin is current,
// so the message formats below always get a real string for %s.
const char* CurrentBuiltinName()
{
    return g_CurrentBuiltin != nullptr ? g_CurrentBuiltin->name : "<unknown builtin>";
}

// Shared by the numeric getters. Each of them returns a fixed fallback right after this call, so
// its result is defined even if the report returns.
void NumberExpected(int32_t argNumber)
{
    Error_RuntimeFatal("%s argument %d incorrect type expecting a Number or Pointer", CurrentBuiltinName(), argNumber);
}

// Truncation toward zero without the undefined conversion of NaN or of values out of range:
// those give the smallest int64, as the processor's own conversion does.
int64_t TruncateToInt64(double x)
{
    return Num_TruncateOrLowest64(x);
}

}  // namespace

uint32_t Arg_GetKind(const ScriptValue* arg)
{
    return arg->Kind();
}

// The one numeric getter here that also accepts a pointer value, passing its address through as an
// integer.
intptr_t Arg_GetPointerInt(const ScriptValue* arg, int32_t argNumber)
{
    switch (arg->Kind()) {
    case VALUE_REAL:
        return static_cast<intptr_t>(TruncateToInt64(arg->real));
    case VALUE_INT64:
        // Keeps only the low 32 bits and sign-extends them: 0x100000005 becomes 5, and 0xFFFFFFFF
        // becomes -1.
        return static_cast<intptr_t>(static_cast<int32_t>(static_cast<uint32_t>(arg->i64)));
    case VALUE_INT32:
        return arg->i32;
    case VALUE_PTR:
        return reinterpret_cast<intptr_t>(arg->ptr);
    default:
        NumberExpected(argNumber);
        return -1;
    }
}

int32_t Arg_GetInt32(const ScriptValue* arg, int32_t argNumber)
{
    switch (arg->Kind()) {
    case VALUE_REAL:
        // Truncates to 64 bits first, then keeps the low 32, so large reals wrap instead of
        // saturating: 4294967297.0 gives 1. NaN becomes the smallest int64, whose low half is 0,
        // so it gives 0.
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(TruncateToInt64(arg->real))));
    case VALUE_INT64:
        return static_cast<int32_t>(static_cast<uint32_t>(arg->i64));
    case VALUE_INT32:
        return arg->i32;
    default:
        NumberExpected(argNumber);
        return 0;
    }
}

int64_t Arg_GetInt64(const ScriptValue* arg, int32_t argNumber)
{
    switch (arg->Kind()) {
    case VALUE_REAL:
        return TruncateToInt64(arg->real);
    case VALUE_INT64:
        return arg->i64;
    case VALUE_INT32:
        return arg->i32;
    default:
        NumberExpected(argNumber);
        return 0;
    }
}

double Arg_GetReal(const ScriptValue* arg, int32_t argNumber)
{
    switch (arg->Kind()) {
    case VALUE_REAL:
        return arg->real;
    case VALUE_INT64:
        // Integers beyond 2^53 in magnitude may be rounded, since a double has 53 bits of
        // precision.
        return static_cast<double>(arg->i64);
    case VALUE_INT32:
        return arg->i32;
    default:
        NumberExpected(argNumber);
        return 0.0;
    }
}

float Arg_GetFloat(const ScriptValue* arg, int32_t argNumber)
{
    switch (arg->Kind()) {
    case VALUE_REAL: {
        const double x = arg->real;
        // From FLT_MAX + half a unit on, rounding gives an infinity of the same sign (the cast
        // itself would be undefined there).
        constexpr double kFloatOverflow = 340282356779733661637539395458142568448.0;  // 2^128 - 2^103
        // Infinities and NaN skip this branch because the cast below carries them over unchanged.
        // 1e39 gives INFINITY and -1e39 gives -INFINITY, while values between FLT_MAX and the
        // limit still round to FLT_MAX.
        if (std::isfinite(x) && std::fabs(x) >= kFloatOverflow)
            return x > 0 ? INFINITY : -INFINITY;
        return static_cast<float>(x);
    }
    case VALUE_INT64:
        return static_cast<float>(arg->i64);
    case VALUE_INT32:
        return static_cast<float>(arg->i32);
    default:
        NumberExpected(argNumber);
        return 0.0f;
    }
}

void* Arg_GetPointer(const ScriptValue* arg, int32_t argNumber)
{
    if (arg->Kind() == VALUE_PTR)
        return arg->ptr;
    NumberExpected(argNumber);
    return nullptr;
}

const char* Arg_GetString(const ScriptValue* arg, int32_t argNumber)
{
    // A string value without text reads as "", so nullptr comes back only on the type error path.
    if (arg->Kind() == VALUE_STRING)
        return arg->text != nullptr ? arg->text : "";
    Error_RuntimeFatal("%s argument %d incorrect type expecting a String", CurrentBuiltinName(), argNumber);
    return nullptr;
}
