// Socket of the extension packages: the lookups of extension functions and their calls, which the
// builtin table and the virtual machine use. The stand-in has no packages and calls nothing.
#pragma once

#include "Services/Services_Socket.h"

#include <cstdint>

struct ScriptValue;
class CGameInstance;

struct ExtensionDriver {
    // Runs every package's initialisation function at game start; false when one failed (the
    // game then does not start).
    bool (*callInitFunctions)();
    // Runs every package's finalisation function at game end; true when one ran.
    bool (*callFinalFunctions)();
    // The id of the first extension function named exactly `name`, or -1.
    int32_t (*findFunction)(const char* name);
    // The argument count of extension function `id`: 0 or more, -1 for any number, -100 when no
    // package has the id.
    int32_t (*getArgCount)(int32_t id);
    // Calls extension function `id` (an index, not a function id) with `argc` arguments (at most
    // 16) into `result`, which the caller set to real 0; a function of script code runs with the
    // caller's self and other. False for an id that names no function, or code that failed (its
    // error is the last error text); the result is then left as it was.
    bool (*call)(int32_t id, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args,
                 ScriptValue* result);
};

extern CSocket<ExtensionDriver> g_ExtensionDriver;

inline bool Extension_CallInitFunctions()
{
    return g_ExtensionDriver->callInitFunctions();
}
inline bool Extension_CallFinalFunctions()
{
    return g_ExtensionDriver->callFinalFunctions();
}
inline int32_t Extension_FindFunction(const char* name)
{
    return g_ExtensionDriver->findFunction(name);
}
inline int32_t Extension_GetArgCount(int32_t id)
{
    return g_ExtensionDriver->getArgCount(id);
}
inline bool CallExtensionFunction(int32_t id, CGameInstance* self, CGameInstance* other, int32_t argc,
                                  ScriptValue* args, ScriptValue* result)
{
    return g_ExtensionDriver->call(id, self, other, argc, args, result);
}
