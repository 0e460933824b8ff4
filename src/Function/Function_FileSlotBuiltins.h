// The builtins of the binary-file, text-file and single-file group of the "File.." family,
// registered by File_RegisterSlotFunctions (Function_FileSlots.cpp). Slot ids are rounded to the
// nearest integer; a string where a number is expected is the argument getters' type error.
#pragma once

#include "Function/Function_Args.h"

// Binary files: file_bin_open(name, mode) answers a slot 1..31 or -1; mode 0 reads, 1 writes anew,
// any other value reads and writes (the file kept when it exists).
FUNCTION_BUILTIN(F_FileBinOpen);
FUNCTION_BUILTIN(F_FileBinRewrite);
FUNCTION_BUILTIN(F_FileBinClose);
FUNCTION_BUILTIN(F_FileBinSeek);
FUNCTION_BUILTIN(F_FileBinSize);
FUNCTION_BUILTIN(F_FileBinPosition);
FUNCTION_BUILTIN(F_FileBinReadByte);
FUNCTION_BUILTIN(F_FileBinWriteByte);

// Text files in slots 1..31.
FUNCTION_BUILTIN(F_FileTextOpenRead);
FUNCTION_BUILTIN(F_FileTextOpenFromString);
FUNCTION_BUILTIN(F_FileTextOpenWrite);
FUNCTION_BUILTIN(F_FileTextOpenAppend);
FUNCTION_BUILTIN(F_FileTextClose);
FUNCTION_BUILTIN(F_FileTextEof);
FUNCTION_BUILTIN(F_FileTextEoln);
FUNCTION_BUILTIN(F_FileTextReadString);
FUNCTION_BUILTIN(F_FileTextReadReal);
FUNCTION_BUILTIN(F_FileTextReadln);
FUNCTION_BUILTIN(F_FileTextWriteString);
FUNCTION_BUILTIN(F_FileTextWriteReal);
FUNCTION_BUILTIN(F_FileTextWriteln);

// The single file (text slot 0).
FUNCTION_BUILTIN(F_FileOpenRead);
FUNCTION_BUILTIN(F_FileOpenWrite);
FUNCTION_BUILTIN(F_FileOpenAppend);
FUNCTION_BUILTIN(F_FileClose);
FUNCTION_BUILTIN(F_FileEof);
FUNCTION_BUILTIN(F_FileReadString);
FUNCTION_BUILTIN(F_FileReadReal);
FUNCTION_BUILTIN(F_FileReadln);
FUNCTION_BUILTIN(F_FileWriteString);
FUNCTION_BUILTIN(F_FileWriteReal);
FUNCTION_BUILTIN(F_FileWriteln);

// Argument i (from 0) as a real when it is a number; otherwise the argument getters' type report
// and false, so that the handler writes nothing.
inline bool File_RealArg(const ScriptValue* args, int32_t i, double* out)
{
    *out = Function_Real(args, i);
    return Function_IsNumber(&args[i]);
}
