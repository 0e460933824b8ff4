// A build without the physics library registers no physics builtins: its rooms simulate nothing.
#include "Function/Function_DataInterface.h"

void InitPhysicsFunctions() {}
