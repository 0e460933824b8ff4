// The settings builtins of the "File.." family: the one open INI document, the run's registry (an
// in-memory list of named texts, nothing stored between runs), the command line and the
// environment. Registered by File_RegisterSettingsFunctions in the family's order.
#pragma once

#include <cstdint>

#include "Function/Function_Args.h"

// Closes the open INI, writing it back to its file in the save folder when it came from a file and
// changed; nothing when none is open.
void File_IniClose();
// Empties the registry.
void File_RegistryClear();

FUNCTION_BUILTIN(F_IniOpen);
FUNCTION_BUILTIN(F_IniOpenFromString);
FUNCTION_BUILTIN(F_IniClose);
FUNCTION_BUILTIN(F_IniReadString);
FUNCTION_BUILTIN(F_IniReadReal);
FUNCTION_BUILTIN(F_IniWriteString);
FUNCTION_BUILTIN(F_IniWriteReal);
FUNCTION_BUILTIN(F_IniKeyExists);
FUNCTION_BUILTIN(F_IniSectionExists);
FUNCTION_BUILTIN(F_IniKeyDelete);
FUNCTION_BUILTIN(F_IniSectionDelete);

FUNCTION_BUILTIN(F_RegistryWriteString);
FUNCTION_BUILTIN(F_RegistryWriteReal);
FUNCTION_BUILTIN(F_RegistryReadString);
FUNCTION_BUILTIN(F_RegistryReadReal);
FUNCTION_BUILTIN(F_RegistryExists);
FUNCTION_BUILTIN(F_RegistryReadStringExt);
FUNCTION_BUILTIN(F_RegistryReadRealExt);
FUNCTION_BUILTIN(F_RegistryExistsExt);
FUNCTION_BUILTIN(F_RegistryWriteStringExt);
FUNCTION_BUILTIN(F_RegistryWriteRealExt);
FUNCTION_BUILTIN(F_RegistrySetRoot);

FUNCTION_BUILTIN(F_ParameterCount);
FUNCTION_BUILTIN(F_ParameterString);
FUNCTION_BUILTIN(F_EnvironmentGetVariable);

// Argument i as a text: "" when it was not passed or is not a string.
const char* File_TextArgOrEmpty(int32_t argc, const ScriptValue* args, int32_t i);
