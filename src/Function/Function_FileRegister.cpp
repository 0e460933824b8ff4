/*
 * Registers the five groups of file builtins one after another, slot functions first.
 */
#include "Function/Function_DataInterface.h"
#include "Function/Function_File.h"

void InitFileFunctions()
{
    File_RegisterSlotFunctions();
    File_RegisterSettingsFunctions();
    File_RegisterHttpFunctions();
    File_RegisterJsonFunctions();
    File_RegisterFileSystemFunctions();
}
