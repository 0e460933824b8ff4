// The older instruction decode: the size of hand-made words (operands by type, words stepped
// over, break words).
#include <gtest/gtest.h>

#include "Code/VM_Legacy.h"
#include "VM/VM_Format.h"

namespace {

// Sizes are in bytes: 4 for the word itself, plus 8 when a double or long operand follows and 4
// for the other operands. Operation and type decide together: push.d takes 12, while add.d.d has
// the same type and takes 4. push.e also takes 4, since its value, 3 here, is packed into the
// word.
TEST(VMLegacy, InstructionSizesByTopByteAndType)
{
    const struct {
        const char* name;
        uint32_t word;
        uint32_t size;
    } cases[] = {
        {"push.d", VM_MakeWord(VM_OP_PUSH, VM_TYPE_DOUBLE), 12},
        {"push.l", VM_MakeWord(VM_OP_PUSH, VM_TYPE_LONG), 12},
        {"push.f", VM_MakeWord(VM_OP_PUSH, VM_TYPE_FLOAT), 8},
        {"push.i", VM_MakeWord(VM_OP_PUSH, VM_TYPE_INT), 8},
        {"push.b", VM_MakeWord(VM_OP_PUSH, VM_TYPE_BOOL), 8},
        {"push.v", VM_MakeWord(VM_OP_PUSH, VM_TYPE_VAR), 8},
        {"push.s", VM_MakeWord(VM_OP_PUSH, VM_TYPE_STRING), 8},
        {"push of the watch type: no operand here", VM_MakeWord(VM_OP_PUSH, VM_TYPE_WATCH), 4},
        {"push.e", VM_MakeWord(VM_OP_PUSH, VM_TYPE_E, 0, 3), 4},
        {"pop.v.v", VM_MakeWord(VM_OP_POP, VM_TYPE_VAR, VM_TYPE_VAR), 8},
        {"call.i", VM_MakeWord(VM_OP_CALL, VM_TYPE_INT, 0, 2), 8},
        {"add.d.d: no operand bit", VM_MakeWord(VM_OP_ADD, VM_TYPE_DOUBLE, VM_TYPE_DOUBLE), 4},
        {"popz.v", VM_MakeWord(VM_OP_POPZ, VM_TYPE_VAR), 4},
        {"b", VM_MakeBranch(VM_OP_B, -3), 4},
        {"breakpoint", VM_BREAKPOINT_WORD, 4},
        {"break with type bits", 0xFF000000u | (VM_TYPE_DOUBLE << 16), 4},
        {"data word below the instructions", 0x02FFFFFFu, 4},
        {"data word with the operand bit's pattern", 0x00400000u, 4},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the row's name
    // says which one it was.
    for (const auto& c : cases)
        EXPECT_EQ(VM_LegacyInstructionSize(c.word), c.size) << c.name;
}

}  // namespace
