// Registration of the builtin library: every family of builtin functions, in a fixed order, with
// a progress label for each on the debug console.
#pragma once

// Registers every builtin family; the header pass of the game data file calls it once per load.
void InitCVLFunctions();
