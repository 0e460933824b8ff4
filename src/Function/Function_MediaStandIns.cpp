// Stand-ins for the builtin library of media, resource and platform functions until it exists;
// each definition moves to that library when it is built. The registrars register nothing.
#include "Function/Function_MediaInterface.h"

void InitD3DFunctions() {}
