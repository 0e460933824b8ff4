// Registration of the settings group of the "File.." family in its fixed order, each builtin with
// its argument count.
#include "Code/Code_Function.h"
#include "Function/Function_File.h"
#include "Function/Function_FileSettings.h"

namespace {

// Each row ties the script-visible name to its handler and declared argument count, and row order
// is the order handed to File_AddRows. The registry rows that do nothing still belong here, so
// that scripts naming them find a builtin.
constexpr FileBuiltinRow kSettingsBuiltins[] = {
    // The open INI.
    {"ini_open", F_IniOpen, 1},
    {"ini_open_from_string", F_IniOpenFromString, 1},
    {"ini_close", F_IniClose, 0},
    {"ini_read_string", F_IniReadString, 3},
    {"ini_read_real", F_IniReadReal, 3},
    {"ini_write_string", F_IniWriteString, 3},
    {"ini_write_real", F_IniWriteReal, 3},
    {"ini_key_exists", F_IniKeyExists, 2},
    {"ini_section_exists", F_IniSectionExists, 1},
    {"ini_key_delete", F_IniKeyDelete, 2},
    {"ini_section_delete", F_IniSectionDelete, 1},
    // The run's registry.
    {"registry_write_string", F_RegistryWriteString, 2},
    {"registry_write_real", F_RegistryWriteReal, 2},
    {"registry_read_string", F_RegistryReadString, 1},
    {"registry_read_real", F_RegistryReadReal, 1},
    {"registry_exists", F_RegistryExists, 1},
    {"registry_read_string_ext", F_RegistryReadStringExt, 2},
    {"registry_read_real_ext", F_RegistryReadRealExt, 2},
    {"registry_exists_ext", F_RegistryExistsExt, 2},
    {"registry_write_string_ext", F_RegistryWriteStringExt, 3},
    {"registry_write_real_ext", F_RegistryWriteRealExt, 3},
    {"registry_set_root", F_RegistrySetRoot, 1},
    // Command line and environment.
    {"parameter_count", F_ParameterCount, 0},
    {"parameter_string", F_ParameterString, 1},
    {"environment_get_variable", F_EnvironmentGetVariable, 1},
};

}  // namespace

// Lets the registry builtins go on without checking for nullptr: registry_write_string called with
// a name alone stores "" under it.
const char* File_TextArgOrEmpty(int32_t argc, const ScriptValue* args, int32_t i)
{
    // Must come before args[i] is touched, since only argc entries are there to read.
    if (i >= argc)
        return "";
    // A number is not converted: passing the real 5 yields "", not "5".
    const char* text = Function_TextOf(&args[i]);
    return text != nullptr ? text : "";
}

void File_RegisterSettingsFunctions()
{
    // The table is passed as an array, so a new row needs no separate count to be updated.
    File_AddRows(kSettingsBuiltins);
}
