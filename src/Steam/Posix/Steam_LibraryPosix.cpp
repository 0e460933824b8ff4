/*
 * Loads the Steam library at run time and fills a table of function pointers from it. The copy in
 * the program directory is tried first, then the loader's own search by bare name. One handle is
 * shared by all functions here, and the table is usable only while that handle stays open.
 */
#include <dlfcn.h>

#include <string>

#include "Base/Base_Console.h"
#include "Runner/Runner_Folders.h"
#include "Steam/Steam_Library.h"

namespace {

constexpr const char kLibraryName[] = "libsteam_api.so";

void* s_library = nullptr;

const char* LastLoaderError()
{
    const char* text = dlerror();
    return text != nullptr ? text : "unknown";
}

// Resolves one entry point into its typed pointer; false when the library lacks it.
template <class Function>
bool Resolve(const char* name, Function*& out)
{
    // Clears any older error, so that the text logged below belongs to this lookup.
    dlerror();
    void* symbol = dlsym(s_library, name);
    if (symbol == nullptr) {
        DebugConsole.Output("ERROR: Failed to find function %s error %s\n", name, LastLoaderError());
        return false;
    }
    out = reinterpret_cast<Function*>(symbol);
    return true;
}

}  // namespace

bool Steam_LibraryLoad(SteamFlatApi* api, const char** reason)
{
    Steam_LibraryUnload();
    const std::string beside = Win32_GetProgramDirectory() + kLibraryName;
    s_library = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (s_library == nullptr)
        s_library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (s_library == nullptr) {
        DebugConsole.Output("ERROR: Failed to load %s error %s\n", kLibraryName, LastLoaderError());
        *reason = "Error loading libsteam_api.so";
        return false;
    }
    bool complete = true;
// Resolve stands left of && so that it runs for every entry and each missing function is logged,
// not just the first.
#define STEAM_RESOLVE(name, result, params) complete = Resolve(#name, api->name) && complete;
    STEAM_FLAT_ENTRIES(STEAM_RESOLVE)
#undef STEAM_RESOLVE
    if (!complete) {
        *api = SteamFlatApi{};
        *reason = "Failed to find steam api functions";
        Steam_LibraryUnload();
        return false;
    }
    return true;
}

void Steam_LibraryUnload()
{
    if (s_library != nullptr)
        dlclose(s_library);
    s_library = nullptr;
}
