// The JSON builtins and zip extraction of the "File.." family: json_decode, json_encode and
// zip_unzip.
#include "Function/Function_File.h"

#include <string>

#include "Code/Code_Error.h"
#include "Code/Code_Function.h"
#include "Function/Function_Args.h"
#include "Function/Function_FileJson.h"
#include "LoadSave/LoadSave.h"
#include "Run/Run_Commands.h"

namespace {

// json_decode(text): a new map of the JSON object, or of the text (or real) under "default".
FUNCTION_BUILTIN(F_JsonDecode)
{
    if (!Function_ArgCountIs(argc, 1))
        return;
    Function_SetReal(result, Json_Decode(&args[0]));
}

// json_encode(map): the map's JSON text; "" when the truncated id names no map.
FUNCTION_BUILTIN(F_JsonEncode)
{
    std::string text;
    if (!Function_ArgCountIs(argc, 1))
        return;
    if (Function_IsNumber(&args[0]))
        DsMapToJsonText(Function_TruncInt32(Value_NumberAsReal(&args[0])), &text);
    Function_SetText(result, text);
}

// The archive to read: the save folder's file when it exists there, else the game folder's, else
// the save-folder path (which then fails to open). "" for a refused name.
std::string ArchivePath(const char* name)
{
    if (LoadSave_SaveFileExists(name))
        return LoadSave_SavePath(name);
    if (LoadSave_BundleFileExists(name))
        return LoadSave_BundlePath(name);
    return LoadSave_SavePath(name);
}

// zip_unzip(archive, folder): extracts the archive into the folder of the save folder; the number
// of entries in the archive, 0 when it cannot be opened. Entries leading out of the folder are
// not written.
FUNCTION_BUILTIN(F_ZipUnzip)
{
    Function_SetReal(result, 0);
    if (!Function_ArgCountIs(argc, 2))
        return;
    const char* archive = Function_TextOf(&args[0]);
    const char* folder = Function_TextOf(&args[1]);
    if (archive == nullptr || folder == nullptr) {
        Error_Show("Wrong type of arguments to zip_unzip()", false);
        return;
    }
    const std::string archivePath = ArchivePath(archive);
    const std::string folderPath = LoadSave_SavePath(folder);
    if (archivePath.empty() || folderPath.empty())
        return;  // the resolver has said why
    Function_SetReal(result, Run_Unzip(archivePath.c_str(), folderPath.c_str(), 0, 0, nullptr));
}

}  // namespace

void File_RegisterJsonFunctions()
{
    Code_Function_Add("json_decode", F_JsonDecode, 1);
    Code_Function_Add("json_encode", F_JsonEncode, 1);
    Code_Function_Add("zip_unzip", F_ZipUnzip, 2);
}
