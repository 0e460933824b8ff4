// Registers nothing yet.
#include "Function/Function_DataInterface.h"
#include "Function/Function_File.h"

void File_RegisterSlotFunctions() {}

void File_CloseAll() {}
