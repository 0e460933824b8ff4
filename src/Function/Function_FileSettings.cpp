// Registers nothing yet.
#include "Function/Function_File.h"

void File_RegisterSettingsFunctions() {}
