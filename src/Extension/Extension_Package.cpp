// Lookups inside one package or file.
#include "Extension/Extension_Package.h"

// Searches an extension package by exact name or by id and tests whether a name is plain. The
// searches are linear: a package goes through its files in order and the first match wins, so a
// duplicate in a later file stays hidden. A returned pointer still belongs to the file's list.
bool Extension_IsPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

CExtensionFunction* CExtensionFile::FindFunction(const char* name) const
{
    for (const auto& function : functions) {
        if (function->name == name)
            return function.get();
    }
    return nullptr;
}

CExtensionFunction* CExtensionPackage::FindFunction(const char* name) const
{
    for (const auto& file : files) {
        if (CExtensionFunction* function = file->FindFunction(name))
            return function;
    }
    return nullptr;
}

CExtensionFunction* CExtensionPackage::FindFunctionById(int32_t id) const
{
    for (const auto& file : files) {
        for (const auto& function : file->functions) {
            if (function->id == id)
                return function.get();
        }
    }
    return nullptr;
}
