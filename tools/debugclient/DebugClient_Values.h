// Values as the debugger prints them: reals without a fraction as integers, others with ten
// significant digits; strings in double quotes; other kinds by name.
#pragma once

#include <string>

class CWireReader;
struct ScriptValue;

std::string DebugClient_FormatReal(double value);
std::string DebugClient_FormatValue(const ScriptValue& value);
// Reads one value as the runner writes it (kind word, then its data) and formats it.
std::string DebugClient_ReadValue(CWireReader* reply);
