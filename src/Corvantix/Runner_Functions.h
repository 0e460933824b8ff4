// Registration of the builtin library: every family of builtin functions, in a fixed order, with
// a progress label for each on the debug console.
#pragma once

#include <cstdint>

// Registers every builtin family; the header pass of the game data file calls it once per load
// (through the table the program installs).
void InitCVLFunctions();

// The families one by one, in registration order (for the builtin reference): their number,
// the progress label of family `family` ("Math.."; nullptr outside 0..count-1), and its
// registration, which does nothing outside 0..count-1 or for a family this program does not have
// (the multiplayer family belongs to the natively built game alone).
int32_t Runner_FunctionFamilyCount();
bool Runner_FunctionFamilyPresent(int32_t family);
const char* Runner_FunctionFamilyLabel(int32_t family);
void Runner_RegisterFunctionFamily(int32_t family);
