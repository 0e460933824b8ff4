/*
 * Keeps a stack block for each nesting level and moves the stack to a larger one when room runs
 * out. Items grow down from the block's end, so a move keeps each item's distance from that end,
 * and sp, the frame and the base have to change together.
 */
#include "VM/VM_Stack.h"

#include "VM/VM_Error.h"
#include "Platform/MemoryManager.h"

VMStackBlock g_VMStackBlocks[VM_MAX_RUN_NESTING];

namespace {

uint32_t RoundUp(uint64_t bytes, uint32_t step)
{
    // For example, 10 bytes in steps of 8 give 17 / 8 * 8 = 16.
    return static_cast<uint32_t>((bytes + step - 1) / step * step);
}

}  // namespace

uint8_t* VM_StackBlockMake(int32_t level, uint32_t* size)
{
    if (level < 0 || level >= VM_MAX_RUN_NESTING)
        return nullptr;
    VMStackBlock& block = g_VMStackBlocks[level];
    if (block.data == nullptr) {
        block.data = static_cast<uint8_t*>(MEM_ALLOC(VM_STACK_INITIAL_SIZE));
        block.size = VM_STACK_INITIAL_SIZE;
    }
    *size = block.size;
    return block.data;
}

void VM_StackFreeAll()
{
    for (VMStackBlock& block : g_VMStackBlocks) {
        MEM_FREE(block.data);
        block = VMStackBlock{};
    }
}

uint8_t* VM_StackGrow(VMContext* ctx, uint8_t* sp, uint32_t bytes)
{
    const uint64_t used = static_cast<uint64_t>(ctx->stackBase + ctx->stackSize - sp);
    // Double the block (at least one more initial step beyond what is needed), within the limit.
    uint64_t wanted = static_cast<uint64_t>(ctx->stackSize) * 2;
    const uint64_t needed = used + bytes + 16;
    if (wanted < needed + VM_STACK_INITIAL_SIZE)
        wanted = RoundUp(needed + VM_STACK_INITIAL_SIZE, VM_STACK_INITIAL_SIZE);
    // Near the limit the block may grow by less than double; the run fails when even the limit
    // cannot hold what is needed.
    if (wanted > VM_STACK_MAX_SIZE)
        wanted = VM_STACK_MAX_SIZE;
    if (needed > wanted) {
        VM_RuntimeError(ctx, "Stack overflow... %s: the value stack would pass %u bytes", ctx->unit->name,
                        VM_STACK_MAX_SIZE);
        return nullptr;
    }
    const uint32_t newSize = static_cast<uint32_t>(wanted);
    auto* data = static_cast<uint8_t*>(MEM_ALLOC(newSize));
    // The old contents keep their distance from the block's end.
    const uint32_t shift = newSize - ctx->stackSize;
    // Growing from 100 to 200 bytes shifts by 100: an sp at offset 40 lands at 140, still 60 from
    // the end.
    memcpy(data + shift, ctx->stackBase, ctx->stackSize);
    const ptrdiff_t move = (data + shift) - ctx->stackBase;
    MEM_FREE(ctx->stackBase);
    // Without this the pool would hand the freed block to the level's next run.
    if (ctx->stackLevel >= 0 && ctx->stackLevel < VM_MAX_RUN_NESTING)
        g_VMStackBlocks[ctx->stackLevel] = VMStackBlock{data, newSize};
    ctx->stackBase = data;
    ctx->stackSize = newSize;
    ctx->frame += move;
    return sp + move;
}

uint8_t* VM_StackUnderflow(VMContext* ctx, uint8_t* sp)
{
    // Steps back over the operand and the instruction word: a pc of 20 after an 8-byte operand
    // reports 8.
    VM_RuntimeError(ctx, "Stack underflow... %s: an instruction at %u takes more than the stack holds", ctx->unit->name,
                    ctx->pc - 4 - ctx->operandSize);
    return sp;
}

void VM_FreeItem(uint8_t type, uint8_t* p)
{
    switch (type) {
    case VM_TYPE_STRING:
    case VM_TYPE_WATCH:
        MEM_FREE(VM_LoadText(p));
        VM_StoreText(p, nullptr);
        break;
    case VM_TYPE_VAR:
        // An item that owns nothing, a lent text included, is just overwritten with real 0, so its
        // holder's data stays.
        if (VM_ItemOwns(VM_Var(p)))
            ScriptValue::Free(VM_Var(p));
        else
            *VM_Var(p) = ScriptValue::Real(0.0);
        break;
    default:
        break;
    }
}
