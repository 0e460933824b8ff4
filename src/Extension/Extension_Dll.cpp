// The table of native routine definitions and of the libraries they were bound from.
#include "Extension/Extension_Dll.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "Base/Base_CommandLineOptions.h"
#include "Base/Base_Console.h"
#include "Extension/Extension_Library.h"
#include "Extension/Extension_NativeCall.h"
#include "LoadSave/LoadSave.h"
#include "LoadSave/LoadSavePaths.h"
#include "Support/Support_ShownText.h"
#include "Value/Code_Value.h"

namespace {

// A loaded library; `handle` is nullptr once freed, and the slot is never reopened (a routine
// address of a closed library must not become callable again).
struct DllLibrary {
    // Holds the resolved path from Extension_LibraryPath, so two names that lead to the same file
    // share one slot.
    std::string path;
    void* handle = nullptr;
};

// A record is stored only once its library, routine and call shape all exist, so a call needs to
// check only whether the library was freed since.
struct DllFunction {
    int32_t library = -1;
    void* routine = nullptr;
    int32_t argc = 0;
    bool stringArgs[DLL_MAX_ARGUMENTS] = {};
    bool stringResult = false;
    NativeCallPtr call;
};

// Records hold indices into this table and callers hold indices into s_functions, so entries are
// only appended until Extension_DllReset clears both tables together.
std::vector<DllLibrary> s_libraries;
std::vector<std::unique_ptr<DllFunction>> s_functions;

// Absolute names (also with a drive letter) and names with a ".." part are refused outright.
bool NameStaysInside(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':'))
        return false;
    size_t start = 0;
    // Whole parts between slashes of either kind are compared: "a/../b.so" fails at its second
    // part, while "a..b.so" passes. After the last part `start` is size + 1, which ends the loop.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

// The slot of the open library loaded from `path`, or -1.
int32_t OpenLibrarySlot(const std::string& path)
{
    // The test comes before the decrement, so the unsigned index stops after slot 0 and an empty
    // table is never read.
    for (size_t i = s_libraries.size(); i-- > 0;) {
        if (s_libraries[i].handle != nullptr && s_libraries[i].path == path)
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t LoadLibrarySlot(const std::string& path)
{
    // Reusing the open slot keeps at most one open handle per path. A freed slot does not match,
    // so loading that path again appends a new slot and older definitions stay dead.
    const int32_t open = OpenLibrarySlot(path);
    if (open >= 0)
        return open;
    std::string error;
    void* handle = Extension_LibraryOpen(path.c_str(), &error);
    if (handle == nullptr) {
        // The loader's reason names the file too.
        DebugConsole.Output("Extension library %s could not be loaded: %s\n", Support_ShownText(path).c_str(),
                            Support_ShownText(error, std::string::npos).c_str());
        return -1;
    }
    s_libraries.push_back({path, handle});
    return static_cast<int32_t>(s_libraries.size() - 1);
}

// Tries the plain name first, then the decorated one, counting 4 bytes for a string and 8 for a
// real: `add` with one string and one real is also looked up as "_add@12".
void* FindRoutine(void* library, const char* function, int32_t argc, const bool* stringArgs)
{
    std::string error;
    if (void* routine = Extension_LibrarySymbol(library, function, &error))
        return routine;
    int32_t bytes = 0;
    for (int32_t i = 0; i < argc; ++i)
        bytes += stringArgs[i] ? 4 : 8;
    char decorated[1100];
    std::snprintf(decorated, sizeof decorated, "_%s@%d", function, bytes);
    std::string decoratedError;
    if (void* routine = Extension_LibrarySymbol(library, decorated, &decoratedError))
        return routine;
    // Reports the failure of the plain name, the one the definition asked for; the reason for the
    // decorated name is dropped.
    DebugConsole.Output("Extension function %s not found: %s\n", Support_ShownText(function).c_str(),
                        Support_ShownText(error, std::string::npos).c_str());
    return nullptr;
}

}  // namespace

std::string Extension_LibraryFileName(const std::string& name)
{
    std::string local = name;
    if (local.size() >= 4) {
        const char* tail = local.c_str() + local.size() - 4;
        // Setting bit 0x20 turns an ASCII capital into its small letter, so "Foo.DLL" matches too.
        // Only the three letters after the dot are replaced, giving "Foo.so".
        if (tail[0] == '.' && (tail[1] | 0x20) == 'd' && (tail[2] | 0x20) == 'l' && (tail[3] | 0x20) == 'l')
            local.replace(local.size() - 3, 3, "so");
    }
    return local;
}

std::string Extension_LibraryPath(const char* name)
{
    if (name == nullptr)
        return "";
    const std::string local = Extension_LibraryFileName(name);
    if (!NameStaysInside(local))
        return "";
    const std::string path = LoadSave_BundlePath(local.c_str());
    const std::string game = LoadSavePath_GameFolder();
    if (path.empty() || !LoadSavePath_IsWithin(path, game))
        return "";
    // Links are followed: where they lead must lie in the game folder too.
    std::error_code error;
    // The overload with an error code reports a missing file through `error` instead of throwing.
    const std::filesystem::path real = std::filesystem::canonical(path, error);
    if (error || !std::filesystem::is_regular_file(real, error))
        return "";
    // The game folder is resolved as well, because a folder that is itself reached through a link
    // would otherwise not be a prefix of the resolved library path.
    const std::filesystem::path realGame = std::filesystem::canonical(game, error);
    if (error || !LoadSavePath_IsWithin(real.string(), realGame.string()))
        return "";
    return real.string();
}

int32_t DefineDllFunction(const char* dllName, const char* function, int32_t /*convention*/, int32_t argc,
                          const bool* stringArgs, bool stringResult)
{
    // The count is checked before stringArgs is read and before any library is opened, so a
    // refused shape loads nothing. Five reals pass, but five arguments with one string among them
    // do not.
    if (function == nullptr || argc < 0 || argc > DLL_MAX_ARGUMENTS)
        return -1;
    bool anyString = false;
    for (int32_t i = 0; i < argc; ++i)
        anyString = anyString || stringArgs[i];
    if (argc > DLL_MAX_STRING_CALL_ARGUMENTS && anyString)
        return -1;
    const std::string path = Extension_LibraryPath(dllName);
    if (path.empty()) {
        DebugConsole.Output("Extension library %s not found in the game folder\n", Support_ShownText(dllName).c_str());
        return -1;
    }
    const int32_t library = LoadLibrarySlot(path);
    if (library < 0)
        return -1;
    void* routine = FindRoutine(s_libraries[static_cast<size_t>(library)].handle, function, argc, stringArgs);
    if (routine == nullptr)
        return -1;
    auto record = std::make_unique<DllFunction>();
    // Without a call shape the definition fails and takes no index, though the library stays open
    // in its slot for later definitions.
    record->call = Extension_NativeCallMake(argc, stringArgs, stringResult);
    if (!record->call)
        return -1;
    record->library = library;
    record->routine = routine;
    record->argc = argc;
    for (int32_t i = 0; i < argc; ++i)
        record->stringArgs[i] = stringArgs[i];
    record->stringResult = stringResult;
    s_functions.push_back(std::move(record));
    return static_cast<int32_t>(s_functions.size() - 1);
}

void CallDllFunction(int32_t index, int32_t argc, const ScriptValue* args, ScriptValue* result)
{
    // The result is reset before the arguments are read, so `result` must not be one of `args`.
    ScriptValue::Free(result);
    *result = ScriptValue::Real(0);
    if (index < 0 || index >= Extension_DllCount() || g_Options.extensionsOff != 0)
        return;
    DllFunction& record = *s_functions[static_cast<size_t>(index)];
    // Equality with the stored count, which was limited when defined, also keeps the loop below
    // inside the two fixed arrays.
    if (argc != record.argc || s_libraries[static_cast<size_t>(record.library)].handle == nullptr)
        return;
    NativeArgument values[DLL_MAX_ARGUMENTS];
    // Owns the converted texts until the routine has returned, since `values` holds only pointers
    // into them.
    std::string texts[DLL_MAX_ARGUMENTS];
    for (int32_t i = 0; i < argc; ++i) {
        if (!record.stringArgs[i]) {
            values[i].real = Value_NumberAsReal(&args[i]);
        } else if (args[i].Kind() == VALUE_STRING) {
            values[i].text = args[i].text != nullptr ? args[i].text : "";
        } else {
            texts[i] = ScriptValue::TextForm(&args[i]);
            values[i].text = texts[i].c_str();
        }
    }
    NativeResult answer;
    Extension_NativeCallRun(record.call.get(), record.routine, values, &answer);
    // A missing and an empty answer are both stored as a null text. In the other branch the result
    // is already a real, so only its number is set.
    if (record.stringResult)
        *result = ScriptValue::String(answer.text != nullptr && answer.text[0] != '\0' ? answer.text : nullptr);
    else
        result->real = answer.real;
}

void FreeDllByName(const char* dllName)
{
    if (dllName == nullptr)
        return;
    // An absolute path resolves to "" here, which is why the name as given is compared too. No
    // stored path is empty, so "" matches no library.
    const std::string resolved = Extension_LibraryPath(dllName);
    for (DllLibrary& library : s_libraries) {
        if (library.handle == nullptr || (library.path != dllName && library.path != resolved))
            continue;
        Extension_LibraryClose(library.handle);
        library.handle = nullptr;
    }
}

int32_t Extension_DllCount()
{
    return static_cast<int32_t>(s_functions.size());
}

// Indices start again from 0 afterwards, so one kept from before could reach a different
// definition.
void Extension_DllReset()
{
    for (DllLibrary& library : s_libraries)
        Extension_LibraryClose(library.handle);
    s_libraries.clear();
    s_functions.clear();
}
