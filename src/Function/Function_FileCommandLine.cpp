// The command-line and environment builtins.
#include <cstdlib>

#include "Function/Function_FileParameters.h"
#include "Function/Function_FileSettings.h"

// Answers come straight from the process's parameters and environment; nothing is kept here
// between calls.
FUNCTION_BUILTIN(F_ParameterCount)
{
    Function_SetReal(result, File_ParameterCount());
}

FUNCTION_BUILTIN(F_ParameterString)
{
    // The index is rounded, so 0.6 asks for parameter 1; without an argument it is -1.
    const int32_t n = argc >= 1 ? Function_RoundInt32(Function_Real(args, 0)) : -1;
    File_ParameterString(result, n);
}

FUNCTION_BUILTIN(F_EnvironmentGetVariable)
{
    const char* value = std::getenv(File_TextArgOrEmpty(argc, args, 0));
    Function_SetText(result, value != nullptr ? value : "");
}
