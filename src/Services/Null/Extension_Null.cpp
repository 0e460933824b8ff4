// The stand-in of the extension packages: no package is loaded, so no function is found and no
// call runs.
#include "Services/Extension.h"

namespace {

bool NoInit()
{
    return true;
}

bool NoFinal()
{
    return false;
}

int32_t NoFunction(const char*)
{
    return -1;
}

int32_t NoArgCount(int32_t)
{
    return -100;
}

bool NoCall(int32_t, CGameInstance*, CGameInstance*, int32_t, ScriptValue*, ScriptValue*)
{
    return false;
}

constexpr ExtensionDriver kNoExtensions = {NoInit, NoFinal, NoFunction, NoArgCount, NoCall};

}  // namespace

CSocket<ExtensionDriver> g_ExtensionDriver(&kNoExtensions);
