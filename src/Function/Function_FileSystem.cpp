// Registration of the file-system group of the "File.." family, and its builtins on whole files
// and folders.
#include "Function/Function_File.h"
#include "Function/Function_FileSearch.h"
#include "Function/Function_FileSystemBuiltins.h"

#include <cstdio>
#include <string>

#include "Base/Base_Console.h"
#include "LoadSave/LoadSave.h"
#include "LoadSave/LoadSavePaths.h"
#include "Platform/MemoryManager.h"
#include "Support/Support_Files.h"
#include "Support/Support_ShownText.h"

namespace {

constexpr FileBuiltinRow kFileSystemBuiltins[] = {
    {"file_exists", F_FileExists, 1},
    {"file_delete", F_FileDelete, 1},
    {"file_rename", F_FileRename, 2},
    {"file_copy", F_FileCopy, 2},
    {"directory_exists", F_DirectoryExists, 1},
    {"directory_create", F_DirectoryCreate, 1},
    {"file_find_first", F_FileFindFirst, 2},
    {"file_find_next", F_FileFindNext, 0},
    {"file_find_close", F_FileFindClose, 0},
    {"file_attributes", F_FileAttributes, 2},
    {"filename_name", F_FilenameName, 1},
    {"filename_path", F_FilenamePath, 1},
    {"filename_dir", F_FilenameDir, 1},
    {"filename_drive", F_FilenameDrive, 1},
    {"filename_ext", F_FilenameExt, 1},
    {"filename_change_ext", F_FilenameChangeExt, 2},
    {"execute_program", F_ExecuteProgram, 3},
    {"execute_shell", F_ExecuteShell, 2},
};

}  // namespace

const char* File_TextArg(int32_t argc, int32_t expected, const ScriptValue* args, int32_t i)
{
    return Function_ArgCountIs(argc, expected) ? Arg_GetString(&args[i], i + 1) : nullptr;
}

void File_RegisterFileSystemFunctions()
{
    File_AddRows(kFileSystemBuiltins);
}

void F_FileExists(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    const char* name = File_TextArg(argc, 1, args, 0);
    if (name != nullptr && (LoadSave_SaveFileExists(name) || LoadSave_BundleFileExists(name)))
        Function_SetReal(result, 1);
}

void F_FileDelete(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    const char* name = File_TextArg(argc, 1, args, 0);
    if (name == nullptr || !LoadSave_SaveFileExists(name))
        return;
    const std::string path = LoadSave_SavePath(name);
    if (!path.empty() && std::remove(path.c_str()) == 0)
        Function_SetReal(result, 1);
}

// Renames a file of the save folder within it; a name already standing at the new path (file,
// folder or link) is kept and the rename refused, so nothing is overwritten.
void F_FileRename(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    const char* name = File_TextArg(argc, 2, args, 0);
    const char* newName = name != nullptr ? Arg_GetString(&args[1], 2) : nullptr;
    if (newName == nullptr || !LoadSave_SaveFileExists(name))
        return;
    const std::string from = LoadSave_SavePath(name);
    const std::string to = LoadSave_SavePath(newName);
    if (from.empty() || to.empty() || File_EntryExists(to))
        return;
    if (std::rename(from.c_str(), to.c_str()) == 0)
        Function_SetReal(result, 1);
}

// Copies the file (the save folder's, else the game folder's) to the new name in the save folder.
// The copy is written beside its place and renamed over it, so a failed copy, or a copy onto the
// file itself, leaves the old file whole.
void F_FileCopy(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    const char* name = File_TextArg(argc, 2, args, 0);
    const char* newName = name != nullptr ? Arg_GetString(&args[1], 2) : nullptr;
    if (newName == nullptr)
        return;
    Function_SetReal(result, -1);
    size_t size = 0;
    void* bytes = LoadSave_ReadSaveOrBundleFile(name, &size);
    if (bytes == nullptr) {
        DebugConsole.Output("Unable to open source file %s\n", Support_ShownText(name).c_str());
        return;
    }
    const std::string to = LoadSave_SavePath(newName);
    if (!to.empty() && to != LoadSavePath_SaveFolder() && _WriteFile(to.c_str(), bytes, size))
        Function_SetReal(result, 0);
    else
        DebugConsole.Output("Unable to open destination file %s\n", Support_ShownText(newName).c_str());
    MEM_FREE(bytes);
}

void F_DirectoryExists(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    const char* name = File_TextArg(argc, 1, args, 0);
    if (name == nullptr)
        return;
    const std::string save = LoadSave_SavePath(name);
    if (!save.empty() && Support_DirectoryExists(save.c_str()))
        Function_SetReal(result, 1);
    else {
        const std::string bundle = LoadSave_BundlePath(name);
        if (!bundle.empty() && Support_DirectoryExists(bundle.c_str()))
            Function_SetReal(result, 1);
    }
}

void F_DirectoryCreate(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    const char* name = File_TextArg(argc, 1, args, 0);
    if (name == nullptr)
        return;
    std::string path = LoadSave_SavePath(name);
    if (!path.empty())
        Support_ForceDirectories(path.data());
}
