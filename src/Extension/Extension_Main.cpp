// The package table, its preparation into id tables and the dispatch of calls by id.
#include "Extension/Extension_Main.h"

#include <cstdio>
#include <string>

#include "Base/Base_Console.h"
#include "Code/Code_Arguments.h"
#include "Code/Code_Constant.h"
#include "Code/Code_Error.h"
#include "Code/Code_Main.h"
#include "Extension/Extension_Dll.h"
#include "Value/Code_Value.h"

namespace {

std::vector<std::unique_ptr<CExtensionPackage>> s_packages;

// One entry per id from 0 to the highest id of the packages kept.
struct IdEntry {
    int32_t dllIndex = -1;
    int32_t kind = EXTENSION_KIND_NATIVE;
    // A script-file function's code: the unit reads its text, which lives as long.
    std::string source;
    // Declared after `source` so that it is destroyed first, while the text it reads still exists.
    std::unique_ptr<CCode> code;
};
// Id 0 has an entry even with no packages: a native one without a definition, whose call answers
// 0.
std::vector<IdEntry> s_ids(1);

void ResetIds(size_t count)
{
    // Clearing first matters: resizing alone would keep old entries, with their definition indices
    // and compiled code.
    s_ids.clear();
    s_ids.resize(count);
}

// Visits in table order and cannot be stopped early. The visitor gets references it may change,
// because a const unique_ptr still points to a mutable object.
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
    // Filled for every type slot whatever the argument count, since DefineDllFunction reads only
    // the first argCount entries, and only after it has checked that count.
    bool stringArgs[DLL_MAX_ARGUMENTS + 1] = {};
    for (int32_t i = 0; i < EXTENSION_MAX_ARGUMENTS; ++i)
        stringArgs[i] = function.argTypes[i] == EXTENSION_TYPE_STRING;
    const int32_t convention =
        function.callKind == EXTENSION_CALL_CDECL ? DLL_CONVENTION_CDECL : DLL_CONVENTION_STDCALL;
    // A failed definition, including one for a function with any number of arguments (-1), leaves
    // dllIndex at -1. Preparation goes on, and calls of that id answer 0.
    entry->dllIndex = DefineDllFunction(file.fileName.c_str(), function.externalName.c_str(), convention,
                                        function.argCount, stringArgs,
                                        function.returnType == EXTENSION_TYPE_STRING);
    entry->kind = EXTENSION_KIND_NATIVE;
}

// Compiles a script-file function that carries code; false after a fatal compile error.
bool CompileCode(const CExtensionPackage& package, CExtensionFunction& function, IdEntry* entry)
{
    // When two functions share an id the entry may already hold a unit; it has to go before the
    // text it reads is replaced below.
    entry->code.reset();
    if (function.code.empty())
        return true;
    // The text is moved out of the package, so preparing the same packages a second time finds no
    // code to compile; they must be set anew.
    entry->source = std::move(function.code);
    function.code.clear();
    entry->code = std::make_unique<CCode>(entry->source.c_str(), false);
    char name[256];
    std::snprintf(name, sizeof name, "Extension.%s.%s", package.name.c_str(), function.name.c_str());
    if (!entry->code->Compile(name)) {
        const std::string message = "COMPILATION ERROR in extension package " + package.name + "\n" + Error_GetLastText();
        Error_Show(message.c_str(), true);
        return false;
    }
    entry->kind = EXTENSION_KIND_CODE;
    return true;
}

bool RunCode(int32_t id, IdEntry& entry, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args,
             ScriptValue* result)
{
    if (entry.code == nullptr || self == nullptr || argc < 0 || argc > CODE_ARGUMENT_SLOTS)
        return false;
    // Must stay a named local: the arguments have to remain in the slots for the whole run, and
    // the caller's slots return on either way out.
    CArgumentScope arguments(argc, args);
    if (Code_ExecuteOrErrorText(self, other, entry.code.get(), result))
        return true;
    // Built in a separate buffer because the old error text is part of the new one. Anything past
    // 1023 characters is cut.
    char text[1024];
    std::snprintf(text, sizeof text, "In extension function %s: \n%s", Extension_GetFunctionName(id),
                  Error_GetLastText());
    Error_SetLastText(text);
    return false;
}

}  // namespace

void Extension_SetPackages(std::vector<std::unique_ptr<CExtensionPackage>> packages)
{
    // The id entries describe functions of the old table, so they are dropped with it. Until
    // Extension_Prepare runs, only id 0 has an entry.
    s_packages = std::move(packages);
    ResetIds(1);
}

const std::vector<std::unique_ptr<CExtensionPackage>>& Extension_Packages()
{
    return s_packages;
}

bool Extension_Prepare()
{
    for (auto& package : s_packages) {
        // The slot is emptied rather than erased, so the other packages keep their positions.
        if (package != nullptr && package->folderName == EXTENSION_DROPPED_FOLDER)
            package.reset();
        if (package == nullptr)
            continue;
        for (const auto& file : package->files) {
            // Constants of all packages are defined in this first pass, before any code is
            // compiled below.
            for (const auto& [name, value] : file->constants)
                Code_Constant_Define(name.c_str(), value.c_str());
        }
    }
    int32_t highest = 0;
    ForEachFunction([&highest](const CExtensionPackage&, const CExtensionFile&, const CExtensionFunction& function) {
        if (function.id > highest)
            highest = function.id;
    });
    // Sized by the highest id, not by the number of functions: ids 3 and 7 give 8 entries, and the
    // unused ones act as natives without a definition. The table must not grow after this, since
    // moving an entry could move a short `source` text away from the unit reading it.
    ResetIds(static_cast<size_t>(highest) + 1);
    // Shared by reference with the visitor, which skips the remaining functions once it is false.
    // Entries prepared before the failure stay.
    bool compiled = true;
    ForEachFunction([&compiled](CExtensionPackage& package, const CExtensionFile& file, CExtensionFunction& function) {
        // Functions the data file left without an id take no entry; after a failed compile
        // nothing more is prepared.
        if (function.id < 0 || !compiled)
            return;
        IdEntry& entry = s_ids[static_cast<size_t>(function.id)];
        if (file.kind == EXTENSION_FILE_NATIVE) {
            BindNative(file, function, &entry);
        } else if (file.kind == EXTENSION_FILE_SCRIPT) {
            // packgame makes a data file's script-file functions scripts of the game, found as
            // such; code of their own comes only from packages made otherwise.
            compiled = CompileCode(package, function, &entry);
        } else if (file.kind == EXTENSION_FILE_OTHER) {
            function.code.clear();
            // A call of this kind only writes a console line and leaves the caller's result as it
            // was.
            entry.kind = EXTENSION_KIND_OTHER;
        }
    });
    return compiled;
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
        // A match without an id does not end the search; later packages are still tried.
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
        // The first fixed count wins over "any": if one package gives -1 for an id and a later one
        // gives 2, the answer is 2.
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
        // The pointer belongs to the package's own string, so it is valid only until the package
        // table is replaced.
        if (function != nullptr && !function->name.empty())
            return function->name.c_str();
    }
    return "";
}

int32_t Extension_GetKind(int32_t id)
{
    // Answers from the prepared entries, not the packages, so before Extension_Prepare an id above
    // 0 reads as native.
    const IdEntry* entry = EntryOf(id);
    return entry != nullptr ? entry->kind : EXTENSION_KIND_NATIVE;
}

int32_t Extension_GetDllIndex(int32_t id)
{
    const IdEntry* entry = EntryOf(id);
    return entry != nullptr ? entry->dllIndex : -1;
}

bool Extension_PackageCall(int32_t id, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args,
                           ScriptValue* result)
{
    // A null `args` is accepted when there are no arguments.
    if (id < 0 || static_cast<size_t>(id) >= s_ids.size() || result == nullptr || (argc > 0 && args == nullptr))
        return false;
    IdEntry* entry = &s_ids[static_cast<size_t>(id)];
    if (entry->kind == EXTENSION_KIND_CODE)
        return RunCode(id, *entry, self, other, argc, args, result);
    if (entry->kind == EXTENSION_KIND_OTHER) {
        DebugConsole.Output("Calling ext func   %d with %d arguments\n", id, argc);
        return true;
    }
    // Reports success whatever happened: a missing definition, a wrong argument count or a freed
    // library shows only as the result 0.
    CallDllFunction(entry->dllIndex, argc, args, result);
    return true;
}
