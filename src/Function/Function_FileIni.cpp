// The INI builtins: one document open at a time, read from the save folder or the game folder and
// written back only into the save folder (IniFile does both through the file layer's resolvers).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Base/IniFile.h"
#include "Code/Code_Error.h"
#include "Function/Function_FileSettings.h"
#include "Platform/MemoryManager.h"

namespace {

std::unique_ptr<IniFile> g_OpenIni;

constexpr const char* kNoIniToRead = "Trying to read from undefined INI file";
constexpr const char* kNoIniToChange = "Trying to change undefined INI file";

// The open INI, or nullptr after reporting `message` (not fatal).
IniFile* OpenIniOr(const char* message)
{
    if (g_OpenIni == nullptr)
        Error_ShowAction(message, false);
    return g_OpenIni.get();
}

// Closes the open INI and answers its text ("" when none was open).
std::string CloseIni()
{
    if (g_OpenIni == nullptr)
        return "";
    size_t size = 0;
    char* text = g_OpenIni->Serialise(&size);
    std::string copy = text != nullptr ? std::string(text, size) : std::string();
    MEM_FREE(text);
    g_OpenIni.reset();
    return copy;
}

bool IsString(const ScriptValue* value)
{
    return value->Kind() == VALUE_STRING;
}

// "%f" of x, the form the real writers store.
std::string RealText(double x)
{
    char text[512];
    std::snprintf(text, sizeof text, "%f", x);
    return text;
}

// The open INI for a write of (section, key, value), the value a string or a real; nullptr after
// reporting a missing INI or `wrongTypes`.
IniFile* WritableIni(int32_t argc, const ScriptValue* args, bool realValue, const char* wrongTypes)
{
    IniFile* ini = OpenIniOr(kNoIniToRead);
    if (ini == nullptr)
        return nullptr;
    if (argc != 3 || !IsString(&args[0]) || !IsString(&args[1]) ||
        !(realValue ? Function_IsNumber(&args[2]) : IsString(&args[2]))) {
        Error_ShowAction(wrongTypes, false);
        return nullptr;
    }
    return ini;
}

}  // namespace

void File_IniClose()
{
    CloseIni();
}

FUNCTION_BUILTIN(F_IniOpen)
{
    if (argc != 1 || !IsString(&args[0])) {
        Error_RuntimeFatal("invalid parameter");
        return;
    }
    CloseIni();
    g_OpenIni = std::make_unique<IniFile>();
    g_OpenIni->OpenFile(File_TextArgOrEmpty(argc, args, 0), false);
}

FUNCTION_BUILTIN(F_IniOpenFromString)
{
    CloseIni();
    g_OpenIni = std::make_unique<IniFile>();
    g_OpenIni->OpenFromString(File_TextArgOrEmpty(argc, args, 0));
}

FUNCTION_BUILTIN(F_IniClose)
{
    Function_SetText(result, CloseIni());
}

FUNCTION_BUILTIN(F_IniReadString)
{
    IniFile* ini = OpenIniOr(kNoIniToRead);
    if (ini == nullptr)
        return;
    if (argc != 3 || !IsString(&args[0]) || !IsString(&args[1]) ||
        !(IsString(&args[2]) || Function_IsNumber(&args[2]))) {
        Error_ShowAction("ini_read_string wrong type of arguments", false);
        Function_SetText(result, "");
        return;
    }
    if (const IniKey* key = ini->FindKey(File_TextArgOrEmpty(argc, args, 0), File_TextArgOrEmpty(argc, args, 1))) {
        Function_SetText(result, key->value);
    } else if (IsString(&args[2])) {
        Function_SetText(result, File_TextArgOrEmpty(argc, args, 2));
    } else {
        // A real default reads as its whole number, truncated.
        const double whole = std::trunc(Function_Real(args, 2));
        char text[512];
        std::snprintf(text, sizeof text, "%.0f", std::isfinite(whole) ? whole + 0.0 : 0.0);
        Function_SetText(result, text);
    }
}

FUNCTION_BUILTIN(F_IniReadReal)
{
    if (argc != 3 || !IsString(&args[0]) || !IsString(&args[1]) || !Function_IsNumber(&args[2])) {
        Error_ShowAction("ini_read_real wrong type of arguments", false);
        return;
    }
    const double fallback = Function_Real(args, 2);
    Function_SetReal(result, fallback);
    const IniFile* ini = OpenIniOr(kNoIniToRead);
    if (ini == nullptr)
        return;
    if (const IniKey* key = ini->FindKey(File_TextArgOrEmpty(argc, args, 0), File_TextArgOrEmpty(argc, args, 1)))
        Function_SetReal(result, std::atof(key->value.c_str()));
}

FUNCTION_BUILTIN(F_IniWriteString)
{
    if (IniFile* ini = WritableIni(argc, args, false, "Wrong argument types for ini_write_string"))
        ini->WriteString(File_TextArgOrEmpty(argc, args, 0), File_TextArgOrEmpty(argc, args, 1), File_TextArgOrEmpty(argc, args, 2));
}

FUNCTION_BUILTIN(F_IniWriteReal)
{
    if (IniFile* ini = WritableIni(argc, args, true, "Wrong argument types for ini_write_real"))
        ini->WriteString(File_TextArgOrEmpty(argc, args, 0), File_TextArgOrEmpty(argc, args, 1),
                         RealText(Function_Real(args, 2)).c_str());
}

FUNCTION_BUILTIN(F_IniKeyExists)
{
    if (const IniFile* ini = OpenIniOr(kNoIniToRead))
        Function_SetFlag(result, ini->FindKey(File_TextArgOrEmpty(argc, args, 0), File_TextArgOrEmpty(argc, args, 1)) != nullptr);
}

FUNCTION_BUILTIN(F_IniSectionExists)
{
    if (const IniFile* ini = OpenIniOr(kNoIniToRead))
        Function_SetFlag(result, ini->FindSection(File_TextArgOrEmpty(argc, args, 0)) != nullptr);
}

FUNCTION_BUILTIN(F_IniKeyDelete)
{
    if (IniFile* ini = OpenIniOr(kNoIniToChange))
        ini->DeleteKey(File_TextArgOrEmpty(argc, args, 0), File_TextArgOrEmpty(argc, args, 1));
}

FUNCTION_BUILTIN(F_IniSectionDelete)
{
    if (IniFile* ini = OpenIniOr(kNoIniToChange))
        ini->DeleteSection(File_TextArgOrEmpty(argc, args, 0));
}
