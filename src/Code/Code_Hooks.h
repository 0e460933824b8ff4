// What the script engine asks of the layers above it, which define these: the game's options and
// constants, the run state an error report reads and ends, the strings of the game data and the
// OS constants of the platform builtins.
#pragma once

#include <cstdint>

// The game's constants, in chunk order; entries without a name are left out.
int32_t Option_ConstantCount();
// Name / value text of constant `index`; nullptr outside 0 .. count - 1 (and for an absent value).
const char* Option_ConstantName(int32_t index);
const char* Option_ConstantValue(int32_t index);
// The game's options "abort on all errors" and "report unset variables".
bool Option_AbortOnAllErrors();
bool Option_ReportUnsetVariables();

// Whether the frame loop runs; asks the loop to end the game after the current event.
bool Run_IsRunning();
void Run_RequestEnd();

// String `index` of the "STRG" table; nullptr outside the table or for an absent entry. Indexes
// from VMGEN_RUNTIME_STRING_BASE name the texts of code compiled at run time (VM_GenStrings.h).
const char* Runner_GetString(int32_t index);

// Defines the OS, device, browser, leaderboard, achievement, asset and ds_type constants.
void Zuka_RegisterOsConstants();
