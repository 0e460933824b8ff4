// Argument checks and result helpers shared by the builtin handlers of the maths, string, type,
// array and random families.
#pragma once

#include <cstddef>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "Code/Code_Function.h"
#include "Value/Code_Value.h"

class CGameInstance;

// Declares or defines a builtin handler (the BuiltinHandler signature); a handler need not use
// every parameter.
#define FUNCTION_BUILTIN(name)                                                                                         \
    void name([[maybe_unused]] ScriptValue* result, [[maybe_unused]] CGameInstance* self,                              \
              [[maybe_unused]] CGameInstance* other, [[maybe_unused]] int32_t argc, [[maybe_unused]] ScriptValue* args)

// The name of the builtin being called, for error texts ("<unknown builtin>" before any call).
const char* Function_Name();

// True when the call passed `expected` arguments. Otherwise reports "<name> :: Illegal argument
// count" as a run-time error (not fatal) and answers false: the handler then reads no argument
// and leaves its result as it is.
bool Function_ArgCountIs(int32_t argc, int32_t expected);

// Rounds to the nearest integer, halves to even (the processor's default rounding). NaN and
// values outside the int32 range give INT32_MIN, as the processor's conversion does.
int32_t Function_RoundInt32(double x);
// x truncated toward zero; INT32_MIN when that lies outside the 32-bit range (or x is NaN).
inline int32_t Function_TruncInt32(double x)
{
    const double t = std::trunc(x);
    return t >= -2147483648.0 && t <= 2147483647.0 ? static_cast<int32_t>(t) : INT32_MIN;
}

// The text of a string value ("" for a string without text); nullptr for any other kind, which
// the string builtins treat as a missing text.
const char* Function_TextOf(const ScriptValue* value);

// Makes the result a string holding a copy of the bytes (a result without text when empty).
// The result must hold no text or array of its own (the fresh real 0 of a call).
void Function_SetText(ScriptValue* result, std::string_view text);

// Argument i (from 0) read as a real or as a single-precision real through the argument getters:
// an int32 or int64 is converted, any other kind is their fatal type error (then 0).
inline double Function_Real(const ScriptValue* args, int32_t i)
{
    return Arg_GetReal(&args[i], i + 1);
}
inline float Function_Float(const ScriptValue* args, int32_t i)
{
    return Arg_GetFloat(&args[i], i + 1);
}

// True for the kinds the real getters accept: real, int32 and int64.
inline bool Function_IsNumber(const ScriptValue* value)
{
    const uint32_t kind = value->Kind();
    return kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64;
}

// Sets the result to a real.
inline void Function_SetReal(ScriptValue* result, double x)
{
    result->real = x;
    result->kind = VALUE_REAL;
}
// Sets the result to 1 or 0.
inline void Function_SetFlag(ScriptValue* result, bool flag)
{
    Function_SetReal(result, flag ? 1.0 : 0.0);
}

// The shared check of the handlers that take exactly `expected` arguments of given kinds (0 real,
// 1 string): a different count reports "Illegal argument count", the first argument whose kind word
// differs from its expected kind reports "Illegal argument type" (both not fatal); false then.
bool Function_CheckArguments(int32_t argc, const ScriptValue* args, int32_t expected,
                             std::initializer_list<uint32_t> kinds);
