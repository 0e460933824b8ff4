// The native routines that scripts and extension packages bind and call: a table of definitions
// (library, routine, argument and result kinds), the libraries they come from, and the calls.
// Libraries are looked for only inside the game folder; a name ending in ".dll" means the same
// name ending in ".so".
#pragma once

#include <cstdint>
#include <string>

struct ScriptValue;

constexpr int32_t DLL_MAX_ARGUMENTS = 16;
// Functions with more arguments than this take only reals.
constexpr int32_t DLL_MAX_STRING_CALL_ARGUMENTS = 4;
constexpr int32_t DLL_CONVENTION_CDECL = 0;
constexpr int32_t DLL_CONVENTION_STDCALL = 1;

// `name` with a ".dll" ending (any case) changed to ".so": the name of the library on this system.
std::string Extension_LibraryFileName(const std::string& name);

// The absolute path of the library `name` inside the game folder (links resolved); "" when the
// name is absolute, holds "..", leads out of the game folder or names no file.
std::string Extension_LibraryPath(const char* name);

// Binds routine `function` of library `dllName` with `argc` arguments (argument i a string when
// stringArgs[i]) and a string result when `stringResult`: the new definition's index, or -1 when
// there are more than 16 arguments, strings with more than 4, or the library or the routine
// (also under its decorated name "_name@bytes") cannot be found. A failure to find is written
// to the debug console. Both conventions call alike: x86-64 has one.
int32_t DefineDllFunction(const char* dllName, const char* function, int32_t convention, int32_t argc,
                          const bool* stringArgs, bool stringResult);
// Calls definition `index` with `argc` arguments into `result`, which becomes a real 0 first and
// stays so for an unknown index, a count other than the definition's, a freed library and while
// extension calls are off. A string where a real is declared passes 0, any other value where a
// string is declared passes its text form; a string result is copied (none gives "").
void CallDllFunction(int32_t index, int32_t argc, const ScriptValue* args, ScriptValue* result);
// Closes the library that `dllName` (as given to a definition, or its resolved path) names, once;
// every routine bound from it then answers 0. A later definition loads it again.
void FreeDllByName(const char* dllName);

// The number of definitions made.
int32_t Extension_DllCount();
// Closes every library and forgets every definition (the end of a test).
void Extension_DllReset();
