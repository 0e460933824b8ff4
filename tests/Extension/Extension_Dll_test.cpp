// Native routines of the test library bound and called through the definition table.
#include <dlfcn.h>

#include <string>
#include <vector>

#include "Extension/Extension_Dll.h"
#include "Extension/Extension_Package.h"
#include "Extension/ExtensionTestSupport.h"
#include "Function/Function_Misc.h"

namespace {

// Binds with argument kinds written as a string of 'r' and 's'.
int32_t Define(const char* library, const char* routine, const char* kinds, bool stringResult = false)
{
    // One element more than the limit, so that a test can describe one argument too many without
    // writing past the array.
    bool strings[DLL_MAX_ARGUMENTS + 1] = {};
    const int32_t argc = static_cast<int32_t>(std::char_traits<char>::length(kinds));
    for (int32_t i = 0; i < argc && i <= DLL_MAX_ARGUMENTS; ++i)
        strings[i] = kinds[i] == 's';
    // argc is the full length of kinds, even above the limit, so that DefineDllFunction itself has
    // to refuse it.
    return DefineDllFunction(library, routine, DLL_CONVENTION_CDECL, argc, strings, stringResult);
}

// The described result of a call (see DescribeValue).
std::string CallDescribed(int32_t index, std::vector<ScriptValue> args)
{
    // Starts as real 0, so a call that reaches no routine and leaves the result alone is described
    // as "r:0".
    ScriptValue result = ScriptValue::Real(0);
    CallDllFunction(index, static_cast<int32_t>(args.size()), args.data(), &result);
    std::string text = DescribeValue(&result);
    ScriptValue::Free(&result);
    // The vector is this function's own copy, and its values are freed here after the result has
    // been turned into text; a caller must not use string values it passed in again.
    for (ScriptValue& arg : args)
        ScriptValue::Free(&arg);
    return text;
}

// The values differ from each other (Reals(3) is 1, 2, 3), so arguments passed in the wrong order
// change a weighted sum.
std::vector<ScriptValue> Reals(int32_t count)
{
    std::vector<ScriptValue> values;
    for (int32_t i = 1; i <= count; ++i)
        values.push_back(Num(i));
    return values;
}

}  // namespace

TEST_F(ExtensionTest, RoutinesAnswerRealsStringsMixedKindsAndSixteenArguments)
{
    const int32_t add = Define("extcalc.dll", "ext_add", "rr");
    const int32_t hello = Define("extcalc.dll", "ext_hello", "s", true);
    const int32_t mix = Define("extcalc.dll", "ext_mix", "rsrs", true);
    const int32_t sum16 = Define("extcalc.dll", "ext_sum16", "rrrrrrrrrrrrrrrr");
    const int32_t none = Define("extcalc.dll", "ext_null", "", true);
    const int32_t echo = Define("lib/extcalc.so", "ext_echo", "s", true);
    // Stops the test at a failed binding; otherwise -1 would go into the table below and look like
    // the unknown index case.
    for (int32_t index : {add, hello, mix, sum16, none, echo})
        ASSERT_GE(index, 0);
    // The string results also check the order in which mixed kinds arrive: "1.5|a|-2|b" holds each
    // argument in its place. Extension_DllCount() as an index is one past the last definition.
    const struct {
        int32_t index;
        std::vector<ScriptValue> args;
        const char* expected;
    } cases[] = {
        {add, {Num(2), Num(3.5)}, "r:5.5"},
        {hello, {Str("bar")}, "s:hello, bar"},
        {mix, {Num(1.5), Str("a"), Num(-2), Str("b")}, "s:1.5|a|-2|b"},
        // 1*1 + 2*2 + ... + 16*16
        {sum16, Reals(16), "r:1496"},
        // A routine answering no text gives the empty string.
        {none, {}, "s:"},
        // Kinds that do not match the declaration: a real goes as its text, a string as 0.
        {echo, {Num(3.5)}, "s:3.50"},
        {add, {Str("7"), Num(1)}, "r:1"},
        // A count other than the definition's and an unknown index call nothing.
        {add, {Num(1)}, "r:0"},
        {Extension_DllCount(), {}, "r:0"},
        {-1, {}, "r:0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CallDescribed(c.index, c.args), c.expected) << c.index;
}

// The refusals are a routine or library that does not exist, paths that leave the game folder, any
// absolute path, a link, too many arguments, and a string among more than four arguments.
TEST_F(ExtensionTest, DefinitionsThatCannotBindAnswerMinusOne)
{
    // This path lies inside the game folder and is refused all the same, so being absolute is
    // enough. Both paths are kept in locals because the table below stores only their c_str()
    // pointers.
    const std::string absoluteInside = m_areas.Game() + "/extcalc.so";
    const std::string outside = Outside();
    // The name link.so has no folder part and looks harmless; only following the link shows that
    // the file lies outside the game folder.
    std::filesystem::create_symlink(Outside(), m_areas.Game() + "/link.so");
    const struct {
        const char* library;
        const char* routine;
        const char* kinds;
    } cases[] = {
        {"extcalc.dll", "ext_missing", ""},
        {"absent.dll", "ext_add", "rr"},
        {"../extcalc.dll", "ext_add", "rr"},
        {"lib/../../extcalc.so", "ext_add", "rr"},
        {outside.c_str(), "ext_add", "rr"},
        {absoluteInside.c_str(), "ext_add", "rr"},
        {"link.so", "ext_add", "rr"},
        {"extcalc.dll", "ext_sum16", "rrrrrrrrrrrrrrrrr"},
        {"extcalc.dll", "ext_sum5", "rrrrs"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Define(c.library, c.routine, c.kinds), -1) << c.library << " " << c.routine;
    // A refused definition must not take up an index, or the indexes of later definitions would
    // shift.
    EXPECT_EQ(Extension_DllCount(), 0);
    // The ".dll" ending in any case means ".so".
    EXPECT_GE(Define("extcalc.DLL", "ext_add", "rr"), 0);
}

// The library's handle finds the routines of the libraries it depends on too: "system" from the
// data file ran the shell. A routine is taken only when the game's own library defines it; the
// others are refused with a line naming them.
TEST_F(ExtensionTest, ARoutineOnlyALibraryItDependsOnDefinesIsRefused)
{
    for (const char* routine : {"system", "printf", "malloc", "dlopen"}) {
        SCOPED_TRACE(routine);
        // Starts at 0, a valid index, so the -1 expected below can only come from Define.
        int32_t index = 0;
        const std::string console = ConsoleOf([&index, routine] { index = Define("extcalc.dll", routine, "s"); });
        EXPECT_EQ(index, -1);
        EXPECT_NE(console.find(std::string("Extension function ") + routine + " not found: " + routine +
                               " is not defined in the library itself"),
                  std::string::npos)
            << console;
    }
    EXPECT_EQ(Extension_DllCount(), 0);
    // The library itself loads and its own routine binds, so the refusals above were due to the
    // routines and not to the library.
    EXPECT_GE(Define("extcalc.dll", "ext_echo", "s", true), 0);
}

// The names packgame and the run-time agree on: a library's name on this system, and the names
// that stay inside the folder they are written to.
TEST(ExtensionNamesTest, LibraryFileNamesAndPlainNames)
{
    // Only a ".dll" at the very end is replaced, in any case and even when nothing precedes it;
    // "calc.dllx" and "dll" stay as they are. Two leading dots are fine in a plain name, but a
    // slash, a backslash, "." or ".." alone and the empty name are not.
    const struct {
        const char* name;
        const char* library;
        bool plain;
    } cases[] = {
        {"calc.dll", "calc.so", true},     {"CALC.Dll", "CALC.so", true}, {".dll", ".so", true},
        {"dll", "dll", true},              {"calc.dl", "calc.dl", true},  {"calc.dllx", "calc.dllx", true},
        {"calc.so", "calc.so", true},      {"..calc", "..calc", true},    {"", "", false},
        {".", ".", false},                 {"..", "..", false},           {"lib/calc.dll", "lib/calc.so", false},
        {"lib\\calc.dll", "lib\\calc.so", false},
    };
    // The two functions are independent: "lib/calc.dll" is still turned into "lib/calc.so"
    // although it is not a plain name.
    for (const auto& c : cases) {
        EXPECT_EQ(Extension_LibraryFileName(c.name), c.library) << c.name;
        EXPECT_EQ(Extension_IsPlainName(c.name), c.plain) << c.name;
    }
}

// ext_count answers how often it was called since the library was loaded, so its number shows
// whether two definitions use the same loaded copy.
TEST_F(ExtensionTest, TwoDefinitionsShareOneLibraryStateAndOneClose)
{
    // Both names lead to the same file, extcalc.so in the game folder, so the calls below count 1,
    // 2, 3 across the two indexes.
    const int32_t first = Define("extcalc.dll", "ext_count", "");
    const int32_t second = Define("extcalc.so", "ext_count", "");
    EXPECT_EQ(CallDescribed(first, {}), "r:1");
    EXPECT_EQ(CallDescribed(second, {}), "r:2");
    EXPECT_EQ(CallDescribed(first, {}), "r:3");
    // Taken for the dlopen check below, which needs the path of the file that was really loaded.
    // RTLD_NOLOAD makes dlopen answer null when the library is not in memory, instead of loading
    // it.
    const std::string path = Extension_LibraryPath("extcalc.dll");
    FreeDllByName("extcalc.dll");
    EXPECT_EQ(CallDescribed(first, {}), "r:0");
    EXPECT_EQ(CallDescribed(second, {}), "r:0");
    // Closed once for both definitions: the loader no longer holds it.
    EXPECT_EQ(dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
    // Freeing a library that is already closed must leave the table usable for the next
    // definition.
    FreeDllByName("extcalc.dll");
    // Bound again, the library starts afresh; the freed definitions stay silent.
    const int32_t third = Define("extcalc.dll", "ext_count", "");
    // The count is back at 1, which shows that the library was really unloaded; a copy still in
    // memory would answer 4.
    EXPECT_EQ(CallDescribed(third, {}), "r:1");
    // The new definition has not taken over the freed index. If it had, this call would reach
    // ext_count and answer 2.
    EXPECT_EQ(CallDescribed(first, {}), "r:0");
}

// With calls off the result is real 0 whatever was declared, unlike a routine that runs and gives
// no text, which answers an empty string.
TEST_F(ExtensionTest, CallsOffAnswerARealZeroEvenForAStringResult)
{
    const int32_t hello = Define("extcalc.dll", "ext_hello", "s", true);
    const int32_t count = Define("extcalc.dll", "ext_count", "");
    // Set after both definitions are bound, so it is the call and not the binding that is tested
    // here.
    g_Options.extensionsOff = 1;
    EXPECT_EQ(CallDescribed(hello, {Str("bar")}), "r:0");
    EXPECT_EQ(CallDescribed(count, {}), "r:0");
    g_Options.extensionsOff = 0;
    // Nothing was called meanwhile.
    EXPECT_EQ(CallDescribed(count, {}), "r:1");
}

// The steps run in order and build on each other. Definitions that fail take no index, so the
// first good one gets 0 and the next four get 1 to 4, the numbers the external_call steps use.
TEST_F(ExtensionTest, TheBuiltinsBindCallAndFree)
{
    // In external_define the fifth argument is the number of arguments and their kinds follow, 0
    // for real and 1 for string; the first step declares two but gives one kind. The numbered
    // forms take the kinds first and the result kind last. An index of 0.2 is taken as 0, and
    // three arguments for the two of ext_add call nothing.
    RunSteps({
        {"external_define", {Str("extcalc.dll"), Str("ext_add"), Num(0), Num(0), Num(2), Num(0)}, "r:0",
         "Wrong number of arguments to external_define()"},
        {"external_define", {Str("extcalc.dll"), Str("ext_sum5"), Num(0), Num(0), Num(5), Num(0), Num(0), Num(1), Num(0),
                             Num(0)},
         "r:0", "DLL functions with more than 4 arguments cannot have string arguments"},
        {"external_define", {Str("extcalc.dll"), Str("ext_missing"), Num(0), Num(0), Num(0)}, "r:-1",
         "Error defining an external function."},
        {"external_define1", {Str("../extcalc.dll"), Str("ext_hello"), Num(1), Num(1)}, "r:-1",
         "Error defining an external function."},
        {"external_define2", {Num(3), Str("ext_add"), Num(0), Num(0), Num(0)}, "r:-1",
         "Error defining an external function."},
        {"external_define", {Str("extcalc.dll"), Str("ext_add"), Num(1), Num(0), Num(2), Num(0), Num(0)}, "r:0"},
        {"external_call", {Num(0), Num(2), Num(3.5)}, "r:5.5"},
        {"external_call2", {Num(0.2), Num(1), Num(2)}, "r:3"},
        {"external_call3", {Num(0), Num(1), Num(2), Num(3)}, "r:0"},
        {"external_define1", {Str("extcalc.dll"), Str("ext_hello"), Num(1), Num(1)}, "r:1"},
        {"external_call1", {Num(1), Str("bar")}, "s:hello, bar"},
        {"external_define4", {Str("extcalc.dll"), Str("ext_mix"), Num(0), Num(1), Num(0), Num(1), Num(1)}, "r:2"},
        {"external_call4", {Num(2), Num(1), Str("x"), Num(2), Str("y")}, "s:1|x|2|y"},
        {"external_define5", {Str("extcalc.dll"), Str("ext_sum5"), Num(0)}, "r:3"},
        {"external_call5", {Num(3), Num(1), Num(1), Num(1), Num(1), Num(1)}, "r:15"},
        {"external_define0", {Str("extcalc.dll"), Str("ext_count"), Num(0)}, "r:4"},
        {"external_call0", {Num(4)}, "r:1"},
        {"external_call", {Num(4)}, "r:2"},
        {"external_free", {Str("extcalc.dll")}, nullptr},
        {"external_call0", {Num(4)}, "r:0"},
        {"external_call", {Num(0), Num(2), Num(3.5)}, "r:0"},
    });
}

TEST_F(ExtensionTest, MoreThanSixteenDeclaredArgumentsAreRefused)
{
    // Scripts cannot pass the 22 arguments this takes; the handler refuses it all the same.
    std::vector<ScriptValue> args = {Str("extcalc.dll"), Str("ext_sum16"), Num(0), Num(0), Num(17)};
    // Adds one kind for each of the 17 declared arguments, so the list is complete at 5 + 17 = 22
    // values. The refusal is then due to the limit and not to a wrong number of arguments.
    for (int32_t i = 0; i < 17; ++i)
        args.push_back(Num(0));
    // Calls the handler directly, past the script compiler.
    ScriptValue result = CallHandlerDirect(F_ExternalDefine, std::move(args));
    EXPECT_EQ(DescribeValue(&result), "r:0");
    EXPECT_NE(TakeError().find("DLL functions can have at most 16 arguments"), std::string::npos);
    EXPECT_EQ(Extension_DllCount(), 0);
}

TEST_F(ExtensionTest, TheExternalBuiltinsFollowTheEventsUnlessRestricted)
{
    // Each row is a name and its argument count, where -1 stands for any number. The rows before
    // and after the external functions pin down their place in the order of registration.
    static const RegisteredBuiltin kRows[] = {
        {"event_perform_object", 3}, {"external_define", -1},  {"external_call", -1},    {"external_free", 1},
        {"external_define0", 3},     {"external_call0", 1},    {"external_define1", 4},  {"external_call1", 2},
        {"external_define2", 5},     {"external_call2", 3},    {"external_define3", 6},  {"external_call3", 4},
        {"external_define4", 7},     {"external_call4", 5},    {"external_define5", 3},  {"external_call5", 6},
        {"external_define6", 3},     {"external_call6", 7},    {"external_define7", 3},  {"external_call7", 8},
        {"external_define8", 3},     {"external_call8", 9},    {"window_handle", 0},
    };
    ExpectRegisteredInOrder(kRows);
    SkipMemoryCheck();
    // The table has to be emptied first; the names registered by SetUp would otherwise still be
    // found and hide the effect of the option.
    Code_Function_Free();
    // Must be set before InitMiscFunctions, since the option decides which functions are
    // registered.
    g_Options.restrictedExternals = 1;
    InitMiscFunctions();
    int32_t id = -1;
    EXPECT_FALSE(Code_Function_Find("external_define", &id));
    EXPECT_FALSE(Code_Function_Find("external_call8", &id));
    // This one is registered after the external functions, so the option leaves out just those and
    // does not cut the list short.
    EXPECT_TRUE(Code_Function_Find("window_handle", &id));
    g_Options.restrictedExternals = 0;
    // Leaves an empty table for the next test: SetUp registers the family only when
    // external_define is not found, and would otherwise add it on top of the rows left here.
    Code_Function_Free();
}
