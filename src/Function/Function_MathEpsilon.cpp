// math_set_epsilon: the epsilon under which the script engine's real comparisons see two values
// as equal.
#include "Code/Code_Error.h"
#include "Function/Function_Math.h"
#include "Function/Function_DataInterface.h"

void F_MathSetEpsilon(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (!Function_ArgCountIs(argc, 1))
        return;
    const double epsilon = Function_Real(args, 0);
    if (!Function_IsNumber(&args[0]))
        return;  // the getter reported the wrong kind
    if (!Math_SetEpsilon(epsilon))
        Error_RuntimeFatal("math_set_epsilon :: value should be between 0 and 1");
}
