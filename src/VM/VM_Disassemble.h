// A readable listing of bytecode: one console line per instruction, with its offset, its bytes,
// the mnemonic with its type suffixes and the operand (a number, a variable's or a builtin's name,
// a string of the game's table, a branch target).
#pragma once

#include <cstdint>

struct tagIConsole;
struct VMBuffer;

// Prints the instruction at `offset` of `size` bytes of code and answers the offset of the next
// one; an instruction cut short by the end is printed as far as it goes and answers `size`.
uint32_t VM_Disassemble(const uint8_t* code, uint32_t size, uint32_t offset, tagIConsole* console);
// Prints every instruction of the buffer in order.
void VM_DisassembleAll(const VMBuffer* code, tagIConsole* console);
