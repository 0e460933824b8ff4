// The file-system, file-search, file-name and program builtins of the "File.." family, registered
// by File_RegisterFileSystemFunctions. Names are resolved by the file layer (LoadSave.h): reads
// look in the save folder, then in the game folder; whatever changes the disk works in the save
// folder only. A refused name changes nothing and gives the failure result.
#pragma once

#include <string>
#include <string_view>

#include "Function/Function_Args.h"

// The string argument i (from 0) of a call that must pass `expected` arguments; nullptr, with the
// argument-count or type report, otherwise.
const char* File_TextArg(int32_t argc, int32_t expected, const ScriptValue* args, int32_t i);

// Whole files and folders (Function_FileSystem.cpp): file_exists(name), file_delete(name),
// file_rename(name, new name), file_copy(name, new name), directory_exists(name),
// directory_create(name).
FUNCTION_BUILTIN(F_FileExists);
FUNCTION_BUILTIN(F_FileDelete);
FUNCTION_BUILTIN(F_FileRename);
FUNCTION_BUILTIN(F_FileCopy);
FUNCTION_BUILTIN(F_DirectoryExists);
FUNCTION_BUILTIN(F_DirectoryCreate);

// The search and attributes (Function_FileFind.cpp): file_find_first(mask, attributes),
// file_find_next(), file_find_close(), file_attributes(name, attributes).
FUNCTION_BUILTIN(F_FileFindFirst);
FUNCTION_BUILTIN(F_FileFindNext);
FUNCTION_BUILTIN(F_FileFindClose);
FUNCTION_BUILTIN(F_FileAttributes);

// Name texts, no disk (Function_FileNames.cpp): filename_name, filename_path, filename_dir,
// filename_drive, filename_ext (path), filename_change_ext(path, extension).
FUNCTION_BUILTIN(F_FilenameName);
FUNCTION_BUILTIN(F_FilenamePath);
FUNCTION_BUILTIN(F_FilenameDir);
FUNCTION_BUILTIN(F_FilenameDrive);
FUNCTION_BUILTIN(F_FilenameExt);
FUNCTION_BUILTIN(F_FilenameChangeExt);
// `path` up to the dot of its last part's extension (all of it when there is none), then
// `extension`; a dot is put between only when the path had none and the extension neither starts
// with one nor is empty.
std::string File_ChangeExtension(std::string_view path, std::string_view extension);

// Other programs (Function_FilePrograms.cpp): execute_program(program, arguments, wait),
// execute_shell(program, arguments).
FUNCTION_BUILTIN(F_ExecuteProgram);
FUNCTION_BUILTIN(F_ExecuteShell);
