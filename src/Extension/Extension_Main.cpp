// The package table, its preparation into id tables and the dispatch of calls by id.
#include "Extension/Extension_Main.h"

#include "Base/Base_Console.h"
#include "Extension/Extension_Dll.h"
#include "Value/Code_Value.h"

namespace {

std::vector<std::unique_ptr<CExtensionPackage>> s_packages;

// One entry per id from 0 to the highest id of the packages kept.
struct IdEntry {
    int32_t dllIndex = -1;
    int32_t kind = EXTENSION_KIND_NATIVE;
    CExtensionFunction* function = nullptr;
};
std::vector<IdEntry> s_ids(1);

template <class Visit>
void ForEachFunction(Visit visit)
{
    for (const auto& package : s_packages) {
        if (package == nullptr)
            continue;
        for (const auto& file : package->files) {
            for (const auto& function : file->functions)
                visit(*package, *file, *function);
        }
    }
}

const IdEntry* EntryOf(int32_t id)
{
    return id >= 0 && static_cast<size_t>(id) < s_ids.size() ? &s_ids[static_cast<size_t>(id)] : nullptr;
}

void BindNative(const CExtensionFile& file, const CExtensionFunction& function, IdEntry* entry)
{
    bool stringArgs[DLL_MAX_ARGUMENTS + 1] = {};
    for (int32_t i = 0; i < EXTENSION_MAX_ARGUMENTS; ++i)
        stringArgs[i] = function.argTypes[i] == EXTENSION_TYPE_STRING;
    const int32_t convention =
        function.callKind == EXTENSION_CALL_CDECL ? DLL_CONVENTION_CDECL : DLL_CONVENTION_STDCALL;
    entry->dllIndex = DefineDllFunction(file.fileName.c_str(), function.externalName.c_str(), convention,
                                        function.argCount, stringArgs,
                                        function.returnType == EXTENSION_TYPE_STRING);
    entry->kind = EXTENSION_KIND_NATIVE;
}

}  // namespace

void Extension_SetPackages(std::vector<std::unique_ptr<CExtensionPackage>> packages)
{
    s_packages = std::move(packages);
    s_ids.assign(1, IdEntry());
}

const std::vector<std::unique_ptr<CExtensionPackage>>& Extension_Packages()
{
    return s_packages;
}

bool Extension_Prepare()
{
    for (auto& package : s_packages) {
        if (package != nullptr && package->folderName == EXTENSION_DROPPED_FOLDER)
            package.reset();
    }
    int32_t highest = 0;
    ForEachFunction([&highest](const CExtensionPackage&, const CExtensionFile&, const CExtensionFunction& function) {
        if (function.id > highest)
            highest = function.id;
    });
    s_ids.assign(static_cast<size_t>(highest) + 1, IdEntry());
    ForEachFunction([](CExtensionPackage& package, const CExtensionFile& file, CExtensionFunction& function) {
        function.package = &package;
        // Functions the data file left without an id take no entry.
        if (function.id < 0)
            return;
        IdEntry& entry = s_ids[static_cast<size_t>(function.id)];
        entry.function = &function;
        if (file.kind == EXTENSION_FILE_NATIVE) {
            BindNative(file, function, &entry);
        } else if (file.kind == EXTENSION_FILE_OTHER) {
            function.code.clear();
            entry.kind = EXTENSION_KIND_OTHER;
        }
        // A script file's functions are scripts of the game and are found as such; one without
        // code of its own calls nothing.
    });
    return true;
}

void Extension_ClearPackages()
{
    Extension_SetPackages({});
}

void Extension_Reset()
{
    Extension_ClearPackages();
    Extension_DllReset();
}

int32_t Extension_PackageFindFunction(const char* name)
{
    if (name == nullptr)
        return -1;
    for (const auto& package : s_packages) {
        if (package == nullptr)
            continue;
        if (const CExtensionFunction* function = package->FindFunction(name)) {
            if (function->id >= 0)
                return function->id;
        }
    }
    return -1;
}

int32_t Extension_PackageArgCount(int32_t id)
{
    bool found = false;
    for (const auto& package : s_packages) {
        const CExtensionFunction* function = package != nullptr ? package->FindFunctionById(id) : nullptr;
        if (function == nullptr)
            continue;
        if (function->argCount >= 0)
            return function->argCount;
        found = true;
    }
    return found ? -1 : -100;
}

const char* Extension_GetFunctionName(int32_t id)
{
    for (const auto& package : s_packages) {
        const CExtensionFunction* function = package != nullptr ? package->FindFunctionById(id) : nullptr;
        if (function != nullptr && !function->name.empty())
            return function->name.c_str();
    }
    return "";
}

int32_t Extension_GetKind(int32_t id)
{
    const IdEntry* entry = EntryOf(id);
    return entry != nullptr ? entry->kind : EXTENSION_KIND_NATIVE;
}

int32_t Extension_GetDllIndex(int32_t id)
{
    const IdEntry* entry = EntryOf(id);
    return entry != nullptr ? entry->dllIndex : -1;
}

bool Extension_PackageCall(int32_t id, int32_t argc, ScriptValue* args, ScriptValue* result)
{
    const IdEntry* entry = EntryOf(id);
    if (entry == nullptr)
        return false;
    if (entry->kind == EXTENSION_KIND_OTHER) {
        DebugConsole.Output("Calling ext func   %d with %d arguments\n", id, argc);
        return true;
    }
    CallDllFunction(entry->dllIndex, argc, args, result);
    return true;
}
