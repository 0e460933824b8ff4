/*
 * Decodes and runs one instruction: VM_DispatchLegacy gets the length of the word at ctx->pc from
 * VM_LegacyInstructionSize, checks it against codeLength, then sets pc and operandSize before
 * VM_Dispatch executes the word.
 */
#include "VM/VM_Legacy.h"

#include <cstring>

#include "VM/VM_Error.h"
#include "VM/VM_Exec.h"
#include "VM/VM_Format.h"

namespace {

constexpr uint32_t kFirstInstructionWord = 0x03000000u;
constexpr uint8_t kLastDataType = VM_TYPE_STRING;

}  // namespace

uint32_t VM_LegacyInstructionSize(uint32_t word)
{
    const uint8_t opcode = VM_WordOpcode(word);
    // Only a word that passes all three tests can have an operand; a first type above
    // kLastDataType still adds no bytes.
    if (word < kFirstInstructionWord || opcode == VM_OP_BREAK || (opcode & VM_OPCODE_HAS_OPERAND) == 0)
        return 4;
    const uint8_t type = VM_WordFirstType(word);
    return 4 + (type <= kLastDataType ? static_cast<uint32_t>(VM_OperandSize(type)) : 0);
}

uint8_t* VM_DispatchLegacy(VMContext* ctx, uint8_t* sp)
{
    const uint32_t pc = ctx->pc;
    // Testing pc first keeps the unsigned subtraction from wrapping.
    if (pc > ctx->codeLength || ctx->codeLength - pc < 4) {
        VM_RuntimeError(ctx, "Malformed code... %s: no instruction at %u", ctx->name, pc);
        return sp;
    }
    const uint8_t* at = ctx->code + pc;
    uint32_t word;
    memcpy(&word, at, 4);
    const uint32_t size = VM_LegacyInstructionSize(word);
    if (size > ctx->codeLength - pc) {
        ctx->pc = pc + 4;
        VM_RuntimeError(ctx, "Malformed code... %s: the operand at %u lies past the end of the code", ctx->name, pc);
        return sp;
    }
    ctx->pc = pc + size;
    ctx->operandSize = size - 4;
    if (word < kFirstInstructionWord)
        return sp;
    return VM_Dispatch(word, sp, at + 4, ctx);
}
