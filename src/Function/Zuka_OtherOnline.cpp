// The store rating and the online storage service of other platforms: the rating texts go to the
// platform hook (which does nothing here); the storage builtins answer an empty text.
#include "Function/Zuka_Host.h"
#include "Function/Zuka_Other.h"

FUNCTION_BUILTIN(F_Zuka_LeaveRating)
{
    Function_SetReal(result, 0);
    if (Function_CheckArguments(argc, args, 4, {VALUE_STRING, VALUE_STRING, VALUE_STRING, VALUE_STRING}))
        Platform_LeaveRating(Function_TextOf(&args[0]), Function_TextOf(&args[1]), Function_TextOf(&args[2]),
                             Function_TextOf(&args[3]));
}

FUNCTION_BUILTIN(F_tombforgerLogin)
{
    Function_SetText(result, "");
}
FUNCTION_BUILTIN(F_tombforgerSave)
{
    F_tombforgerLogin(result, self, other, argc, args);
}
FUNCTION_BUILTIN(F_tombforgerLoad)
{
    F_tombforgerLogin(result, self, other, argc, args);
}
FUNCTION_BUILTIN(F_tombforgerIsLoggedIn)
{
    F_tombforgerLogin(result, self, other, argc, args);
}
FUNCTION_BUILTIN(F_tombforgerIsLoaded)
{
    F_tombforgerLogin(result, self, other, argc, args);
}
