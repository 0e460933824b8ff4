/*
 * Steps the machine by one instruction, checking its whole length and setting pc and operandSize
 * before VM_Dispatch sees the word.
 */
#include "VM/VM_LegacyDispatch.h"

#include <cstring>

#include "Code/VM_Legacy.h"
#include "VM/VM_Error.h"
#include "VM/VM_Exec.h"

uint8_t* VM_DispatchLegacy(VMContext* ctx, uint8_t* sp)
{
    const uint32_t pc = ctx->pc;
    if (pc > ctx->codeLength || ctx->codeLength - pc < 4) {
        VM_RuntimeError(ctx, "Malformed code... %s: no instruction at %u", ctx->unit->name, pc);
        return sp;
    }
    const uint8_t* at = ctx->code + pc;
    uint32_t word;
    memcpy(&word, at, 4);
    const uint32_t size = VM_LegacyInstructionSize(word);
    if (size > ctx->codeLength - pc) {
        // The error is raised with pc already past the word, while the message keeps the old
        // position.
        ctx->pc = pc + 4;
        VM_RuntimeError(ctx, "Malformed code... %s: the operand at %u lies past the end of the code", ctx->unit->name,
                        pc);
        return sp;
    }
    ctx->pc = pc + size;
    ctx->operandSize = size - 4;
    // Such a word is done once pc has moved: no handler runs.
    if (word < VM_LEGACY_FIRST_INSTRUCTION_WORD)
        return sp;
    return VM_Dispatch(word, sp, at + 4, ctx);
}
