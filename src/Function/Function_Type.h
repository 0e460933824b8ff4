// The type tests, array access and random-number builtins of the "Math.." family, and the random
// cores that compiled scripts call directly. Registered by InitMathFunctions.
#pragma once

#include <cstdint>

#include "Function/Function_Args.h"

// Type tests: 1 when the argument's whole kind word (ownership tags included) is the kind.
FUNCTION_BUILTIN(F_IsReal);
FUNCTION_BUILTIN(F_IsString);
FUNCTION_BUILTIN(F_IsArray);
FUNCTION_BUILTIN(F_IsInt64);
FUNCTION_BUILTIN(F_IsInt32);
FUNCTION_BUILTIN(F_IsUndefined);
FUNCTION_BUILTIN(F_IsPtr);
FUNCTION_BUILTIN(F_IsVec3);
FUNCTION_BUILTIN(F_IsVec4);
FUNCTION_BUILTIN(F_IsMatrix);

// Arrays: the script-visible element reads and writes. Each gives 0 and does nothing unless its
// first argument is an array with a record.
FUNCTION_BUILTIN(F_ArrayLength1d);
FUNCTION_BUILTIN(F_ArrayLength2d);
FUNCTION_BUILTIN(F_ArrayHeight2d);
FUNCTION_BUILTIN(F_ArrayGet);
FUNCTION_BUILTIN(F_ArraySet);
FUNCTION_BUILTIN(F_ArraySetPre);
FUNCTION_BUILTIN(F_ArraySetPost);
FUNCTION_BUILTIN(F_array_get_2D);
FUNCTION_BUILTIN(F_array_set_2D);
FUNCTION_BUILTIN(F_array_set_2D_pre);
FUNCTION_BUILTIN(F_array_set_2D_post);

// Random numbers over the engine's generator.
FUNCTION_BUILTIN(F_Random);
FUNCTION_BUILTIN(F_RandomRange);
FUNCTION_BUILTIN(F_Irandom);
FUNCTION_BUILTIN(F_IrandomRange);
FUNCTION_BUILTIN(F_RandomSetSeed);
FUNCTION_BUILTIN(F_RandomGetSeed);
FUNCTION_BUILTIN(F_Randomize);
FUNCTION_BUILTIN(F_Choose);

// A 63-bit draw (two words of the generator) modulo |n|, with the sign of n: from 0 to |n| - 1
// for n > 0, from -(|n| - 1) to 0 for n < 0. n = 0 is the empty range: 0, and nothing is drawn.
int64_t Math_RandomModulo(int64_t n);

// The bodies of the random builtins, which compiled scripts call directly.
// random(x): uniform in [0, x).
double Math_Random(double x);
// random_range(a, b): uniform from min(a, b) up to (not including) max(a, b).
double Math_RandomRange(double a, double b);
// irandom(x): 0 to trunc(x) inclusive, with the sign of x; 0 for a NaN or infinite x.
int64_t Math_Irandom(double x);
// choose: a copy of one of the values (of any kind) into out, which must hold nothing of its own;
// 0 without values.
void Math_Choose(ScriptValue* out, int32_t count, const ScriptValue* values);
