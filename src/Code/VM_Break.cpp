// Break words: the array index check that data-file bytecode carries before an indexed access,
// and the debugger's breakpoint word.
#include "Code/Code_Value.h"
#include "Code/VM_Debug.h"
#include "Code/VM_Error.h"
#include "Code/VM_Handlers.h"
#include "Code/VM_Stack.h"

uint8_t* VM_OpBreak(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* ctx)
{
    const int32_t code = VM_WordImmediate(word);
    if (code == VM_BREAK_ARRAY_CHECK) {
        // The index on top is tested and left there.
        if (!VM_StackHolds(ctx, sp, VM_SLOT_SIZE))
            return VM_StackUnderflow(ctx, sp);
        const int32_t index = VM_LoadInt(sp);
        if (index < 0)
            VM_RuntimeError(ctx, "Array index must be +'ve");
        else if (index >= ARRAY_ROW_STRIDE)
            VM_RuntimeError(ctx, "Array index must be < %d", ARRAY_ROW_STRIDE);
        return sp;
    }
    if (code == 0) {
        // A breakpoint: stop here. The breakpoint table that would give back the covered
        // instruction belongs to the debugger support; without it the word only stops.
        VM_RequestBreak();
        VM_DebugCheck(ctx);
    }
    return sp;
}
