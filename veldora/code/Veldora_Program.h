// veldora's program: its compiled-code table, the numbers of its instance and global slots and
// the game data file built into it. Installing it switches the run-time library into compiled
// mode.
#pragma once

#include "Veldora_Binding.h"

const CompiledProgram& Veldora_Program();
// Installs veldora's program (Code_SetCompiledProgram(nullptr) removes it).
void Veldora_InstallProgram();
