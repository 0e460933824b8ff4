// Stand-ins for the extension packages until they exist; the definitions move to the extension
// code when it is built. No package is loaded, so no function is found.
#include "Services/Extension.h"

int32_t Extension_FindFunction(const char*)
{
    return -1;
}
int32_t Extension_GetArgCount(int32_t)
{
    return -100;
}
bool CallExtensionFunction(int32_t, int32_t, ScriptValue*, ScriptValue*)
{
    return false;
}
