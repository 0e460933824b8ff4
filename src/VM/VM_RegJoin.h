// The joins of the register form's translation (VM_RegForm.h): a constant with the operator that
// takes it, a comparison with the jump on its outcome, and the statements that read a variable,
// change it and store it back, or compare it with a constant and jump.
#pragma once

#include <cstdint>
#include <vector>

#include "VM/VM_Format.h"
#include "VM/VM_RegForm.h"

// Bytes of an item of the register type on the stack.
inline int32_t VM_RegItemBytes(uint8_t regType)
{
    return regType == VMR_TYPE_VAR ? static_cast<int32_t>(VM_VAR_ITEM_SIZE) : static_cast<int32_t>(VM_SLOT_SIZE);
}

// Fills `out` with `decoded` (one instruction per bytecode instruction, jump targets still as
// offsets), its joinable runs joined; `targeted` marks every word offset / 4 that a jump names.
void VM_RegJoin(const std::vector<VMRegInstr>& decoded, const std::vector<bool>& targeted,
                std::vector<VMRegInstr>* out);
