// Stand-ins for the extension packages until they exist; the definitions move to the extension
// code when it is built. No package is loaded, so no function is found.
#include "Services/Extension.h"

bool Extension_CallInitFunctions()
{
    return true;
}
bool Extension_CallFinalFunctions()
{
    return false;
}
int32_t Extension_FindFunction(const char*)
{
    return -1;
}
int32_t Extension_GetArgCount(int32_t)
{
    return -100;
}

namespace {

ExtensionCallHook s_callHook = nullptr;

}  // namespace

bool CallExtensionFunction(int32_t id, int32_t argc, ScriptValue* args, ScriptValue* result)
{
    return s_callHook != nullptr && s_callHook(id, argc, args, result);
}

void Extension_SetCallHook(ExtensionCallHook hook)
{
    s_callHook = hook;
}
