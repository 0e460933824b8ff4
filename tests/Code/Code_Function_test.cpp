/*
 * Checks the table of builtin functions and the getters through which builtins read their
 * arguments. Rows are added under a name and then addressed by index or looked up by name; the
 * table is shared by the whole process and keeps its rows between tests, so the tests use fresh
 * names and compare against the current count. The getters convert the kinds they accept and
 * answer a fallback for others, after raising a run-time error that names g_CurrentBuiltin. During
 * a watch evaluation that error only sets g_WatchError; otherwise it ends the game.
 */
#include "Code/Code_Function.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "Code/Code_Error.h"
#include "Code/GameEndSupport.h"
#include "Value/ValueTestSupport.h"

namespace {

// The two handlers are not called in these tests. Their addresses serve as marks that show which
// registration a row holds.
void HandlerA(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    *result = ScriptValue::Real(1);
}
void HandlerB(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    *result = ScriptValue::Real(2);
}

// A builtin name no other test registers.
std::string FreshBuiltinName(const char* name)
{
    // Counts over the whole process, so the same label gives a new name on each call, such as
    // __cf0_twice and then __cf1_twice. A repeated name would be looked up as its older row.
    static int serial = 0;
    return std::string("__cf") + std::to_string(serial++) + "_" + name;
}

TEST(BuiltinTable, RowsAreAddressedByIndexAndFoundByExactName)
{
    const std::string name = FreshBuiltinName("point_distance");
    // Add returns the number of rows after adding, not an index; the new row is at that number
    // minus one.
    const int32_t rows = Code_Function_Add(name.c_str(), HandlerA, 4);
    EXPECT_EQ(rows, Code_Function_Count());
    int32_t id = 0;
    ASSERT_TRUE(Code_Function_Find(name.c_str(), &id));
    EXPECT_EQ(id, rows - 1);
    const BuiltinEntry* row = Code_Function_Get(id);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->name, name);
    EXPECT_EQ(row->handler, &HandlerA);
    EXPECT_EQ(row->argCount, 4);
    EXPECT_EQ(row->callCount, -1);
    EXPECT_EQ(Code_Function_ArgCount(id), 4);

    std::string upper = name;
    // The label ends in "e", so only the case of the last letter changes and the lookup must fail.
    upper.back() = 'E';
    EXPECT_FALSE(Code_Function_Find(upper.c_str(), &id));
    EXPECT_EQ(id, -1);
    EXPECT_FALSE(Code_Function_Find("", &id));
    EXPECT_EQ(id, -1);
    // Set to something other than -1 first, to prove that a failed lookup writes the id even when
    // the name is null.
    id = 7;
    EXPECT_FALSE(Code_Function_Find(nullptr, &id));
    EXPECT_EQ(id, -1);
}

TEST(BuiltinTable, ATwiceRegisteredNameActsOnItsFirstRow)
{
    const std::string name = FreshBuiltinName("twice");
    const int32_t first = Code_Function_Add(name.c_str(), HandlerA, 1) - 1;
    // The second registration does get a row of its own, reachable by index only, since lookup by
    // name stops at the first.
    const int32_t second = Code_Function_Add(name.c_str(), HandlerA, 2) - 1;
    int32_t id = -1;
    ASSERT_TRUE(Code_Function_Find(name.c_str(), &id));
    EXPECT_EQ(id, first);
    EXPECT_EQ(Code_Function_ArgCount(id), 1);

    // Only the handler of the first row is exchanged; its argument count stays 1 and the later row
    // of the same name is untouched.
    EXPECT_TRUE(Code_Function_Replace(name.c_str(), HandlerB));
    EXPECT_EQ(Code_Function_Get(first)->handler, &HandlerB);
    EXPECT_EQ(Code_Function_Get(first)->argCount, 1);
    EXPECT_EQ(Code_Function_Get(second)->handler, &HandlerA);
    EXPECT_FALSE(Code_Function_Replace(FreshBuiltinName("nobody").c_str(), HandlerB));
    EXPECT_FALSE(Code_Function_Replace(nullptr, HandlerB));
}

TEST(BuiltinTable, ArgumentCountsOfTheIdRanges)
{
    // Two kinds of answer must be kept apart: -1 for ids in the ranges above the table, which
    // carry no fixed count here, and FUNCTION_NO_SUCH_ID for ids that name nothing. The row count
    // itself is the first index past the end.
    EXPECT_EQ(Code_Function_ArgCount(150000), -1);
    EXPECT_EQ(Code_Function_ArgCount(FUNCTION_SCRIPT_BASE), -1);
    EXPECT_EQ(Code_Function_ArgCount(-5), FUNCTION_NO_SUCH_ID);
    EXPECT_EQ(Code_Function_ArgCount(Code_Function_Count()), FUNCTION_NO_SUCH_ID);
    EXPECT_EQ(Code_Function_ArgCount(99999), FUNCTION_NO_SUCH_ID);
    EXPECT_EQ(Code_Function_Get(-1), nullptr);
    EXPECT_EQ(Code_Function_Get(Code_Function_Count()), nullptr);
}

TEST(BuiltinTable, NamesOf64CharactersOrMoreAreRefused)
{
    const std::string prefix = FreshBuiltinName("");
    // The prefix contains the running serial and varies in length, so the filler is computed to
    // bring the whole name to exactly 63 characters, the longest accepted.
    const std::string longest = prefix + std::string(63 - prefix.size(), 'a');
    const int32_t rows = Code_Function_Add(longest.c_str(), HandlerA, 0);
    EXPECT_EQ(Code_Function_Get(rows - 1)->name, longest);

    for (size_t length : {size_t{64}, size_t{65}, size_t{4096}}) {
        const std::string tooLong = prefix + std::string(length - prefix.size(), 'b');
        // A refused name leaves the count as it was, and the returned number is then the same as
        // after the last good call. Taking it minus one as the new index would give the previous
        // row.
        EXPECT_EQ(Code_Function_Add(tooLong.c_str(), HandlerA, 0), rows);
        int32_t id = 0;
        EXPECT_FALSE(Code_Function_Find(tooLong.c_str(), &id));
    }
    EXPECT_EQ(Code_Function_Add(nullptr, HandlerA, 0), rows);
    EXPECT_EQ(Code_Function_Count(), rows);
}

TEST(BuiltinTable, RowsSurviveTheTableGrowing)
{
    const std::string first = FreshBuiltinName("grow_first");
    Code_Function_Add(first.c_str(), HandlerA, 3);
    // Enough rows to force the table to grow, with handlers and counts that differ from the first
    // row's. They stay in the table afterwards, which is why tests here do not assume a fixed
    // count.
    for (int i = 0; i < 1200; ++i)
        Code_Function_Add(FreshBuiltinName("grow").c_str(), HandlerB, i);
    int32_t id = -1;
    ASSERT_TRUE(Code_Function_Find(first.c_str(), &id));
    EXPECT_EQ(Code_Function_Get(id)->handler, &HandlerA);
    EXPECT_EQ(Code_Function_ArgCount(id), 3);
}

// The getters on every accepted kind.
TEST(ArgumentGetters, ConvertEveryNumberKind)
{
    int marker = 0;
    ScriptValue real = ScriptValue::Real(-2.7);
    ScriptValue i64 = ScriptValue::Real(0);
    i64.kind = VALUE_INT64;
    // The low half is 0x80000001, so the 32-bit getter must cut the value down to -2147483647,
    // while the 64-bit getter returns it whole.
    i64.i64 = 0x1234567880000001LL;
    ScriptValue i32 = ScriptValue::Real(0);
    i32.kind = VALUE_INT32;
    i32.bits = 0;
    i32.i32 = -9;
    ScriptValue pointer = ScriptValue::Real(0);
    pointer.kind = VALUE_PTR;
    pointer.ptr = &marker;

    // Reals are cut toward zero: -2.7 gives -2, not -3.
    EXPECT_EQ(Arg_GetInt32(&real, 0), -2);
    EXPECT_EQ(Arg_GetInt32(&i64, 0), static_cast<int32_t>(0x80000001u));
    EXPECT_EQ(Arg_GetInt32(&i32, 0), -9);
    EXPECT_EQ(Arg_GetInt64(&real, 0), -2);
    EXPECT_EQ(Arg_GetInt64(&i64, 0), 0x1234567880000001LL);
    EXPECT_EQ(Arg_GetInt64(&i32, 0), -9);
    EXPECT_EQ(Arg_GetReal(&real, 0), -2.7);
    EXPECT_EQ(Arg_GetReal(&i32, 0), -9.0);
    EXPECT_EQ(Arg_GetFloat(&real, 0), -2.7f);
    EXPECT_EQ(Arg_GetFloat(&i32, 0), -9.0f);
    EXPECT_EQ(Arg_GetPointerInt(&real, 0), -2);
    EXPECT_EQ(Arg_GetPointerInt(&i32, 0), -9);
    EXPECT_EQ(Arg_GetPointerInt(&pointer, 0), reinterpret_cast<intptr_t>(&marker));
    EXPECT_EQ(Arg_GetPointer(&pointer, 0), &marker);
    EXPECT_EQ(Arg_GetKind(&pointer), VALUE_PTR);

    // Reals beyond the integer and float ranges convert without undefined behaviour.
    ScriptValue huge = ScriptValue::Real(1e300);
    EXPECT_EQ(Arg_GetInt64(&huge, 0), INT64_MIN);
    EXPECT_TRUE(std::isinf(Arg_GetFloat(&huge, 0)));
    ScriptValue nan = ScriptValue::Real(NAN);
    EXPECT_EQ(Arg_GetInt64(&nan, 0), INT64_MIN);
    // Agrees with the 64-bit result: the low 32 bits of INT64_MIN are all zero.
    EXPECT_EQ(Arg_GetInt32(&nan, 0), 0);

    CValueHolder text(ScriptValue::String("abc"));
    EXPECT_STREQ(Arg_GetString(text.get(), 0), "abc");
    CValueHolder empty(ScriptValue::String(nullptr));
    // An accepted string without text reads as "", which keeps it distinct from the null answered
    // for a wrong kind.
    EXPECT_STREQ(Arg_GetString(empty.get(), 0), "");
}

// The kinds a getter refuses: the run-time error (here only the watch flag) and the fallback.
TEST(ArgumentGetters, RefusedKindsAnswerTheirFallback)
{
    CValueHolder text(ScriptValue::String("abc"));
    ScriptValue pointer = ScriptValue::Real(0);
    pointer.kind = VALUE_PTR;
    pointer.ptr = &pointer;
    ScriptValue undefined = ScriptValue::Undefined();
    ScriptValue real = ScriptValue::Real(1);

    struct Case {
        const char* what;
        bool (*check)(const ScriptValue*);
        const ScriptValue* arg;
    };
    // The fallback is zero or null except for the pointer-sized integer, which answers -1. Callers
    // cannot tell a fallback of 0 from a real argument of 0 by the value alone.
    const Case cases[] = {
        {"int32 of a pointer", [](const ScriptValue* v) { return Arg_GetInt32(v, 1) == 0; }, &pointer},
        {"int64 of a string", [](const ScriptValue* v) { return Arg_GetInt64(v, 1) == 0; }, text.get()},
        {"real of undefined", [](const ScriptValue* v) { return Arg_GetReal(v, 1) == 0.0; }, &undefined},
        {"float of a pointer", [](const ScriptValue* v) { return Arg_GetFloat(v, 1) == 0.0f; }, &pointer},
        {"pointer-int of a string", [](const ScriptValue* v) { return Arg_GetPointerInt(v, 1) == -1; }, text.get()},
        {"pointer of a real", [](const ScriptValue* v) { return Arg_GetPointer(v, 1) == nullptr; }, &real},
        {"string of a real", [](const ScriptValue* v) { return Arg_GetString(v, 1) == nullptr; }, &real},
    };
    // With this set, a refused kind raises the flag and the game goes on, so all the cases can run
    // in one test.
    g_WatchEvaluating = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lowered for each case; otherwise the first refusal would satisfy the check for those
        // after it.
        g_WatchError = false;
        EXPECT_TRUE(c.check(c.arg));
        EXPECT_TRUE(g_WatchError);
    }
    g_WatchEvaluating = false;
    g_WatchError = false;
}

TEST(ArgumentGetters, TheTypeErrorNamesTheBuiltinAndTheArgumentAndEndsTheGame)
{
    // Only the name matters for the message. The handler is null because the row is never called,
    // and the row is not part of the table.
    static BuiltinEntry row = {"draw_sprite_ext", nullptr, 9, -1};
    const struct {
        const char* what;
        void (*get)();
        const char* message;
    } cases[] = {
        {"number",
         [] {
             ScriptValue pointer = ScriptValue::Real(0);
             pointer.kind = VALUE_PTR;
             Arg_GetInt32(&pointer, 3);
         },
         "draw_sprite_ext argument 3 incorrect type expecting a Number or Pointer"},
        {"string",
         [] {
             ScriptValue real = ScriptValue::Real(0);
             EXPECT_EQ(Arg_GetString(&real, 2), nullptr);
         },
         "draw_sprite_ext argument 2 incorrect type expecting a String"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CGameEndGuard guard;
        BuiltinEntry* const saved = g_CurrentBuiltin;
        // The getters receive just the arguments and a position, so the function's name in the
        // message comes from this global. It is put back before the checks.
        g_CurrentBuiltin = &row;
        testing::internal::CaptureStdout();
        c.get();
        const std::string console = testing::internal::GetCapturedStdout();
        g_CurrentBuiltin = saved;
        EXPECT_NE(console.find(c.message), std::string::npos) << console;
        EXPECT_TRUE(Error_IsQuitting());
    }
}

TEST(BuiltinTable, TruncatingUndoesTheRowsAddedSinceACount)
{
    const int32_t rows = Code_Function_Count();
    const std::string name = FreshBuiltinName("undone");
    Code_Function_Add(name.c_str(), HandlerA, 0);
    Code_Function_Add(FreshBuiltinName("undone_too").c_str(), HandlerB, 1);
    // Points at the second added row, one that the truncation will drop, to show that the global
    // is cleared and not left pointing at it.
    g_CurrentBuiltin = Code_Function_Get(rows + 1);
    // A negative count, the current count and one beyond it change nothing; truncating can shorten
    // the table but not extend it.
    for (const int32_t outside : {-1, rows + 2, rows + 50})
        Code_Function_Truncate(outside);
    EXPECT_EQ(Code_Function_Count(), rows + 2);

    Code_Function_Truncate(rows);
    EXPECT_EQ(Code_Function_Count(), rows);
    EXPECT_EQ(g_CurrentBuiltin, nullptr);  // it named a dropped row
    int32_t id = 0;
    EXPECT_FALSE(Code_Function_Find(name.c_str(), &id));
    EXPECT_EQ(Code_Function_Get(rows), nullptr);
    // Rows added again take the freed places.
    EXPECT_EQ(Code_Function_Add(name.c_str(), HandlerB, 2), rows + 1);
    ASSERT_TRUE(Code_Function_Find(name.c_str(), &id));
    // HandlerB instead of HandlerA shows that the name now leads to the new row and that nothing
    // of the dropped one is left in the lookup.
    EXPECT_EQ(Code_Function_Get(id)->handler, &HandlerB);
    Code_Function_Truncate(rows);
}

}  // namespace
