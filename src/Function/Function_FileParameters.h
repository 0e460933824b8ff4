// The platform half of the command-line builtins: the process's arguments as the entry received
// them, the program itself included.
#pragma once

#include <cstdint>

#include "Value/Code_Value.h"

int32_t File_ParameterCount();
// Makes the result (a fresh real 0) a string holding argument n; "" when n is below 0 or not below
// the count.
void File_ParameterString(ScriptValue* result, int32_t n);
