// Source text compiled and run through Code_Execute on each execution path (the machine, the
// machine through its handlers, the tree interpreter): every statement kind,
// the operators with their precedence, literals, arrays, with blocks, scripts and the errors the
// paths report. Each case is a program run as self in a small world; the result is the self
// variable r afterwards (or the error). A path that this build lacks is skipped.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "Code/CodePathSupport.h"

namespace {

// One row of the table below, filled by position. The last two members have defaults, so a row
// that needs neither stops after expected. Because the order is fixed, a row that sets reportUnset
// has to give treeExpected as well, as UnsetReported does.
struct PathCase {
    // Becomes the end of the test's name through CaseName, so it has to be unique in the table and
    // made of letters, digits or underscores, as GoogleTest requires of parameter names.
    const char* name;
    // Run twice per test, each time in a new world, so it has to set up the variables it reads and
    // cannot count on values from an earlier run.
    const char* source;
    // A value has to match in full, and a string value carries its quotes: r = 'single' gives
    // "single" with the quotes, which keeps a string apart from a number that prints the same.
    const char* expected;  // r afterwards, or "error: " and a part of the error text
    // Where the tree interpreter reports an error in its own words; nullptr: as expected.
    const char* treeExpected = nullptr;
    // Copied into the global game options ahead of each run, whether true or false.
    bool reportUnset = false;  // the game option that makes reads of unset variables fail
};

// A row's index is its test parameter, so a new row is picked up without other changes. Many rows
// use values where a wrong rule gives a different result. BitwiseBeforeCompare with a = 2 is (2 |
// 1) == 3, so 1, while C's order would give 2 | (1 == 3), so 2. The with rows rely on the runner's
// world: object 2 has three instances, self is not one of them, and there are five instances in
// all. WithSwitchContinue counts 0 to 1, then 11 by the case and its continue, then 12.
const PathCase kPathCases[] = {
    // Literals.
    {"SmallInteger", "r = 42;", "42"},
    {"NegativeSmallest", "r = -32768;", "-32768"},
    {"Fraction", "r = 1.5;", "1.5"},
    {"Integer32", "r = 100000;", "100000"},
    {"Integer64", "r = 10000000000;", "10000000000"},
    {"Hexadecimal", "r = $FF;", "255"},
    {"SingleQuoted", "r = 'single';", "\"single\""},
    {"DoubleQuoted", "r = \"double\";", "\"double\""},
    {"EmptyString", "r = '';", "\"\""},
    {"TrueConstant", "r = true;", "1"},

    // Arithmetic on variables (not folded at compile time).
    {"Add", "a = 7; b = 2; r = a + b;", "9"},
    {"Subtract", "a = 7; b = 2; r = a - b;", "5"},
    {"Multiply", "a = 7; b = 2; r = a * b;", "14"},
    {"Divide", "a = 7; b = 2; r = a / b;", "3.5"},
    {"IntegerDivide", "a = 7; b = 2; r = a div b;", "3"},
    {"IntegerDivideNegative", "a = -7; b = 2; r = a div b;", "-3"},
    {"Modulo", "a = 7; b = 2; r = a mod b;", "1"},
    {"ModuloPercent", "a = -7; b = 2; r = a % b;", "-1"},
    {"ModuloReal", "a = 5.5; b = 2; r = a mod b;", "1.5"},
    {"Negate", "a = 5; r = -a;", "-5"},
    {"UnaryPlus", "a = 5; r = +a;", "5"},
    {"LargeSum", "a = 10000000000; r = a + 1;", "10000000001"},
    {"StringConcat", "s = 'ab'; r = s + 'cd';", "\"abcd\""},
    {"StringRepeat", "s = 'ab'; r = 3 * s;", "\"ababab\""},

    // Bitwise.
    {"BitOr", "a = 12; b = 10; r = a | b;", "14"},
    {"BitAnd", "a = 12; b = 10; r = a & b;", "8"},
    {"BitXor", "a = 12; b = 10; r = a ^ b;", "6"},
    {"ShiftLeft", "a = 12; r = a << 2;", "48"},
    {"ShiftRight", "a = 12; r = a >> 2;", "3"},
    {"BitNot", "a = 12; r = ~a;", "-13"},

    // Comparisons and logic.
    {"Less", "a = 3; b = 4; r = a < b;", "1"},
    {"LessEqual", "a = 4; b = 4; r = a <= b;", "1"},
    {"Greater", "a = 3; b = 4; r = a > b;", "0"},
    {"GreaterEqual", "a = 3; b = 4; r = a >= b;", "0"},
    {"Equal", "a = 3; b = 3; r = a == b;", "1"},
    {"AssignTokenIsEquality", "a = 3; r = (a = 3);", "1"},
    {"NotEqual", "a = 3; b = 4; r = a != b;", "1"},
    {"NotEqualOldForm", "a = 3; b = 3; r = a <> b;", "0"},
    {"StringLess", "s = 'b'; r = s < 'c';", "1"},
    {"StringEqual", "s = 'b'; r = s == 'b';", "1"},
    {"And", "a = 1; b = 0; r = a && b;", "0"},
    {"AndWord", "a = 1; b = 1; r = a and b;", "1"},
    {"Or", "a = 1; b = 0; r = a || b;", "1"},
    {"OrWord", "a = 0; b = 0; r = a or b;", "0"},
    {"Xor", "a = 1; b = 1; r = a ^^ b;", "0"},
    {"XorWord", "a = 1; b = 0; r = a xor b;", "1"},
    {"Not", "a = 1; r = !a;", "0"},
    {"NotWord", "a = 0; r = not a;", "1"},

    // Truth values used as numbers.
    {"TruthPlusOne", "a = 1; r = (a == 1) + 1;", "2"},
    {"TruthNegated", "a = 1; r = -(a == 1);", "-1"},
    {"TruthComplemented", "a = 1; r = ~(a == 1);", "-2"},
    {"TruthHalved", "a = 1; r = (a == 1) / 2;", "0.5"},
    {"LongComparedWithLong", "a = 1; r = (a == 1) + 10000000000 > 10000000000;", "1"},
    {"TruthComparedWithLong", "a = 1; r = (a == 1) < 10000000000;", "1"},
    {"TruthCompoundAdd", "a = 2; r = 1; r += a > 1;", "2"},

    // Precedence and associativity.
    {"TimesBeforePlus", "a = 2; r = 1 + a * 3;", "7"},
    {"Parentheses", "a = 2; r = (1 + a) * 3;", "9"},
    {"PlusBeforeShift", "a = 2; r = a + 3 << 1;", "10"},
    {"BitwiseBeforeCompare", "a = 2; r = a | 1 == 3;", "1"},
    {"CompareBeforeLogic", "a = 2; r = a < 3 && a > 1;", "1"},
    {"UnaryBindsTightest", "a = 2; r = -a * 3;", "-6"},
    {"NotBeforeCompare", "a = 2; r = !a == 0;", "1"},
    {"SubtractLeftToRight", "a = 2; r = 10 - a - 3;", "5"},
    {"DivideLeftToRight", "a = 2; r = 16 / a / 2;", "4"},
    {"ComparisonsChain", "a = 1; r = a < 2 < 1;", "0"},
    {"DotOnInstance", "other.v = 6; r = -other.v;", "-6"},

    // Assignments.
    {"AddAssign", "r = 5; r += 2;", "7"},
    {"SubtractAssign", "r = 5; r -= 2;", "3"},
    {"MultiplyAssign", "r = 5; r *= 2;", "10"},
    {"DivideAssign", "r = 5; r /= 2;", "2.5"},
    {"OrAssign", "r = 12; r |= 3;", "15"},
    {"AndAssign", "r = 12; r &= 6;", "4"},
    {"XorAssign", "r = 12; r ^= 6;", "10"},
    {"StringAddAssign", "r = 'a'; r += 'b';", "\"ab\""},
    {"ColonEquals", "r := 3;", "3"},

    // var, globalvar, global and other.
    {"VarIsLocal", "t = 1; var t; t = 5; r = self.t * 10 + t;", "15"},
    {"GlobalVar", "globalvar g; g = 3; r = global.g;", "3"},
    {"GlobalDot", "global.k = 4; r = global.k;", "4"},
    {"OtherVariable", "other.w = 8; r = other.w;", "8"},

    // if.
    {"IfTrue", "a = 3; if (a > 2) r = 1; else r = 2;", "1"},
    {"IfFalse", "a = 3; if (a < 2) r = 1 else r = 2;", "2"},
    {"IfThenWithoutElse", "r = 0; a = 3; if a > 1 then r = 5;", "5"},
    {"IfBlock", "r = 0; a = 3; if (a > 1) { r = 1; r += 1; } else { r = 9; }", "2"},

    // Loops.
    {"While", "r = 0; while (r < 5) r += 1;", "5"},
    {"WhileDo", "r = 0; while r < 3 do r += 1;", "3"},
    {"WhileNever", "r = 7; while (r < 5) r += 1;", "7"},
    {"DoUntil", "r = 0; do r += 2; until (r >= 7);", "8"},
    {"DoRunsOnce", "r = 10; do r += 1 until r > 0;", "11"},
    {"For", "r = 0; for (i = 0; i < 4; i += 1) r += i;", "6"},
    {"ForNever", "r = 0; for (i = 0; i < 0; i += 1) r += 1;", "0"},
    {"Repeat", "r = 0; repeat (3) r += 1;", "3"},
    {"RepeatZero", "r = 0; repeat (0) r += 1;", "0"},
    {"RepeatNegative", "r = 0; a = -2; repeat (a) r += 1;", "0"},
    {"RepeatNested", "r = 0; repeat (3) repeat (4) r += 1;", "12"},
    {"RepeatContinue", "r = 0; repeat (3) { r += 1; continue; r += 100; }", "3"},

    // break and continue.
    {"BreakWhile", "r = 0; while (1) { r += 1; if (r == 4) break; }", "4"},
    {"BreakFor", "r = 0; for (i = 0; i < 10; i += 1) { if (i == 3) break; r += 1; }", "3"},
    {"BreakRepeat", "r = 0; repeat (10) { r += 1; if r == 2 break; }", "2"},
    {"BreakDo", "r = 0; do { r += 1; if (r == 3) break; } until (r > 10);", "3"},
    {"ContinueFor", "r = 0; for (i = 0; i < 5; i += 1) { if (i mod 2 == 0) continue; r += i; }", "4"},
    {"ContinueWhile", "r = 0; i = 0; while (i < 5) { i += 1; if (i == 2) continue; r += i; }", "13"},
    {"ContinueDo", "r = 0; i = 0; do { i += 1; if (i < 3) continue; r += 1; } until (i >= 5);", "3"},
    // The bytecode has nowhere to go; the tree interpreter ends the run.
    {"BreakOutsideLoop", "r = 1; break; r = 2;", "2", "1"},
    {"BreakInnerLoopOnly", "r = 0; repeat (2) { while (1) break; r += 1; }", "2"},

    // switch.
    {"SwitchCase", "a = 2; switch (a) { case 1: r = 10; break; case 2: r = 20; break; default: r = 30; }", "20"},
    {"SwitchFallThrough", "a = 1; r = 0; switch (a) { case 1: r += 1; case 2: r += 2; break; case 3: r += 4; }", "3"},
    {"SwitchDefault", "a = 9; switch (a) { case 1: r = 1; break; default: r = 7; }", "7"},
    {"SwitchNoMatch", "r = 5; a = 9; switch (a) { case 1: r = 1; }", "5"},
    {"SwitchString", "s = 'b'; switch (s) { case 'a': r = 1; break; case 'b': r = 2; break; }", "2"},
    {"SwitchCaseExpression", "a = 4; b = 2; switch (a) { case b * 2: r = 1; break; default: r = 2; }", "1"},
    {"SwitchFoldedCase", "a = 6; switch (a) { case 2 * 3: r = 1; break; default: r = 2; }", "1"},
    {"SwitchLastLabelEmpty", "a = 3; r = 0; switch (a) { case 1: r = 1; case 3: }", "0"},
    {"SwitchDefaultFirstWins", "a = 3; switch (a) { default: r = 1; break; case 3: r = 2; }", "1"},
    {"SwitchSharedClause", "a = 2; r = 0; switch (a) { case 1: case 2: r = 12; break; case 3: r = 3; }", "12"},
    {"SwitchBreakInLoop", "r = 0; for (i = 0; i < 3; i += 1) { switch (i) { case 1: break; default: r += 1; } }", "2"},
    {"SwitchContinueInLoop", "r = 0; for (i = 0; i < 4; i += 1) { switch (i) { case 1: continue; } r += 1; }", "3"},
    {"SwitchNested",
     "a = 1; b = 2; r = 0; switch (a) { case 1: switch (b) { case 2: r = 12; break; } r += 100; break; }", "112"},

    // exit and return.
    {"Exit", "r = 1; exit; r = 2;", "1"},
    {"ExitInLoop", "r = 0; while (1) { r += 1; if (r == 3) exit; }", "3"},
    {"ExitInSwitch", "r = 0; a = 1; switch (a) { case 1: r = 4; exit; } r = 5;", "4"},
    {"ReturnEndsProgram", "r = 1; return 5; r = 2;", "1"},

    // Scripts and builtins.
    {"ScriptReturns", "r = scr_add(2, 3);", "5"},
    {"ScriptWithoutReturn", "r = scr_none() + global.none_ran;", "1"},
    {"ScriptExit", "r = scr_exit() * 10 + global.exit_ran;", "1"},
    {"ScriptReturnInsideWith", "r = scr_count_all();", "30"},
    {"ScriptReturnDeep", "r = scr_deep();", "\"xy\""},
    {"ScriptNested", "r = scr_add(scr_add(1, 2), 4);", "7"},
    {"BuiltinCall", "r = path_concat('a', 'b', 'c');", "\"abc\""},
    {"CallStatement", "path_real(1); r = 1;", "1"},

    // with.
    {"WithOther", "with (other) v = 3; r = other.v;", "3"},
    {"WithSelf", "with (self) v = 4; r = v;", "4"},
    {"WithObject", "global.n = 0; with (2) global.n += 1; r = global.n;", "3"},
    {"WithAll", "global.n = 0; with (all) global.n += 1; r = global.n;", "5"},
    {"WithNoone", "r = 0; with (noone) r = 1;", "0"},
    {"WithBreak", "global.n = 0; with (2) { global.n += 1; break; } r = global.n;", "1"},
    {"WithContinue", "global.n = 0; with (2) { global.n += 1; continue; global.n += 10; } r = global.n;", "3"},
    {"WithOtherIsOuterSelf", "with (2) other.seen += 1; r = seen;", "3"},
    {"WithRestoresSelf", "with (2) q = 1; r = q;", "0"},
    {"WithSwitchContinue",
     "global.n = 0; with (2) { switch (global.n) { case 1: global.n += 10; continue; } global.n += 1; } r = global.n;",
     "12"},
    {"WithExit", "r = 0; with (2) { r = 1; exit; } r = 2;", "0"},

    // Arrays.
    {"ArrayOneIndex", "a[3] = 7; r = a[3];", "7"},
    {"ArrayTwoIndices", "a[2, 5] = 9; r = a[2, 5] + a[2, 4];", "9"},
    {"ArraySum", "a[1] = 1; a[2] = 2; r = a[1] + a[2];", "3"},
    {"ArrayUnsetElement", "a[5] = 1; r = a[2];", "0"},
    {"ArrayCompound", "a[1] = 4; a[1] += 3; r = a[1];", "7"},
    {"ArrayOnOther", "other.arr[1] = 4; r = other.arr[1];", "4"},
    {"ArrayIndexExpression", "i = 1; a[i + 1] = 6; r = a[2];", "6"},
    {"ArrayFill", "for (i = 0; i < 5; i += 1) a[i] = i * i; r = a[4] + a[3];", "25"},

    // Unset variables, by the game option.
    {"UnsetReadsZero", "r = 5; r = nothere;", "0"},
    {"UnsetReported", "r = nothere;", "error: Variable Get", "error: Unknown variable nothere", true},

    // Errors.
    {"DivideByZero", "a = 1; b = 0; r = a / b;", "error: DoDiv :: Divide by zero", "error: Division by 0."},
    {"SubtractString", "s = 'a'; r = s - 1;", "error: DoSub", "error: Wrong type of arguments to -."},
    {"CompileErrorIncrement", "x++;", "error: Assignment operator expected."},
    {"CompileErrorFolded", "r = 1 / 0;", "error: Division by 0."},
    {"CompileErrorUnknownFunction", "r = no_such_function(1);", "error: Unknown function or script: no_such_function"},
};

using PathParam = std::tuple<CodePath, size_t>;

// The parameter pairs a path with a row index, so a failure names one program on one path. The
// helpers are static and keep nothing between calls; the test body calls RunCase twice and
// compares the memory in use around the second call.
class CodePathsTest : public ::testing::TestWithParam<PathParam> {
protected:
    // GetParam may be read only while a parameterized test is running, which is why CaseName takes
    // the pair from its argument instead of calling this.
    static CodePath Path() { return std::get<0>(GetParam()); }
    // The reference points into a constant table with static lifetime, so it stays valid across
    // both runs. The index is in range because the instantiation stops at the table's size.
    static const PathCase& Case() { return kPathCases[std::get<1>(GetParam())]; }

    // One run in a fresh world: the error, else r.
    static std::string RunCase()
    {
        // The runner is local, so its world is torn down when RunCase returns, after the result
        // string has been built. The caller's memory comparison depends on this.
        CodePathRunner runner(Path());
        // The skip is signalled by a marker string because GTEST_SKIP returns without a value and
        // so cannot be used in a function that returns a string.
        if (!runner.Available())
            return "unavailable";
        std::string error;
        // The prefix differs from "error: " on purpose of the comparison: a failed setup cannot
        // pass for the error that a case expects.
        if (!runner.InstallScripts(&error))
            return "scripts: " + error;
        // This is a global that outlives the runner, so it is written in both directions. After
        // UnsetReported has set 1, the next case's run puts it back to 0 before its program
        // starts.
        g_GameOptions.reportUnsetVariables = Case().reportUnset ? 1 : 0;
        // An empty outcome means that the program ran to its end or left by exit or return;
        // otherwise it holds the error text.
        const std::string outcome = runner.Run(Case().source);
        // The variable r is read, not the program's return value: "r = 1; return 5; r = 2;" yields
        // 1. After an error r is not looked at, since it may hold a value from before the failure.
        return outcome.empty() ? runner.SelfText("r") : outcome;
    }
};

// Runs the case twice. The first result serves only to detect a missing path; the second is the
// one that is judged, for its value or error and, when a value is expected, for its memory.
TEST_P(CodePathsTest, RunsAsExpected)
{
    const PathCase& c = Case();
    // The condition groups as (tree path and own text given), then the choice. BreakOutsideLoop
    // thus expects 1 on the tree and 2 on the other two paths.
    const std::string expected = Path() == CodePath::Tree && c.treeExpected != nullptr ? c.treeExpected : c.expected;
    // The first run registers every name the code uses; the second must give back all it takes.
    std::string got = RunCase();
    // This has to come before the comparisons, where the marker would count as a wrong result.
    // GTEST_SKIP leaves the test body at once.
    if (got == "unavailable")
        GTEST_SKIP() << "The tree interpreter is not available in this build.";
    // Taken after the first runner is gone and before the second exists. Taken any earlier, the
    // names that stay registered would look like memory that was kept.
    const int64_t before = MemoryManager::TotalUsed();
    got = RunCase();
    // Searching backwards from position 0 can match only at the very start, so this is a plain
    // "starts with" test.
    if (expected.rfind("error: ", 0) == 0) {
        // The result has to be an error itself; a string value that merely contains the expected
        // words starts with a quote and fails here.
        EXPECT_EQ(got.rfind("error: ", 0), 0u) << c.source << "\n got: " << got;
        // The 7 is the length of "error: ". For "error: DoSub" the search is for "DoSub" anywhere
        // in the text, so a path may add its own details around it.
        EXPECT_NE(got.find(expected.substr(7)), std::string::npos) << c.source << "\n got: " << got;
        // Cases that expect an error end here, so the memory balance applies only to those that
        // expect a value.
        return;
    }
    EXPECT_EQ(got, expected) << c.source;
    // Equality catches both directions: memory kept by the second run, and memory released that
    // the first run had left in use.
    EXPECT_EQ(MemoryManager::TotalUsed(), before) << c.source << ": memory not given back";
}

// GoogleTest calls this while it registers the tests, before any of them runs.
std::string CaseName(const ::testing::TestParamInfo<PathParam>& info)
{
    // The first part is made a std::string so that + joins text instead of working on pointers.
    // The path's name keeps the three uses of one row apart, and the row's name separates the
    // rows.
    return std::string(CodePathName(std::get<0>(info.param))) + "_" + kPathCases[std::get<1>(info.param)].name;
}

// Combine forms each pairing of the three paths with a row index. Range leaves out its end value,
// so the last index is one less than the table's size, and its explicit size_t matches the second
// type in PathParam.
INSTANTIATE_TEST_SUITE_P(AllCases, CodePathsTest,
                         ::testing::Combine(::testing::Values(CodePath::Bytecode, CodePath::Handlers, CodePath::Tree),
                                            ::testing::Range<size_t>(0, std::size(kPathCases))),
                         CaseName);

}  // namespace
