// The register machine on whole games and on its cache: a packed game runs its frames the same
// on the register machine as on the stack machine, and a unit's register form is made once and
// made again after a code word changed.
#include <gtest/gtest.h>

#include <string>

#include "Code/CodePathSupport.h"
#include "Run/RunTestSupport.h"
#include "VM/VM_CodeKinds.h"
#include "VM/VM_RegForm.h"
#include "VM/VM_RegRun.h"

namespace {

class RegRunGames : public PackedGameTest {
protected:
    // The log of the game's first frames, on the machine chosen.
    std::string FramesOn(bool registerMachine, const char* game)
    {
        const bool saved = g_VMRegisterMachine;
        g_VMRegisterMachine = registerMachine;
        StartGame(false, game);
        for (int i = 0; i < 30; ++i)
            Frame();
        g_VMRegisterMachine = saved;
        const std::string log = RunLog();
        TearDown();
        return log;
    }
};

TEST_F(RegRunGames, FramesRunAsOnTheStackMachine)
{
    const std::string stack = FramesOn(false, "rooms");
    EXPECT_FALSE(stack.empty());
    EXPECT_EQ(FramesOn(true, "rooms"), stack);
}

TEST(RegRunCache, TheFormIsMadeOnceAndAgainAfterACodeChange)
{
    CodePathRunner runner(CodePath::Register);
    CCode unit("var i, n; n = 0; for (i = 0; i < 4; i += 1) n += i;", false);
    ASSERT_TRUE(unit.Compile("case"));
    ASSERT_NE(unit.bytecode, nullptr);
    const VMRegCode* form = VM_RegCodeOf(unit.bytecode);
    ASSERT_NE(form, nullptr);
    EXPECT_GT(form->translated, 0);
    EXPECT_EQ(VM_RegCodeOf(unit.bytecode), form);
    const uint32_t generation = form->generation;
    VM_CodeChanged();
    EXPECT_EQ(VM_RegCodeOf(unit.bytecode), form);  // the same record, made again
    EXPECT_NE(form->generation, generation);
    EXPECT_EQ(VM_RegCodeOf(nullptr), nullptr);
}

}  // namespace
