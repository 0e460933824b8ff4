// The "File.." family of builtins. InitFileFunctions (Function_DataInterface.h) registers its
// groups in this order; each group lives in files of its own.
#pragma once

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
