// url_open and its ext and full forms: only the first argument is used; the opener itself decides
// which addresses it opens (Platform_OpenURL).
#include "Function/Zuka_FunctionsService.h"
#include "Function/Zuka_Host.h"

#include "Code/Code_Error.h"

namespace {

// Opens args[0] after the checks; `argc` counts as 1 for the ext and full forms when any is given.
void OpenUrl(int32_t argc, const ScriptValue* args)
{
    if (argc != 1) {
        Error_ShowAction("Illegal argument count", false);
        return;
    }
    if (args[0].Kind() != VALUE_STRING) {
        Error_ShowAction("Illegal argument type", false);
        return;
    }
    Platform_OpenURL(Function_TextOf(&args[0]));
}

}  // namespace

FUNCTION_BUILTIN(F_Zuka_OpenURL)
{
    OpenUrl(argc, args);
}

FUNCTION_BUILTIN(F_Zuka_OpenURL_ext)
{
    OpenUrl(argc > 0 ? 1 : 0, args);
}

FUNCTION_BUILTIN(F_Zuka_OpenURL_full)
{
    OpenUrl(argc > 0 ? 1 : 0, args);
}

FUNCTION_BUILTIN(F_UrlGetDomain)
{
    Function_SetText(result, "localhost");
}
