// The three execution paths against each other on source programs: the machine with its loops'
// statements fused, the machine with every instruction through its handler and the tree
// interpreter must leave the same variables, print the same and fail with the same kind of error
// at the same place. The programs take the shapes the machine fuses (counting loops, x += k,
// comparisons near the epsilon, stores that compute their value, calls of scripts that only
// compute) and the ones the fuzz target builds.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Code/CodeTiers.h"
#include "Code/Code_Function.h"
#include "Function/Function_DataInterface.h"
#include "Variable/Variable_BuiltIn.h"
#include "Variable_World/Variable_RunGlobals.h"

namespace {

// Scripts: tier_add3(a, b, c) = a + b * c; tier_fib(n); tier_half(a) = (a - 1) * 0.5; tier_count()
// counts its calls in global.calls; tier_fail(n) divides by n.
const std::vector<CodePathScript> kScripts = {
    {"tier_add3", "return path_argument(0) + path_argument(1) * path_argument(2);"},
    {"tier_fib", "var n; n = path_argument(0); if (n < 2) return n; return tier_fib(n - 1) + tier_fib(n - 2);"},
    {"tier_half", "return (path_argument(0) - 1) * 0.5;"},
    {"tier_count", "global.calls += 1; return global.calls;"},
    {"tier_fail", "return 1 / path_argument(0);"},
};

struct TierCase {
    const char* name;
    const char* source;
    const char* error = "";  // the kind of error every path must stop with
    const char* words = "";   // a part of the machine's error text
    const char* leaves = "";  // a part of the variables the machine leaves
};

const TierCase kTierCases[] = {
    {"CountingLoop", "var i, x, k; x = 0.5; k = 0; for (i = 0; i < 300; i += 1) { k += 1; if (k >= 7) k = 0; "
                     "x = x + k * 2.5 + 1; y = (x - 3) / 1.5; z = (10 - x) / y; } r = x; s = i;"},
    {"ComparisonsNearTheEpsilon", "var a, n; n = 0; for (a = 0; a < 0.95; a += 0.1) { if (a < 0.3) n += 1; "
                                  "if (a <= 0.3) n += 10; if (a == 0.3) n += 100; if (a != 0.3) n += 1000; "
                                  "if (a >= 0.3) n += 10000; if (a > 0.3) n += 100000; } r = n;"},
    {"StoresThatComputeTheirValue", "var i; a = 0.25; b = 1.5; c = 7; d = 2.5; e = 1; for (i = 0; i < 40; i += 1) "
                                    "{ a = a + i; b = b - i * 0.5; c = c * d; d = d * 1.01; e = e / 3 + 0.75; }"},
    {"WhileDoRepeat", "i = 0; n = 0; while (i < 20) { i += 1; if (i mod 3 == 0) continue; n += i; } "
                      "do { n -= 7; } until (n < 0); repeat (5) n *= 2; r = n;"},
    {"SwitchInALoop", "r = ''; for (i = 0; i < 8; i += 1) { switch (i mod 4) { case 0: r += 'a'; case 1: r += 'b'; "
                      "break; case 2: continue; default: r += string(i); } r += '.'; }"},
    {"NestedBreaks", "n = 0; for (i = 0; i < 5; i += 1) { j = 0; while (true) { j += 1; if (j > i) break; n += j; } "
                     "if (n > 15) break; } r = n;"},
    {"Strings", "s = 'ab'; t = s + 'cd'; u = (s < t) + (t == 'abcd') * 10; v = 3 * s; w = string_length(v);"},
    {"Arrays", "for (i = 0; i < 6; i += 1) a[i] = i * i; b[1, 2] = 'x'; a[2] += 10; c = a; c[0] = -1; "
               "r = a[2] + a[5];"},
    // Elements of every kind handed on to builtins; with a text read after the element, the
    // statement declines once it holds the element's copy.
    {"ElementsHandedOn", "var a, b, i, n, s, t; a[0] = 'ab'; a[1] = 2.5; a[2] = 'xyz'; b[0] = 1; a[3] = b; "
                         "s = 'y'; n = 0; for (i = 0; i < 3; i += 1) { path_print(a[i]); n += string_length(a[i]); "
                         "t += string_pos(a[i], s); t += string_pos(s, a[i]); } r = n; u = is_array(a[3]);"},
    // A variable read as a real in a loop, then holding a text or an array for a while: each read
    // finds what it holds now.
    {"VariablesChangingKindInALoop", "var i, x, n; x = 1; n = 0; for (i = 0; i < 6; i += 1) { n = n + x; "
                                     "if (i == 1) { x = 'a'; x = string_length(x); } "
                                     "if (i == 3) { x = 0; x[1] = 2; x = x[1]; } x = x + 2.5; } r = n; s = x;",
     "", "", "r=25.5 "},
    // Variables read by the +, - or * that takes them, on either side, in the order written.
    {"OperandsReadByTheirOperation", "var i, a, b; a = 7; b = 2; for (i = 0; i < 3; i += 1) { r = a - b; "
                                     "s = b - a * 3; t = (a - 1) - b; u = a * b - (b - a); v = a * (b + i) - a; "
                                     "a += 0.5; w = 3 + i; w -= a; w *= b + 1; w = w - w * 0.25; w = w + w * a; }"},
    // A variable read to be multiplied by a constant or to have one added, then holding a text.
    {"AReadWithAConstantBecomingAText",
     "var i, x; x = 1; n = 0; for (i = 0; i < 4; i += 1) { n = n + x * 2 + (x + 0.5); if (i == 1) x = 'ab'; }",
     "error", "", "n=7 "},
    {"ARealVariableBecomingAText",
     "var i, x; x = 1; n = 0; for (i = 0; i < 3; i += 1) { n = n + x; if (i == 1) x = 'a'; }", "error", "", "n=2 "},
    {"ScriptsThatCompute", "n = 0; for (i = 0; i < 40; i += 1) n += tier_add3(3, 2, i) + tier_half(i); r = n; "
                           "f = tier_fib(12);"},
    {"CallsInOrder", "global.calls = 0; r = tier_count() * 10 + tier_count(); path_print(r); "
                     "path_print(tier_count() - tier_count());"},
    {"Printing", "for (i = 0; i < 3; i += 1) path_print(i * 1.5); path_print('done');"},
    {"BitwiseAndLogic", "a = 12; b = 10; r = (a | b) * 100 + (a & b) * 10 + (a ^ b); s = a << 2 >> 1; "
                        "t = (a > b) && (b > 3) || !(a == b); u = (a < b) xor (b < a); v = ~a;"},
    {"DivAndMod", "a = -7; b = 2; r = a div b; s = a mod b; t = 7.5 mod 2; u = 30000000007 mod 10;"},
    {"ErrorInsideALoop", "n = 0; for (i = 3; i > -3; i -= 1) { n += 12 / i; } r = 1;", "division by zero"},
    {"ErrorInsideAScript", "n = 0; for (i = 3; i > -3; i -= 1) n += tier_fail(i); r = 1;", "division by zero"},
    {"TypeErrorAfterStores", "a = 1; b = 'x'; c = a + 1; d = b - a; e = 2;", "error"},
    {"ArrayIndexError", "a[2] = 1; n = a[1]; m = a[4]; r = 1;", "array index"},
    // Mended: the machine pushed a folded negative zero as the integer 0.
    {"NegatedZeroConstant", "r = -0; path_print(-0); path_print(-(1 - 1)); s = string(-0.0);"},
    // Mended: the tree interpreter (and the folding of constants) rounded the bitwise operators'
    // reals and saturated them where the machine truncates them (the lowest beyond the range); and
    // the machine's compound bitwise assignment took its variable as a 64-bit integer.
    {"BitwiseOnReals", "a = 0; a ^= 4294967296.5; b = 1; c = 33; d = b << c; e = 3.5; f = ~e; g = -7.5 | 0; "
                       "h = 10000000000.5 >> c; k = (e & 6) + (e | 8); m = -1 >> 40; n = 2147483648 | 0; "
                       "p = 6.5; p |= 1; q = 4294967297; q &= 3; t = 3.5 | 0; u = ~3.5;"},
    {"SwitchWithTwoDefaults", "r = 0; a = 2; switch (a) { default: r += 1; break; default: r += 10; case 2: r += 100; }"},
    // Mended: the machine's fused statements lost a call's result when a jump came straight after
    // the call (a switch on a call whose first label is default).
    {"SwitchOnACallThatOpensWithDefault", "var l; l = 1; switch (tier_count()) { default: l = 0; break; case 7: l = 2; } "
                                          "r = l + tier_count();"},
    // Mended: the tree interpreter read a compound assignment's variable after working out the
    // value, so a call in the value that changed the variable changed the result.
    {"CompoundAssignmentReadsFirst", "global.calls = 2; global.calls *= tier_count(); a[1] = 5; a[1] += tier_count();"},
    {"ExitInALoop", "n = 0; while (true) { n += 1; if (n == 4) exit; } n = -1;"},
    // Mended: the machine did arithmetic on the integers that bitwise operators and comparisons
    // leave as 32-bit integers (wrapping, and 0 where a real negated or times a negative number
    // is -0).
    {"ArithmeticOnBitwiseResults",
     "v = 2147483647; z = 0; x = (v | 0) + (v | 0); y = (v | 0) * (v | 0); n = -(z & 1); "
     "m = -(z & 1) + -(z & 1); p = (z | 0) * -1; q = (-2 | z) mod 2; f = -(v < 0); d = (-1 | z) div 2; "
     "w = (v | 0) - (-2 | z) - (v | 0); path_print(m); path_print(f);",
     "", "", "x=4294967294 "},
    // Mended: a switch on a truth value or a 64-bit integer with a 64-bit case failed with
    // "Invalid comparison type" on the machine.
    {"SwitchOnATruthValue", "var v; v = 1.5; r = 0; switch (v > 1) { case 2147483648: r = 1; break; case 1: r = 3; } "
                            "q = 0; switch (5000000000) { case 5000000000: q = 1; }", "", "", "r=3 q=1 "},
    // Mended: the machine took an index below 0 or past 31999 into the packed index, where -1
    // names the whole variable and a column out of range reaches into another row; each index
    // is now checked by itself, and the machine stops with the check word's words.
    {"StoreAtIndexMinusOne", "a[0] = 1; a[1] = 2; a[-1] = 5; r = 1;", "negative array index",
     "Array index must be +'ve", "a=[1, 2] "},
    {"ReadAtANegativeIndex", "a[0] = 1; i = -1; x = 3; x = a[i]; r = 1;", "negative array index",
     "Array index must be +'ve", "x=3 "},
    {"CompoundStoreAtANegativeIndex", "a[0] = 1; a[-1] += 1; r = 1;", "negative array index",
     "Array index must be +'ve", "a=[1] "},
    {"StoreAtANegativeColumn", "b[0, 1] = 4; b[1, 2] = 3; b[1, -1] = 7; r = 1;", "negative array index",
     "Array index must be +'ve", "b=[0, 4 | 0, 0, 3] "},
    {"ReadAtANegativeRow", "b[1, 2] = 3; r = b[-1, 2];", "negative array index", "Array index must be +'ve"},
    {"NegativeIndicesInLoops", "var l; l[0] = 0; for (i = 3; i > -3; i -= 1) { a[i] = i; l[i] = a[i] + 1; "
                               "b[2, i] = l[i]; n = b[2, i]; }", "negative array index", "Array index must be +'ve"},
    {"StorePastTheLastColumn", "b[0, 0] = 1; i = 32000; b[0, i] = 2; r = 1;", "array index past 31999",
     "Array index must be < 32000", "b=[1] "},
    {"ReadElementZeroOfAnEmptyRow", "b[2, 1] = 3; x = 1; x = b[0]; r = 1;", "array index", "", "x=1 "},
    {"TheLastIndex", "a[31999] = 2; b[1, 31999] = 3; r = a[31999] + b[1, 31999] + a[31998];", "", "", "r=5 "},
    // The comparisons the fuzz target makes, of whole numbers of thousandths: the reals below
    // that the two kinds of comparison part (see the test after) compare alike.
    {"ComparisonsInThousandths", "var l1; var d; l1 = 0.3; d = l1 mod (floor(l1 * 1000) / 1000); "
                                 "r = round(d * 1000) != round(0 * 1000); q = round(0.3 * 1000) == round((0.3 + d) * 1000);",
     "", "", "r=0 q=1 "},
};

// Recursions whose first statement guards a base case, with the argument builtins registered (the
// machine reads argumentK straight from its slot then): a guard on argument0, on argument1, on an
// argument the recursive call does not pass, and on a value near the comparison's epsilon.
TEST(CodeTiersGuards, RecursionsWithBaseCases)
{
    // The global builtins only: the runner's self is no instance of the world.
    Variable_ClearBuiltIns();
    Variable_InitGlobalBuiltins();
    struct Emptied {
        ~Emptied()
        {
            Variable_ClearBuiltIns();
            Variable_ResetRunGlobals();
        }
    } emptied;
    const std::vector<CodePathScript> scripts = {
        {"tier_sum", "if (argument0 <= 0.5) return argument0 * 2 + 1; return tier_sum(argument0 - 1) + argument0;"},
        {"tier_steps", "if (argument1 >= 3) return argument0; return tier_steps(argument0 + 1, argument1 + 1) * 2;"},
        {"tier_unpassed", "if (argument1 < 1) return argument0; return tier_unpassed(argument0 + 1) * 3;"},
        {"tier_near", "if (argument0 == 0.3) return 1; if (argument0 > 1) return 0; "
                      "return tier_near(argument0 + 0.1) + 1;"},
        {"tier_fib2", "if (argument0 < 2) return argument0; return tier_fib2(argument0 - 1) + tier_fib2(argument0 - 2);"},
    };
    const char* const programs[] = {
        "r = tier_sum(10); s = tier_sum(0.25); x = tier_sum(-3) + tier_sum(6.5);",
        "t = tier_steps(7, 0); u = tier_steps(1, 5); v = tier_unpassed(2, 4);",
        "w = tier_near(0); f = tier_fib2(15) * 10 + tier_fib2(1);",
    };
    for (const char* program : programs)
        EXPECT_EQ(CodeTier_Differences(program, scripts), "") << program;
    const CodeTierOutcome machine = CodeTier_Run(CodePath::Bytecode, programs[2], scripts);
    EXPECT_NE((" " + machine.variables).find(" f=6101 "), std::string::npos) << machine.variables;
}

// The ds_map builtins, registered for the test when they are not yet, and taken out after it.
class CodeTiersLending : public ::testing::Test {
protected:
    void SetUp() override
    {
        int32_t id = -1;
        if (!Code_Function_Find("ds_map_add", &id))
            InitDataStructureFunctions();
    }
    void TearDown() override { Code_Function_Truncate(m_rows); }

    // Every path leaves the same, and the machine leaves each of `leaves` (found one by one: the
    // order of the names is that in which they were first entered, which other tests may have
    // entered before).
    static void ExpectEveryPathLeaves(const std::string& program, std::initializer_list<const char*> leaves)
    {
        EXPECT_EQ(CodeTier_Differences(program, {}), "");
        const CodeTierOutcome machine = CodeTier_Run(CodePath::Bytecode, program, {});
        for (const char* left : leaves)
            EXPECT_NE((" " + machine.variables).find(std::string(" ") + left), std::string::npos)
                << left << " in " << machine.variables;
    }

private:
    const int32_t m_rows = Code_Function_Count();
};

// Elements of every kind handed to the map builtins, which only read their arguments: the machine
// lends them without a copy.
TEST_F(CodeTiersLending, ElementsLentToMapBuiltins)
{
    const std::string program =
        "var a, b, i, m, n; a[0] = 'ab'; a[1] = 2.5; a[2] = 'xyz'; b[0] = 7; a[3] = b; m = ds_map_create(); n = 0; "
        "for (i = 0; i < 4; i += 1) { ds_map_add(m, a[i], i); ds_map_set(m, i, a[i]); n += ds_map_exists(m, a[i]); "
        "ds_map_replace(m, a[i], a[i]); } r = string(ds_map_find_value(m, 'xyz')) + string(ds_map_find_value(m, 2.5)); "
        "s = ds_map_find_value(m, 2); t = is_array(ds_map_find_value(m, 3)); u = ds_map_size(m); "
        "ds_map_delete(m, a[0]); v = ds_map_size(m); ds_map_destroy(m);";
    // The handlers' copies as the lent values.
    ExpectEveryPathLeaves(program, {"r=\"xyz2.50\" ", "s=\"xyz\" ", "t=1 ", "u=9 ", "v=8 "});
}

// A builtin that only reads its arguments is called by its statement: what it answers goes on to
// the statement after the call (a real in a register, anything else by the stack) or is dropped,
// with the operands below the call's arguments (an element of text among them leaves the call to
// its kind).
TEST_F(CodeTiersLending, ResultsGoOnFromTheCall)
{
    const std::string program =
        "var a, i, m; a[0] = 'ab'; a[1] = 'cd'; a[2] = 'ab'; a[3] = 'cd'; a[4] = 'ab'; m = ds_map_create(); "
        "ds_map_add(m, 'ab', 1.5); ds_map_add(m, 'cd', 'x'); n = 0; for (i = 0; i < 4; i += 1) { "
        "n = n * 2 + ds_map_exists(m, a[i]) + ds_map_find_value(m, a[0]); ds_map_find_value(m, a[i]); "
        "u = ds_map_find_value(m, a[i]); w = a[i + 1] + ds_map_find_value(m, a[3]); v = ds_map_find_value(m, i); } "
        "ds_map_destroy(m);";
    ExpectEveryPathLeaves(program, {"n=37.5 ", "u=\"x\" ", "w=\"abx\" "});
}

// A builtin's error that ends the game ends the machine's run at the call the statement makes:
// nothing after it is stored. (The tree interpreter finishes the store it was in.)
TEST_F(CodeTiersLending, AnErrorStopsTheRunAtTheCall)
{
    const std::string program = "var a, i; a[0] = 'k'; for (i = 0; i < 3; i += 1) { r = i; "
                                "s = ds_map_find_value(-5, a[0]); t = i; }";
    for (const CodePath path : {CodePath::Bytecode, CodePath::Handlers})
        EXPECT_EQ(CodeTier_Run(path, program, {}).variables, "r=0 ") << CodePathName(path);
}

// A builtin that only reads its argument, and one that takes it over, which "tier_swap" puts in
// the reader's row while the code runs.
void TierPeek(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    *result = ScriptValue::Real(1);
}
void TierTakeOver(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    ScriptValue::Free(&args[0]);
    *result = ScriptValue::Real(2);
}
void TierSwap(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Code_Function_Replace("tier_peek", TierTakeOver);
}

// A statement that calls a reading builtin itself checks the builtin's row again once the rows
// change: the row's new handler, which does not only read, gets a copy of the element, not the
// element itself.
TEST_F(CodeTiersLending, ARowReplacedWhileRunningIsCheckedAgain)
{
    Code_Function_Add("tier_peek", TierPeek, 1, true);
    Code_Function_Add("tier_swap", TierSwap, 0);
    const CodeTierOutcome machine =
        CodeTier_Run(CodePath::Bytecode,
                     "var a, i; a[0] = 'ab'; n = 0; for (i = 0; i < 4; i += 1) { n = n * 10 + tier_peek(a[0]); "
                     "if (i == 1) tier_swap(); } s = a[0];",
                     {});
    for (const char* left : {" n=1122 ", " s=\"ab\" "})
        EXPECT_NE((" " + machine.variables).find(left), std::string::npos) << left << " in " << machine.variables;
}

class CodeTiersTest : public ::testing::TestWithParam<TierCase> {};

TEST_P(CodeTiersTest, EveryPathLeavesTheSame)
{
    for (const CodePath path : {CodePath::Bytecode, CodePath::Handlers}) {
        const CodeTierOutcome machine = CodeTier_Run(path, GetParam().source, kScripts);
        EXPECT_EQ(machine.error, GetParam().error) << CodePathName(path) << ": " << machine.errorText;
        EXPECT_NE(machine.errorText.find(GetParam().words), std::string::npos)
            << CodePathName(path) << ": " << machine.errorText;
        EXPECT_NE(machine.variables.find(GetParam().leaves), std::string::npos)
            << CodePathName(path) << ": " << machine.variables;
    }
    EXPECT_EQ(CodeTier_Differences(GetParam().source, kScripts), "") << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(Programs, CodeTiersTest, ::testing::ValuesIn(kTierCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The comparison sees what it compares: a run that stops early, a different print and a different
// kind of error are each a difference.
TEST(CodeTiersCompare, SeesVariablesOutputAndErrors)
{
    const CodeTierOutcome done = CodeTier_Run(CodePath::Tree, "a[1] = 'x'; path_print(2); b = 1 / a[0];", kScripts);
    EXPECT_EQ(done.variables, "a=[0, \"x\"] ");
    EXPECT_EQ(done.output, "2\n");
    EXPECT_EQ(done.error, "division by zero");
    EXPECT_EQ(CodeTier_Run(CodePath::Bytecode, "a[1] = 'x'; path_print(2); b = 1 / a[0];", kScripts).error,
              "division by zero");
    EXPECT_EQ(CodeTierErrorKind("DoAdd :: Execution Error"), "error");
    // Each path words an index out of range its own way: the pairs are one kind, the two ends not.
    EXPECT_EQ(CodeTierErrorKind("Negative array index"), CodeTierErrorKind("Array index must be +'ve"));
    EXPECT_EQ(CodeTierErrorKind("Array index >= 32000"), CodeTierErrorKind("Array index must be < 32000"));
    EXPECT_NE(CodeTierErrorKind("Negative array index"), CodeTierErrorKind("Array index must be < 32000"));
    EXPECT_EQ(CodeTierErrorKind("Unknown variable b"),
              CodeTierErrorKind("Push :: Execution Error - Variable Index [0,0] out of range [3,0] - -6.b(100013,0)"));
    EXPECT_EQ(CodeTierErrorKind(""), "");
}

// Where the tree interpreter is meant to part from the machine, so the differential programs must
// keep clear of it: the machine compares reals through the comparison epsilon, the tree
// interpreter exactly; the machine works out a store's value before the element's index, the tree
// interpreter the index first (a call in the index that changes the value's variable).
TEST(CodeTiersCompare, TheTreeInterpreterPartsWhereItIsMeantTo)
{
    struct Split {
        const char* source;
        const char* machine;  // a variable as every machine path leaves it
        const char* tree;
    };
    const char* const remainder = "var l1; l1 = 0.3; d = l1 mod (floor(l1 * 1000) / 1000); ";
    const Split splits[] = {
        {"r = d != 0;", "r=0 ", "r=1 "},
        {"q = 0.3 == 0.3 + d;", "q=1 ", "q=0 "},
        {"global.calls = 0; a[0] = 1; a[tier_count()] = global.calls;", "a=[1, 0] ", "a=[1, 1] "},
    };
    for (const Split& split : splits) {
        const std::string source = remainder + std::string(split.source);
        for (const CodePath path : {CodePath::Bytecode, CodePath::Handlers}) {
            const CodeTierOutcome machine = CodeTier_Run(path, source, kScripts);
            EXPECT_NE(machine.variables.find(split.machine), std::string::npos)
                << CodePathName(path) << ": " << source << " left " << machine.variables;
        }
        const CodeTierOutcome tree = CodeTier_Run(CodePath::Tree, source, kScripts);
        EXPECT_NE(tree.variables.find(split.tree), std::string::npos) << source << " left " << tree.variables;
        EXPECT_EQ(tree.error, "");
    }
}

}  // namespace
