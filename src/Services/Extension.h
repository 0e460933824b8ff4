// What the builtin table and the virtual machine use of the extension packages: the lookups of
// extension functions and their calls.
#pragma once

#include <cstdint>

struct ScriptValue;

// Runs every package's initialisation function at game start; false when one failed (the game
// then does not start).
bool Extension_CallInitFunctions();
// Runs every package's finalisation function at game end; true when one ran.
bool Extension_CallFinalFunctions();

// The id of the first extension function named exactly `name`, or -1.
int32_t Extension_FindFunction(const char* name);
// The argument count of extension function `id`: 0 or more, -1 for any number, -100 when no
// package has the id.
int32_t Extension_GetArgCount(int32_t id);
// Calls extension function `id` (an index, not a function id) with `argc` arguments (at most 16)
// into `result`, which the caller set to real 0. False for an id that names no function or whose
// kind runs only through the tree interpreter; the result is then left as it was.
bool CallExtensionFunction(int32_t id, int32_t argc, ScriptValue* args, ScriptValue* result);

// The stand-in has no packages and calls nothing. A test answers the calls through this hook
// instead (nullptr removes it).
using ExtensionCallHook = bool (*)(int32_t id, int32_t argc, ScriptValue* args, ScriptValue* result);
void Extension_SetCallHook(ExtensionCallHook hook);
