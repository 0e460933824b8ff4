// Values as the debugger prints them: reals without a fraction as integers, others with ten
// significant digits; strings in double quotes, control characters escaped and a long one cut
// short (Support_ShownText); other kinds by name.
#pragma once

#include <cstdint>
#include <string>

class CWireReader;
struct ScriptValue;

std::string DebugClient_FormatReal(double value);
std::string DebugClient_FormatValue(const ScriptValue& value);
// Reads one value as the runner writes it (kind word, then its data) and formats it. An array
// reads "array" (never its address); `array`, when given, receives the reference that the arrays
// request takes (0 for any other kind).
std::string DebugClient_ReadValue(CWireReader* reply, uint64_t* array = nullptr);
// One array of an arrays reply: "array[N] { a, b, ... }" for one row, "array[R][] { { ... }, ... }"
// for more, with the first elements of the first rows.
std::string DebugClient_ReadArray(CWireReader* reply);
