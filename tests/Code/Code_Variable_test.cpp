#include "Code/Code_Variable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A name no earlier test (or repetition) has used.
std::string FreshVariableName(const char* name)
{
    static int serial = 0;
    return std::string("__cv_") + std::to_string(serial++) + "_" + name;
}

TEST(CodeVariable, NewNamesTakeTheNextIdsAndKeepThem)
{
    const std::string first = FreshVariableName("first");
    const std::string second = FreshVariableName("second");
    const int32_t next = USER_VARIABLE_FIRST_ID + Code_Variable_Count();
    EXPECT_EQ(Code_Variable_Find(first.c_str()), -1);
    EXPECT_EQ(Code_Variable_Count() + USER_VARIABLE_FIRST_ID, next);  // Find never adds
    EXPECT_EQ(Code_Variable_FindOrAdd(first.c_str()), next);
    EXPECT_EQ(Code_Variable_FindOrAdd(second.c_str()), next + 1);
    EXPECT_EQ(Code_Variable_FindOrAdd(first.c_str()), next);
    EXPECT_EQ(Code_Variable_GetId(first.c_str()), next);
    EXPECT_EQ(Code_Variable_Find(second.c_str()), next + 1);
    EXPECT_EQ(Code_Variable_GetName(next), first);
    EXPECT_EQ(Code_Variable_GetUserName(next + 1), second);
}

TEST(CodeVariable, NamesAreCaseSensitive)
{
    const std::string name = FreshVariableName("Score");
    std::string lowerName = name;
    lowerName[lowerName.size() - 5] = 's';
    const int32_t upper = Code_Variable_FindOrAdd(name.c_str());
    const int32_t lower = Code_Variable_FindOrAdd(lowerName.c_str());
    EXPECT_NE(upper, lower);
    EXPECT_EQ(Code_Variable_GetName(upper), name);
}

TEST(CodeVariable, UnknownIdsAndNamelessEntries)
{
    EXPECT_STREQ(Code_Variable_GetName(99999), "<unknown built-in variable>");
    EXPECT_STREQ(Code_Variable_GetName(-1), "<unknown built-in variable>");
    const int32_t past = USER_VARIABLE_FIRST_ID + Code_Variable_Count();
    EXPECT_STREQ(Code_Variable_GetName(past), "<unknown variable>");
    EXPECT_STREQ(Code_Variable_GetUserName(past), "<unknown variable>");
    EXPECT_STREQ(Code_Variable_GetUserName(5), "<unknown variable>");

    // A null name always appends an entry without a name, which no lookup finds.
    EXPECT_EQ(Code_Variable_FindOrAdd(nullptr), past);
    EXPECT_EQ(Code_Variable_FindOrAdd(nullptr), past + 1);
    EXPECT_EQ(Code_Variable_Find(nullptr), -1);
    EXPECT_STREQ(Code_Variable_GetName(past), "");
}

TEST(CodeVariable, ManyNamesKeepTheirIds)
{
    const std::string prefix = FreshVariableName("many_");
    const int32_t first = Code_Variable_FindOrAdd((prefix + "0").c_str());
    for (int i = 1; i < 300; ++i)
        ASSERT_EQ(Code_Variable_FindOrAdd((prefix + std::to_string(i)).c_str()), first + i);
    EXPECT_EQ(Code_Variable_Find((prefix + "0").c_str()), first);
    EXPECT_EQ(Code_Variable_GetName(first + 299), prefix + "299");
}

TEST(CodeVariable, TruncatingUndoesTheNamesAddedSinceACount)
{
    const int32_t count = Code_Variable_Count();
    const std::string name = FreshVariableName("undone");
    const int32_t id = Code_Variable_FindOrAdd(name.c_str());
    Code_Variable_FindOrAdd(nullptr);
    for (const int32_t outside : {-1, count + 2, count + 50})
        Code_Variable_Truncate(outside);
    EXPECT_EQ(Code_Variable_Count(), count + 2);

    Code_Variable_Truncate(count);
    EXPECT_EQ(Code_Variable_Count(), count);
    EXPECT_EQ(Code_Variable_Find(name.c_str()), -1);
    EXPECT_STREQ(Code_Variable_GetUserName(id), "<unknown variable>");
    // A name added again takes the freed id.
    EXPECT_EQ(Code_Variable_FindOrAdd(FreshVariableName("again").c_str()), id);
    EXPECT_EQ(Code_Variable_FindOrAdd(name.c_str()), id + 1);
    Code_Variable_Truncate(count);
}

}  // namespace
