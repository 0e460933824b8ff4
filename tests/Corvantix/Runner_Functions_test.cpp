// The families of builtins: the multiplayer family sits between the sound and the physics
// families and belongs to the natively built game alone.
#include "Corvantix/Runner_Functions.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Code/Code_Compiled.h"
#include "Code/Code_Function.h"

namespace {

// Compares the whole label, dots included, and gives -1 when no family matches.
int32_t FamilyNamed(const char* label)
{
    for (int32_t family = 0; family < Runner_FunctionFamilyCount(); ++family)
        if (std::strcmp(Runner_FunctionFamilyLabel(family), label) == 0)
            return family;
    return -1;
}

TEST(RunnerFunctionsTest, TheMultiplayerFamilyRegistersOnlyWithACompiledProgram)
{
    const int32_t dplay = FamilyNamed("DPlay..");
    ASSERT_GE(dplay, 0);
    EXPECT_EQ(FamilyNamed("Sound.."), dplay - 1);
    EXPECT_EQ(FamilyNamed("Physics.."), dplay + 1);

    // Without a compiled program, registering the family must add no rows.
    const int32_t rows = Code_Function_Count();
    EXPECT_FALSE(Runner_FunctionFamilyPresent(dplay));
    Runner_RegisterFunctionFamily(dplay);
    EXPECT_EQ(Code_Function_Count(), rows);

    // An empty program is enough: presence follows from one being set, not from its contents.
    static const CompiledProgram kProgram = {};
    Code_SetCompiledProgram(&kProgram);
    EXPECT_TRUE(Runner_FunctionFamilyPresent(dplay));
    Runner_RegisterFunctionFamily(dplay);
    EXPECT_EQ(Code_Function_Count(), rows + 29);
    int32_t id = -1;
    EXPECT_TRUE(Code_Function_Find("mplay_init_ipx", &id));
    // An id at or past the old count shows the name came from the rows just added.
    EXPECT_GE(id, rows);
    // Both the table and the program are global, so they are put back for later tests.
    Code_Function_Truncate(rows);
    Code_SetCompiledProgram(nullptr);
}

}  // namespace
