// The instruction handlers of the virtual machine, one per handler index (opcode & 0x1F), each
// with the VMHandler signature. The dispatch table of VM_Exec.cpp maps every known opcode to its
// handler and every other byte to an error.
#pragma once

#include "VM/VM_Exec.h"

// Operators and conversions (VM_Operator.cpp, VM_Compare.cpp, VM_Convert.cpp).
uint8_t* VM_OpArithmetic(uint32_t word, uint8_t* sp, const uint8_t* operand,
                         VMContext* ctx);                                                   // mul div rem mod add sub
uint8_t* VM_OpBitwise(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx);  // and or xor shl shr
uint8_t* VM_OpCompare(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx);  // slt .. sgt
uint8_t* VM_OpConv(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx);
uint8_t* VM_OpNeg(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx);
uint8_t* VM_OpNot(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx);

// Variable access and stack shuffles (VM_Variable.cpp).
uint8_t* VM_OpPush(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx);
uint8_t* VM_OpPop(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx);
uint8_t* VM_OpDup(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx);
uint8_t* VM_OpPopz(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx);

// Branches, calls, returns and with blocks (VM_Call.cpp).
uint8_t* VM_OpBranch(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx);
uint8_t* VM_OpBranchTrue(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx);
uint8_t* VM_OpBranchFalse(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx);
uint8_t* VM_OpCall(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx);
uint8_t* VM_OpRet(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx);
uint8_t* VM_OpExit(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx);
uint8_t* VM_OpPushEnv(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx);
uint8_t* VM_OpPopEnv(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx);

// Break words, every word from 0xFF000000 up (VM_Break.cpp).
uint8_t* VM_OpBreak(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx);
