// The registry builtins: named texts kept in memory for the run, names compared without regard to
// letter case, new names at the end. Nothing is stored between runs; the forms that name a key of
// the system registry and the root setting do nothing.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <strings.h>
#include <vector>

#include "Function/Function_FileSettings.h"

namespace {

struct RegistryEntry {
    std::string name;
    std::string value;
};

std::vector<RegistryEntry>& Registry()
{
    static std::vector<RegistryEntry> s_entries;
    return s_entries;
}

RegistryEntry* FindEntry(const char* name)
{
    for (RegistryEntry& entry : Registry())
        if (strcasecmp(entry.name.c_str(), name) == 0)
            return &entry;
    return nullptr;
}

void WriteEntry(const char* name, std::string value)
{
    if (RegistryEntry* entry = FindEntry(name))
        entry->value = std::move(value);
    else
        Registry().push_back({name, std::move(value)});
}

}  // namespace

void File_RegistryClear()
{
    Registry().clear();
}

FUNCTION_BUILTIN(F_RegistryWriteString)
{
    WriteEntry(File_TextArgOrEmpty(argc, args, 0), File_TextArgOrEmpty(argc, args, 1));
}

FUNCTION_BUILTIN(F_RegistryWriteReal)
{
    if (argc < 2 || !Function_IsNumber(&args[1]))
        return;
    char text[512];
    std::snprintf(text, sizeof text, "%f", Function_Real(args, 1));
    WriteEntry(File_TextArgOrEmpty(argc, args, 0), text);
}

FUNCTION_BUILTIN(F_RegistryReadString)
{
    const RegistryEntry* entry = FindEntry(File_TextArgOrEmpty(argc, args, 0));
    Function_SetText(result, entry != nullptr ? entry->value : std::string());
}

FUNCTION_BUILTIN(F_RegistryReadReal)
{
    if (const RegistryEntry* entry = FindEntry(File_TextArgOrEmpty(argc, args, 0)))
        Function_SetReal(result, std::atof(entry->value.c_str()));
}

FUNCTION_BUILTIN(F_RegistryExists)
{
    Function_SetFlag(result, FindEntry(File_TextArgOrEmpty(argc, args, 0)) != nullptr);
}

FUNCTION_BUILTIN(F_RegistryReadStringExt)
{
    Function_SetText(result, "");
}

FUNCTION_BUILTIN(F_RegistryReadRealExt) {}
FUNCTION_BUILTIN(F_RegistryExistsExt) {}
FUNCTION_BUILTIN(F_RegistryWriteStringExt) {}
FUNCTION_BUILTIN(F_RegistryWriteRealExt) {}
FUNCTION_BUILTIN(F_RegistrySetRoot) {}
