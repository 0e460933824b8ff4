// The live code units: the bytecode buffers of the units that exist now. A debugger names code by
// the address of its bytes (a u64 on the wire); an address is followed only when it lies inside a
// unit of this registry, so a stale or made-up address never reaches memory. A unit leaves the
// registry, and its breakpoints leave the table, before its buffer is freed. Main thread only.
#pragma once

#include <cstdint>

struct VMBuffer;

// Lists a unit's bytecode buffer (nothing for nullptr or a buffer listed already).
void VM_RegisterCodeUnit(VMBuffer* code);
// Takes the buffer off the list after dropping the breakpoints inside its bytes.
void VM_ForgetCodeUnit(const VMBuffer* code);
// The listed buffer whose bytes start at `handle`; nullptr for any other value.
VMBuffer* VM_FindCodeUnit(uint64_t handle);
// The listed buffer whose bytes hold `address`, and the byte offset there; nullptr when none does.
VMBuffer* VM_CodeUnitHolding(uint64_t address, uint32_t* offset);
// Whether an instruction of the buffer starts at the offset (walking the words from the start,
// each followed by its inline operand).
bool VM_IsInstructionStart(const VMBuffer* code, uint32_t offset);
int32_t VM_CodeUnitCount();
