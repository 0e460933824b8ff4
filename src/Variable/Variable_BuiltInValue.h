// Conversions shared by the getters and setters of the builtin variables: how a written value
// becomes a number, an integer or a flag, and how a read value is produced.
#pragma once

#include <cstdint>

#include "Value/Code_Value.h"

// The number a value carries: a real as it is, an int32 or int64 converted; any other kind
// (string, array, undefined) counts as 0 so that no setter reads a payload of the wrong kind.
// Inline for a real, the value nearly every setter gets.
inline double BuiltIn_Real(const ScriptValue* value)
{
    return value != nullptr && value->Kind() == VALUE_REAL ? value->real : Value_NumberAsReal(value);
}
// BuiltIn_Real in single precision.
inline float BuiltIn_Float(const ScriptValue* value)
{
    return static_cast<float>(BuiltIn_Real(value));
}
// The real rounded to the nearest integer, halves to even; NaN gives 0 and values beyond the
// int32 range the nearest end of it.
int32_t BuiltIn_Round(const ScriptValue* value);
// As BuiltIn_Round, after converting to single precision first (the instance fields).
int32_t BuiltIn_RoundFloat(const ScriptValue* value);
// On/off rules: non-zero after single-precision rounding (-1 is on, 0.4 off); by rounding
// (rounded value at least 1); by half (above 0.5).
bool BuiltIn_NonZero(const ScriptValue* value);
bool BuiltIn_ByRounding(const ScriptValue* value);
bool BuiltIn_ByHalf(const ScriptValue* value);
// The text of a string value ("" for a string without text); nullptr for any other kind.
const char* BuiltIn_Text(const ScriptValue* value);
// The index a row addresses among `count` things: outside 0..count-1 (or none) is 0.
int32_t BuiltIn_Slot(int32_t index, int32_t count);

// Fresh results; both answer true so that a getter can return them. The real is made in place:
// every read of a builtin number ends here.
inline bool BuiltIn_Result(ScriptValue* out, double real)
{
    out->real = real;
    out->flags = 0;
    out->kind = VALUE_REAL;
    return true;
}
// A new string holding a copy of `text` (nullptr reads as "").
bool BuiltIn_ResultText(ScriptValue* out, const char* text);
