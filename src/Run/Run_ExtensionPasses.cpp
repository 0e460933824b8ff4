// The initialisation and finalisation passes of the extension packages, and the socket's table.
#include "Run/Run_ExtensionPasses.h"

#include <cstdio>
#include <string>

#include "Code/Code_Error.h"
#include "Extension/Extension_Main.h"
#include "Extension/Extension_NativeCall.h"
#include "Object/Instance_Main.h"
#include "Script/Script_Main.h"
#include "Services/Extension.h"
#include "Value/Code_Value.h"

namespace {

// Runs one named function; false after a fatal error.
bool RunPassFunction(const CExtensionPackage& package, const std::string& name, const char* missing)
{
    // Lives only for this call and serves as both self and other, so nothing the function stores
    // on it outlasts the call.
    CGameInstance temporary(0, 0, 0, 0, false);
    ScriptValue result = ScriptValue::Real(0);
    ScriptValue arguments[EXTENSION_MAX_ARGUMENTS] = {};
    bool ok = true;
    // Scripts are looked up first, so a script hides a package function of the same name.
    const int32_t script = Script_Find(name.c_str());
    if (script >= 0) {
        ok = Script_Execute(script, &temporary, &temporary, 0, &result, arguments);
        if (!ok)
            Error_Show(Error_GetLastText(), true);
    } else if (const CExtensionFunction* function = package.FindFunction(name.c_str())) {
        // The call's outcome is not examined: once the function is found, ok stays true.
        Extension_PackageCall(function->id, &temporary, &temporary, 0, arguments, &result);
    } else {
        // The missing text is used as the format and must hold exactly one %s for the name; a
        // message over 1023 characters is cut.
        char message[1024];
        std::snprintf(message, sizeof message, missing, name.c_str());
        Error_Show(message, true);
        ok = false;
    }
    ScriptValue::Free(&result);
    return ok;
}

// Walks packages and their files in list order. The first failure ends the pass, so the functions
// of later files and packages do not run.
bool RunPass(bool init)
{
    for (const auto& package : Extension_Packages()) {
        if (package == nullptr)
            continue;
        for (const auto& file : package->files) {
            const std::string& name = init ? file->initFunction : file->finalFunction;
            // An empty name means the file has no function for this pass, which is not an error.
            if (name.empty())
                continue;
            if (!RunPassFunction(*package, name,
                                 init ? "Could not locate initialization function %s"
                                      : "Could not locate finalization function %s"))
                return false;
        }
    }
    return true;
}

// The entries are positional and must follow the field order of ExtensionDriver.
constexpr ExtensionDriver kPackages = {Run_ExtensionInitPass, Run_ExtensionFinalPass, Extension_PackageFindFunction,
                                       Extension_PackageArgCount, Extension_PackageCall};

}  // namespace

bool Run_ExtensionInitPass()
{
    return RunPass(true);
}

bool Run_ExtensionFinalPass()
{
    return RunPass(false);
}

const ExtensionDriver* Run_ExtensionDriver()
{
    return Extension_NativeCallsBuilt() ? &kPackages : nullptr;
}
