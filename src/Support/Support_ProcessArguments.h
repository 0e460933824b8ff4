// The process's own command-line arguments as the entry received them, program included. The
// entry keeps them once; the restart loop and its re-parsed command line leave them unchanged.
#pragma once

#include <cstdint>

// Keeps owned copies of argv[0..argc-1] (a nullptr entry is kept as ""), replacing earlier ones.
void Support_SetProcessArguments(int argc, const char* const* argv);
// How many arguments were kept (0 before the entry kept any).
int32_t Support_ProcessArgumentCount();
// Argument i; nullptr when i is below 0 or not below the count.
const char* Support_ProcessArgument(int32_t i);
