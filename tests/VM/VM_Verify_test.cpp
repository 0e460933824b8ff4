/*
 * Feeds small programs to VM_VerifyCode and compares its verdict, message included, without
 * running any of them. Source text goes through the assembler, and the resulting words are handed
 * over as raw bytes together with the table sizes that bound their ids. An empty message stands
 * for acceptance, so accepted and refused programs share one helper. The length test bypasses the
 * assembler and passes bytes directly.
 */
#include "VM/VM_Verify.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VM/VMAssembler.h"
#include "VM/VM_Format.h"

namespace {

// Small counts that put each table's edge within easy reach: strings 0 to 2, builtin variables 0
// to 19, user variables 100000 to 100004, builtin functions 0 to 9, scripts 100000 and 100001, and
// the single extension function 500000. Changing a count moves the edges that the programs and
// messages below rely on.
VMVerifyLimits Limits()
{
    VMVerifyLimits limits;
    limits.stringCount = 3;
    // Zero means an empty table, not an unchecked one: even push.7 0 is refused.
    limits.watchStringCount = 0;
    limits.builtinVariableCount = 20;
    limits.userVariableCount = 5;
    limits.builtinCount = 10;
    limits.scriptCount = 2;
    limits.extensionCount = 1;
    return limits;
}

// The verdict on assembled code: "" when it passes, else the error text.
std::string Verdict(const char* source, const VMVerifyLimits& limits = Limits())
{
    CVMAssembler code;
    code.Add("%s", source);
    const std::vector<uint32_t> words = code.Words();
    // A program that fails to assemble would otherwise yield a verdict on different code than the
    // case shows.
    EXPECT_TRUE(code.Ok()) << code.Error();
    char error[256];
    const bool ok = VM_VerifyCode(reinterpret_cast<const uint8_t*>(words.data()),
                                  static_cast<int32_t>(words.size() * 4), limits, error, sizeof(error));
    // The buffer starts uninitialized, so this also requires the verifier to write an empty
    // message on success.
    EXPECT_EQ(ok, error[0] == '\0') << source;
    return error;
}

TEST(VMVerify, AcceptsWellFormedCode)
{
    // Several entries sit exactly on a limit: 255 arguments for a builtin, 16 for a script, and
    // dup.i 255, which copies 256 items. That dup also passes with nothing pushed before it, since
    // stack depth is not judged here.
    const char* programs[] = {
        "",
        "push.e 1\nconv.i.v\nret.v",
        "push.d 1.5\npush.l 5\nadd.l.d\npopz.d",
        "push.s 2\npop.v.s global 100004",
        "push.v self 19\npush.v local 100000\nadd.v.v\npopz.v",
        "push.e 0\npush.e 1\npush.v stack 100001 indexed\npopz.v",
        "top:\npush.b 1\nbt top\nb end\nend:",  // a branch to the end of the code
        "call.i 9 255\ncall.i 100001 16\ncall.i 500000 0\npopz.v",
        "dup.i 255\npop.e.v 2 0",
        "word 0xFF0FFFFF\nbreak 0",  // break words: the array index check and a breakpoint
        "pushenv end\nstart:\npopenv start\npopenv.break\nend:",
    };
    for (const char* program : programs)
        EXPECT_EQ(Verdict(program), "") << program;
}

TEST(VMVerify, RefusesWhatCouldLeaveTheCodeOrItsTables)
{
    // Positions in the messages are byte offsets, while branch distances count words. In "push.d
    // 1\nbt -2" the push takes 12 bytes, so the branch at 12 goes to 12 - 8 = 4, inside the real's
    // operand.
    const struct {
        const char* program;
        const char* error;
    } cases[] = {
        {"word 0x01000000", "unknown opcode 0x01 at 0"},
        {"push.e 1\nword 0x17000000", "unknown opcode 0x17 at 4"},
        {"word 0xC0000000", "the operand of the instruction at 0 lies past the end of the code"},
        {"push.i 1\nword 0xC0030000\nword 0", "the operand of the instruction at 8 lies past the end of the code"},
        {"push.s 3", "push.s at 0 names no string (3)"},
        {"push.s -1", "push.s at 0 names no string (-1)"},
        {"push.7 0", "push at 0 names no watch string (0)"},
        {"push.v self 20", "variable id 20 at 0 names no variable"},
        {"push.v self 10000", "variable id 10000 at 0 names no variable"},
        {"pop.v.i self 100005", "variable id 100005 at 0 names no variable"},
        {"word 0x41200000\nword 0\nword 0", "pop at 0 has no known form"},
        {"pop.e.v -1 0", "stack shuffle at 0 moves outside the stack"},
        {"pop.e.v 0 -2", "stack shuffle at 0 moves outside the stack"},
        {"dup.i -2", "dup at 0 copies -1 items"},
        {"dup.v 256", "dup at 0 copies 257 items"},
        {"call.i 10 0", "call at 0 names no function (10)"},
        {"call.i 100002 0", "call at 0 names no function (100002)"},
        {"call.i 500001 0", "call at 0 names no function (500001)"},
        {"call.i -1 0", "call at 0 names no function (-1)"},
        {"call.i 100000 17", "call at 0 passes 17 arguments (at most 16)"},
        {"call.i 0 256", "call at 0 passes 256 arguments (at most 255)"},
        {"call.i 0 -1", "call at 0 passes -1 arguments (at most 255)"},
        {"call.d 0 0\nword 0", "call at 0 is not of type i"},
        {"b -1", "branch at 0 goes to -4, which is no instruction of the code"},
        {"b 2", "branch at 0 goes to 8, which is no instruction of the code"},
        {"push.d 1\nbt -2", "branch at 12 goes to 4, which is no instruction of the code"},
        {"pushenv 100", "branch at 0 goes to 400, which is no instruction of the code"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Verdict(c.program), c.error) << c.program;
}

TEST(VMVerify, NegativeCountsLeaveAKindUnchecked)
{
    VMVerifyLimits open;  // every count unchecked except the watch strings
    EXPECT_EQ(Verdict("push.s 99999\npush.v self 9999\ncall.i 99999 3\ncall.i 499999 2", open), "");
    // Ids between the builtin variables and the user variables, which start at 100000, belong to
    // neither table, so open counts do not admit them.
    EXPECT_EQ(Verdict("push.v self 50000", open), "variable id 50000 at 0 names no variable");
}

TEST(VMVerify, RefusesALengthThatIsNoWholeNumberOfWords)
{
    const uint8_t bytes[6] = {0, 0, 0x0F, 0xC0, 0, 0};
    char error[128];
    EXPECT_FALSE(VM_VerifyCode(bytes, 6, VMVerifyLimits{}, error, sizeof(error)));
    EXPECT_STREQ(error, "the code's length 6 is not a whole number of words");
    // Null code is refused once it claims a length, but with length 0 it is an empty program and
    // passes. Both calls also show that the message buffer may be omitted.
    EXPECT_FALSE(VM_VerifyCode(nullptr, 4, VMVerifyLimits{}, nullptr, 0));
    EXPECT_TRUE(VM_VerifyCode(nullptr, 0, VMVerifyLimits{}, nullptr, 0));
}

}  // namespace
