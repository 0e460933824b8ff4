// The arguments come from the copy the entry kept of main's argv: no length limit, no conversion.
#include "Function/Function_FileParameters.h"

#include "Function/Function_Args.h"
#include "Support/Support_ProcessArguments.h"

int32_t File_ParameterCount()
{
    return Support_ProcessArgumentCount();
}

void File_ParameterString(ScriptValue* result, int32_t n)
{
    const char* argument = Support_ProcessArgument(n);
    Function_SetText(result, argument != nullptr ? argument : "");
}
