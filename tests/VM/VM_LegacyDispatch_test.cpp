// One instruction executed from code with the older decode.
#include <gtest/gtest.h>

#include "VM/VMTestSupport.h"
#include "VM/VM_Format.h"
#include "VM/VM_LegacyDispatch.h"

namespace {

using VMLegacyTest = VMTest;

TEST_F(VMLegacyTest, DispatchSkipsDataWordsAndStepsOverOperands)
{
    CVMHarness h;
    VMContext* ctx = h.Context();
    uint32_t code[] = {0x01020304u, VM_MakeWord(VM_OP_PUSH, VM_TYPE_INT), 42, VM_MakeWord(VM_OP_PUSH, VM_TYPE_DOUBLE)};
    ctx->code = reinterpret_cast<uint8_t*>(code);
    ctx->codeLength = sizeof(code);
    ctx->pc = 0;
    uint8_t* sp = VM_DispatchLegacy(ctx, h.Sp());
    EXPECT_EQ(ctx->pc, 4u);
    EXPECT_EQ(sp, h.Sp());
    sp = VM_DispatchLegacy(ctx, sp);
    EXPECT_EQ(ctx->pc, 12u);
    ASSERT_EQ(sp, h.Sp() - VM_SLOT_SIZE);
    EXPECT_EQ(VM_LoadInt(sp), 42);
    EXPECT_EQ(ErrorText(), "");
    // push.d needs 8 operand bytes; the code ends after its word.
    sp = VM_DispatchLegacy(ctx, sp);
    EXPECT_EQ(ctx->pc, 16u);
    EXPECT_NE(ErrorText().find("lies past the end of the code"), std::string::npos);
    EXPECT_EQ(sp, h.Sp() - VM_SLOT_SIZE);
}

}  // namespace
