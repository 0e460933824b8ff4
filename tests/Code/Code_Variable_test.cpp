/*
 * Checks the table that gives script variable names their ids, where an id is
 * USER_VARIABLE_FIRST_ID plus the entry's position in the list. The tests add names, look them up
 * in both directions and cut the list back with Code_Variable_Truncate. The table outlives a
 * single test, so each test takes fresh names and measures from the count it finds at its start
 * rather than from zero. The last test drives a table of steps and, after each one, compares the
 * name lookup with the list itself.
 */
#include "Code/Code_Variable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A name no earlier test (or repetition) has used.
std::string FreshVariableName(const char* name)
{
    // Shared by all calls in the process, so the same word gives a different name each time, such
    // as __cv_0_first and then __cv_1_first.
    static int serial = 0;
    return std::string("__cv_") + std::to_string(serial++) + "_" + name;
}

TEST(CodeVariable, NewNamesTakeTheNextIdsAndKeepThem)
{
    const std::string first = FreshVariableName("first");
    const std::string second = FreshVariableName("second");
    // Taken before the lookups, so the check after Find shows that a failed search leaves the
    // count alone.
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
    // The name ends in "Score", so five from the end is its capital S; the two names differ in
    // that letter alone.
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
    // Nameless entries are not merged as equal names are: a second null takes an id of its own.
    EXPECT_EQ(Code_Variable_FindOrAdd(nullptr), past + 1);
    EXPECT_EQ(Code_Variable_Find(nullptr), -1);
    EXPECT_STREQ(Code_Variable_GetName(past), "");
}

TEST(CodeVariable, ManyNamesKeepTheirIds)
{
    const std::string prefix = FreshVariableName("many_");
    const int32_t first = Code_Variable_FindOrAdd((prefix + "0").c_str());
    // Stops at the first wrong id, since one slip would make the ids after it fail too.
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
    // The list holds count + 2 entries here, so these are a negative count, the exact size and one
    // beyond the end; none may remove anything.
    for (const int32_t outside : {-1, count + 2, count + 50})
        Code_Variable_Truncate(outside);
    EXPECT_EQ(Code_Variable_Count(), count + 2);

    Code_Variable_Truncate(count);
    EXPECT_EQ(Code_Variable_Count(), count);
    EXPECT_EQ(Code_Variable_Find(name.c_str()), -1);
    EXPECT_STREQ(Code_Variable_GetUserName(id), "<unknown variable>");
    // A name added again takes the freed id.
    EXPECT_EQ(Code_Variable_FindOrAdd(FreshVariableName("again").c_str()), id);
    // The name does not get its old id back: "again" holds that one now, so it takes the next.
    EXPECT_EQ(Code_Variable_FindOrAdd(name.c_str()), id + 1);
    Code_Variable_Truncate(count);
}

// Every named entry is what a lookup of its name finds, and a name past the entries is found by
// none: the lookup and the list agree.
void ExpectLookupsMatchTheList(int32_t base, const std::vector<std::string>& names, const std::string& step)
{
    // From list to lookup, starting at base to pass over entries left by earlier tests. Nameless
    // entries read back as "" and are skipped, as no lookup finds them.
    for (int32_t id = USER_VARIABLE_FIRST_ID + base; id < USER_VARIABLE_FIRST_ID + Code_Variable_Count(); ++id) {
        const std::string name = Code_Variable_GetUserName(id);
        if (!name.empty())
            EXPECT_EQ(Code_Variable_Find(name.c_str()), id) << step << ": " << name;
    }
    // From lookup to list: an id still found for a name cut off by a truncation would read back as
    // another name or as unknown.
    for (const std::string& name : names) {
        const int32_t id = Code_Variable_Find(name.c_str());
        if (id >= 0)
            EXPECT_EQ(Code_Variable_GetUserName(id), name) << step;
    }
}

TEST(CodeVariable, LookupsFollowTheListThroughAddsDuplicatesAndTruncation)
{
    const int32_t base = Code_Variable_Count();
    const std::string prefix = FreshVariableName("life_");
    const std::vector<std::string> names = {prefix + "a", prefix + "b", prefix + "c", prefix + "d"};
    // Each step adds a name (an index into `names`, -1 for none), or truncates to `count` entries
    // past the start; `want` is the entry the step's name then has (-1: absent), past the start.
    struct Step {
        const char* what;
        bool truncate;
        int name;
        // Read only by truncating steps. A count equal to the current size removes nothing, so "b
        // stays" and "a stays" just look the name up again.
        int count;
        int want;
    };
    const Step steps[] = {
        {"add a", false, 0, 0, 0},
        {"add b", false, 1, 0, 1},
        {"add a again", false, 0, 0, 0},
        {"add a nameless entry", false, -1, 0, 2},
        {"add c", false, 2, 0, 3},
        {"add b again", false, 1, 0, 1},
        {"truncate past b", true, 2, 2, -1},
        {"b stays", true, 1, 2, 1},
        {"add c anew", false, 2, 0, 2},
        {"add d", false, 3, 0, 3},
        {"truncate to a", true, 1, 1, -1},
        {"a stays", true, 0, 1, 0},
        {"c is gone", true, 2, 1, -1},
        {"add d anew", false, 3, 0, 1},
        {"add b anew", false, 1, 0, 2},
        {"d keeps its entry", false, 3, 0, 1},
        {"truncate to the start", true, 0, 0, -1},
    };
    for (const Step& step : steps) {
        const char* name = step.name >= 0 ? names[static_cast<size_t>(step.name)].c_str() : nullptr;
        int32_t id = -1;
        if (step.truncate) {
            // The cut comes before the lookup, so `want` tells what is left: after "truncate past
            // b" two entries remain and c, which was entry 3, is absent.
            Code_Variable_Truncate(base + step.count);
            id = Code_Variable_Find(name);
        } else {
            id = Code_Variable_FindOrAdd(name);
            // A nameless add returns a new id, yet looking up null must still give -1.
            EXPECT_EQ(Code_Variable_Find(name), name != nullptr ? id : -1) << step.what;
        }
        EXPECT_EQ(id, step.want < 0 ? -1 : USER_VARIABLE_FIRST_ID + base + step.want) << step.what;
        ExpectLookupsMatchTheList(base, names, step.what);
    }
    // The last step truncates to base + 0, so the table ends at the size it started with.
    EXPECT_EQ(Code_Variable_Count(), base);
}

}  // namespace
