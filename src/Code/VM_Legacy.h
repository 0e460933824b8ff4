// The natively built game's older instruction decode: a switch on the top byte of each word.
// Words below 0x03000000 are no instructions and are stepped over; a typed word whose top byte
// has the operand bit (0x40) is followed by an operand of its first type's size: 8 for double and
// 64-bit, 4 for float, int, bool, variable and string, none for any type above 6 (the newer
// machine gives the watch type 4). Break words carry no operand.
#pragma once

#include <cstdint>

// The lowest word that is an instruction.
constexpr uint32_t VM_LEGACY_FIRST_INSTRUCTION_WORD = 0x03000000u;

// Bytes the instruction at `word` takes, its own word included.
uint32_t VM_LegacyInstructionSize(uint32_t word);
