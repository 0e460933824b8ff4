// The mixed value operators of compiled code: a value combined with an integer or a double
// constant. Each reads its value operand without changing it and writes a fresh value into the
// caller's result, whose previous content is released first. Main thread only.
#pragma once

#include <cstdint>

struct ScriptValue;

// result = value * k. A value whose kind is not real is the fatal error "invalid type for *=";
// the result is then a copy of the value.
void ScriptValue_MulAssignInt(ScriptValue* result, const ScriptValue* value, int32_t k);
// result = value - k for a plain real (kind word 0); any other value passes through unchanged.
void ScriptValue_SubAssignInt(ScriptValue* result, const ScriptValue* value, int32_t k);
// result = value / d (double division rules for d = 0). A value whose kind is not real is the
// fatal error "invalid type for /="; the result is then a copy of the value.
void ScriptValue_DivAssignReal(ScriptValue* result, const ScriptValue* value, double d);
// result = k + value, always a real. Integer kinds add their number; a string is the fatal error
// "unable to add a number to string" and adds nothing; any other kind adds 0.
void ScriptValue_AddIntValue(ScriptValue* result, int32_t k, const ScriptValue* value);
// result = d + value, with the rules of ScriptValue_AddIntValue.
void ScriptValue_AddRealValue(ScriptValue* result, double d, const ScriptValue* value);
