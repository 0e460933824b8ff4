// The "File.." family of builtins. InitFileFunctions (Function_DataInterface.h) registers its
// groups in this order; each group lives in files of its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Code/Code_Function.h"

// One builtin of a group's registration table.
struct FileBuiltinRow {
    const char* name;
    BuiltinHandler handler;
    int32_t argCount;
};

// Registers a group's table in its order.
template <size_t N> void File_AddRows(const FileBuiltinRow (&rows)[N])
{
    for (const FileBuiltinRow& row : rows)
        Code_Function_Add(row.name, row.handler, row.argCount);
}

// Binary-file, text-file and single-file builtins (their slot tables are cleared first).
void File_RegisterSlotFunctions();
// INI, registry, command-line and environment builtins.
void File_RegisterSettingsFunctions();
// HTTP builtins.
void File_RegisterHttpFunctions();
// JSON builtins and zip extraction.
void File_RegisterJsonFunctions();
// File-system, file-search, file-name and program builtins.
void File_RegisterFileSystemFunctions();
