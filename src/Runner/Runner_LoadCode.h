// The code chunks of the game data file and the debug-information file beside it. "CODE" holds
// one bytecode entry per code id; "VARI" and "FUNC" hold, per variable or function name, a chain
// through every instruction that names it, which loading replaces by the variable id or function
// index so the virtual machine never looks a name up while running.
#pragma once

#include <cstddef>
#include <cstdint>

// Header pass, "CODE": checks every entry (name, bytecode inside the chunk, 4-byte aligned, a
// whole number of words) and hands the list to the code units.
bool Runner_ReadCodeList(uint8_t* payload, size_t size, uint8_t* image);
// Main pass, "CODE": the header pass took the list already; nothing changes.
bool Runner_LoadCode(uint8_t* payload, size_t size, uint8_t* image);
// "VARI" (header pass) and "FUNC" (main pass): 12-byte records {name, use count, first use}.
// Every use must be an instruction of the right kind inside the code chunk, on a 4-byte boundary;
// a chain may not hold more uses than the code has room for. A name that names nothing prints
// "Error on load\nUnable to find variable %s\n" (or "... function %s\n"), then the reader's
// failure line naming the chunk and the record, and fails the load.
bool Runner_ResolveVariables(uint8_t* payload, size_t size, uint8_t* image);
bool Runner_ResolveFunctions(uint8_t* payload, size_t size, uint8_t* image);
// After the main pass: every code entry's bytecode must pass the virtual machine's checks.
bool Runner_VerifyCode();

// Reads the debug-information file (its own "FORM" container with "DBGI", "SCPT" and "INST"
// chunks; offsets count from its own start). A damaged file is ignored as a whole, with a line
// saying why: the game then runs without source texts and line tables. The image belongs to the
// caller and must outlive the run.
bool Runner_LoadDebugInfo(uint8_t* image, size_t size);
// Forgets the debug-information file.
void Runner_ClearDebugInfo();
// Hands the kept debug-information file to the code units again (after they were reset).
void Runner_ReapplyDebugInfo();
// The room-code report's entries of "INST".
uint32_t Runner_DebugInstanceCount();
uint32_t Runner_DebugInstance(uint32_t index);
// The file of shader `shader`'s vertex (stage 0) or fragment (1) text as packgame read it; null
// when the debug-information file does not say.
const char* Runner_DebugShaderFile(uint32_t shader, int32_t stage);
