// Variables by name: a table of calls through the builtin table on a real instance (globals, the
// instance's own variables and its builtin variables, array elements, index and name checks),
// and calls from compiled code on both execution paths.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Function/MiscTestSupport.h"
#include "Variable/Variable_BuiltIn.h"

namespace {

// Builtin variables of the test: x read and written through the instance, id read-only.
bool GetX(CGameInstance* instance, int32_t, ScriptValue* out)
{
    *out = ScriptValue::Real(instance->i_x);
    return true;
}
bool SetX(CGameInstance* instance, int32_t, const ScriptValue* value)
{
    // Takes the real member without looking at the value's kind, so a test may only assign numbers
    // to x; the one row that gets here passes 30.
    instance->i_x = static_cast<float>(value->real);
    return true;
}
bool GetId(CGameInstance* instance, int32_t, ScriptValue* out)
{
    *out = ScriptValue::Real(instance->i_id);
    return true;
}

// "<number>" for a real, "s:<text>" for a string, "array" or "k<kind>" for anything else.
std::string Describe(const ScriptValue& value)
{
    // "%g" drops trailing zeros, so 5.0 becomes "5" and the tables can state plain integers. It
    // keeps six significant digits: 1000000 would come out as "1e+06", so an id compared through
    // this text has to stay below that.
    if (value.Kind() == VALUE_REAL) {
        char text[64];
        std::snprintf(text, sizeof text, "%g", value.real);
        return text;
    }
    if (value.Kind() == VALUE_STRING)
        return std::string("s:") + (value.text != nullptr ? value.text : "");
    if (value.Kind() == VALUE_ARRAY)
        return "array";
    return "k" + std::to_string(value.Kind());
}

// One element (packed index) of a variable of a list; "missing" when the variable is not there.
std::string ElementOf(CVariableList* list, const char* name, int32_t index)
{
    // One name id serves both the globals and the lists of instances, so a name can be known and
    // still be missing from the given list; Exists settles that. Index -1 stands for the whole
    // variable, and an element [a, b] is packed as a * 32000 + b.
    const int32_t id = Code_Variable_Find(name);
    if (id < 0 || !list->Exists(id))
        return "missing";
    // Starts as a real 0 so that Describe and Free below have a valid value to work on whatever
    // GetVar does.
    ScriptValue value = ScriptValue::Real(0);
    list->GetVar(id, index, &value);
    // Describe copies the characters into its own string, which has to happen before Free gives up
    // the value they belong to.
    const std::string text = Describe(value);
    ScriptValue::Free(&value);
    return text;
}

// One row of a table: a builtin to call and what must come of it. The row owns none of its texts,
// so a result built at run time, such as the id's, must live in a local that outlasts RunCalls.
// With a null error the call must report nothing at all, which is stricter than leaving the report
// unchecked.
struct VariableCall {
    const char* name;
    std::vector<ScriptValue> args;
    const char* result;  // nullptr: not checked
    const char* error;   // part of the report ("FATAL: " for a fatal one), nullptr for none
};

class MiscVariableTest : public MiscWorldTest {
protected:
    void SetUp() override
    {
        MiscWorldTest::SetUp();
        // The builtin table is shared by the whole process. Clearing it after the base set-up
        // leaves x and id as its only entries, whatever was registered before.
        Variable_ClearBuiltIns();
        Variable_AddBuiltIn("x", GetX, SetX);
        // The null setter makes id read-only: an assignment by name is dropped without a report,
        // and the next read still gives the instance's id.
        Variable_AddBuiltIn("id", GetId, nullptr);
    }
    void TearDown() override
    {
        // Takes the test's getters and setters out again, so that they don't stay behind for tests
        // of other fixtures in the same process.
        Variable_ClearBuiltIns();
        MiscWorldTest::TearDown();
    }

    // Runs the rows in order against the same state, so a later row sees what the earlier ones
    // stored; moving a row can change what others must expect. The checks don't stop the run, so
    // one wrong row still lets the rest be tried. A null self means a call without a calling
    // instance.
    void RunCalls(CGameInstance* self, std::vector<VariableCall> calls)
    {
        for (size_t k = 0; k < calls.size(); ++k) {
            VariableCall& call = calls[k];
            const std::string what = "call " + std::to_string(k) + ": " + call.name;
            // The arguments are moved out of the row, which is why the table is taken by value;
            // call.args must not be read after this.
            ScriptValue result = CallOn(self, call.name, std::move(call.args));
            if (call.result != nullptr) {
                EXPECT_EQ(Describe(result), call.result) << what;
            }
            ScriptValue::Free(&result);
            // Taken for each row, even one whose result isn't checked, so that the report of a
            // refused call doesn't turn up in the row after it.
            const std::string error = TakeError();
            if (call.error == nullptr) {
                EXPECT_EQ(error, "") << what;
            } else {
                // Looks for a part of the report only, so a row can name just the "FATAL: " mark
                // or the words that matter and leave the rest of the wording open.
                EXPECT_NE(error.find(call.error), std::string::npos) << what << " reported: " << error;
            }
        }
    }
};

TEST_F(MiscVariableTest, GlobalsByName)
{
    const int32_t object = MakeObject("obj_a", -1);
    Prepare();
    CGameInstance* self = Create(object);
    // Indexes are rounded to the nearest whole number: 2.4 and 1.6 both reach element 2 of m, so
    // the text written by the one is read by the other. Each index must stay below 32000 by
    // itself, since a packed 32000 would be the same number as row 1, column 0.
    RunCalls(self, {
                       {"variable_global_exists", {S("n")}, "0", nullptr},
                       {"variable_global_array_set", {S("n"), R(1), R(2)}, "0", nullptr},
                       // A plain set of a variable that holds an array goes into element 0.
                       {"variable_global_set", {S("n"), R(5)}, "0", nullptr},
                       {"variable_global_get", {S("n")}, "5", nullptr},
                       {"variable_global_exists", {S("n")}, "1", nullptr},
                       {"variable_global_array_get", {S("n"), R(0)}, "5", nullptr},
                       {"variable_global_array_get", {S("n"), R(1)}, "2", nullptr},
                       {"variable_global_array2_set", {S("m"), R(2), R(3), R(7)}, "0", nullptr},
                       {"variable_global_array2_get", {S("m"), R(2), R(3)}, "7", nullptr},
                       {"variable_global_array_set", {S("m"), R(2.4), S("t")}, "0", nullptr},
                       {"variable_global_array_get", {S("m"), R(1.6)}, "s:t", nullptr},
                       {"variable_global_set", {S("s"), S("text")}, "0", nullptr},
                       {"variable_global_get", {S("s")}, "s:text", nullptr},
                       // Indexes: 31999 is the last, negatives are refused and change nothing.
                       {"variable_global_array_get", {S("n"), R(31999)}, "0", nullptr},
                       {"variable_global_array_get", {S("n"), R(32000)}, "0", "Array index >= 32000"},
                       {"variable_global_array2_get", {S("m"), R(0), R(32000)}, "0", "Array index >= 32000"},
                       {"variable_global_array2_set", {S("m"), R(32000), R(0), R(1)}, "0", "Array index >= 32000"},
                       {"variable_global_array_set", {S("n"), R(-1), R(9)}, "0", "Negative array index"},
                       {"variable_global_array_get", {S("n"), R(-1)}, "0", "Negative array index"},
                       {"variable_global_array2_set", {S("n"), R(0), R(-2), R(9)}, "0", "Negative array index"},
                       {"variable_global_get", {S("n")}, "5", nullptr},
                       // Names: a text that is no name, other kinds, wrong counts and index kinds.
                       {"variable_global_get", {S("my var")}, "0", "\"my var\" is not a variable name"},
                       {"variable_global_set", {S("9lives"), R(1)}, "0", "is not a variable name"},
                       {"variable_global_set", {R(3), R(1)}, "0", "variable name must be a string"},
                       {"variable_global_exists", {S("my var")}, "0", nullptr},
                       {"variable_global_exists", {S("")}, "0", nullptr},
                       {"variable_global_exists", {R(1)}, "0", "variable name must be a string"},
                       {"variable_global_get", {}, "0", "Illegal argument count"},
                       {"variable_global_array2_set", {S("m"), R(1), R(2)}, "0", "Illegal argument count"},
                       {"variable_global_array_get", {S("n"), S("0")}, "0", "FATAL: "},
                   });
    CVariableList* globals = Variable_Globals();
    // Read whole, n is still an array: setting it to 5 by name replaced element 0 and not the
    // variable.
    EXPECT_EQ(ElementOf(globals, "n", -1), "array");
    EXPECT_EQ(ElementOf(globals, "n", 0), "5");
    // Row 2, column 3 is packed as 2 * 32000 + 3 = 64003. The one-index calls use row 0, so their
    // element 2 is plain 2.
    EXPECT_EQ(ElementOf(globals, "m", 64003), "7");
    EXPECT_EQ(ElementOf(globals, "m", 2), "s:t");
    // A refused name is not added to the name table either, so bad input from a script leaves no
    // entries behind.
    EXPECT_EQ(Code_Variable_Find("my var"), -1);
    EXPECT_EQ(Code_Variable_Find("9lives"), -1);
}

TEST_F(MiscVariableTest, ExistenceTestsNeitherAddNamesNorReadTheValue)
{
    Prepare();
    // Must not occur in any other test or script of this program: once something adds the name,
    // the lookup after the loop finds it and the test fails.
    const char* kName = "misc_never_used_name";
    // Runs with the option off and on. If the existence test read the value, the second round
    // would report an unset variable, and RunCalls accepts no report here.
    for (bool reportUnset : {false, true}) {
        const uint8_t saved = g_GameOptions.reportUnsetVariables;
        g_GameOptions.reportUnsetVariables = reportUnset ? 1 : 0;
        RunCalls(nullptr, {{"variable_global_exists", {S(kName)}, "0", nullptr}});
        // The option is global, so it is put back within the round. The checks in RunCalls don't
        // leave this function early, so the line is reached after a failed row too.
        g_GameOptions.reportUnsetVariables = saved;
    }
    EXPECT_EQ(Code_Variable_Find(kName), -1);

    // A global that holds no array exists, and reading it by name reads it whole.
    const ScriptValue four = R(4);
    // Index -1 stores the value as the variable itself; index 0 would address an element, and the
    // rows below need a variable without an array.
    Variable_SetGlobal(Code_Variable_FindOrAdd("plain"), -1, &four);
    RunCalls(nullptr, {
                          {"variable_global_exists", {S("plain")}, "1", nullptr},
                          {"variable_global_get", {S("plain")}, "4", nullptr},
                          // Indexing a variable that holds no array stays the fatal error.
                          {"variable_global_array_get", {S("plain"), R(1)}, nullptr, "FATAL: "},
                      });
}

TEST_F(MiscVariableTest, TheCallingInstancesVariablesByName)
{
    const int32_t object = MakeObject("obj_a", -1);
    Prepare();
    CGameInstance* self = Create(object, 12, 34);
    // A named local, because the table keeps only a pointer to its characters.
    const std::string id = std::to_string(self->i_id);
    // bag is written with one index and read with two: element 2 and element [0, 2] are the same.
    // The rows for x start from the 12 given to Create, so 30 can only come from the set between
    // the two reads.
    RunCalls(self, {
                       {"variable_local_exists", {S("hp")}, "0", nullptr},
                       {"variable_local_set", {S("hp"), R(10)}, "0", nullptr},
                       {"variable_local_get", {S("hp")}, "10", nullptr},
                       {"variable_local_exists", {S("hp")}, "1", nullptr},
                       {"variable_local_array_set", {S("bag"), R(2), S("z")}, "0", nullptr},
                       {"variable_local_array_get", {S("bag"), R(2)}, "s:z", nullptr},
                       {"variable_local_array2_get", {S("bag"), R(0), R(2)}, "s:z", nullptr},
                       {"variable_local_array2_set", {S("grid"), R(1), R(1), R(6)}, "0", nullptr},
                       {"variable_local_array2_get", {S("grid"), R(1), R(1)}, "6", nullptr},
                       {"variable_local_array_get", {S("grid"), R(32000)}, "0", "Array index >= 32000"},
                       {"variable_local_array_set", {S("grid"), R(-5), R(1)}, "0", "Negative array index"},
                       // Builtin variables go through their getter and setter; read-only ones stay.
                       {"variable_local_exists", {S("x")}, "1", nullptr},
                       {"variable_local_get", {S("x")}, "12", nullptr},
                       {"variable_local_set", {S("x"), R(30)}, "0", nullptr},
                       {"variable_local_get", {S("x")}, "30", nullptr},
                       {"variable_local_set", {S("id"), R(5)}, "0", nullptr},
                       {"variable_local_get", {S("id")}, id.c_str(), nullptr},
                       {"variable_local_get", {S("a-b")}, "0", "is not a variable name"},
                       {"variable_local_set", {R(0), R(1)}, "0", "variable name must be a string"},
                       {"variable_local_array_get", {S("bag")}, "0", "Illegal argument count"},
                   });
    // Read from the field itself, which shows that the set went through SetX and did not create an
    // ordinary variable called x.
    EXPECT_EQ(self->i_x, 30.0f);
    EXPECT_EQ(ElementOf(self->GetVariables(), "hp", -1), "10");
    // Row 1, column 1 is packed as 1 * 32000 + 1 = 32001.
    EXPECT_EQ(ElementOf(self->GetVariables(), "grid", 32001), "6");
    // The name hp is known by now, so "missing" here means that the globals hold no such variable.
    EXPECT_EQ(ElementOf(Variable_Globals(), "hp", -1), "missing");

    // Without a calling instance nothing is read or written.
    RunCalls(nullptr, {
                          {"variable_local_set", {S("hp"), R(1)}, "0", nullptr},
                          {"variable_local_get", {S("hp")}, "0", nullptr},
                          {"variable_local_get", {S("x")}, "0", nullptr},
                          {"variable_local_exists", {S("x")}, "0", nullptr},
                          {"variable_local_exists", {S("hp")}, "0", nullptr},
                      });
}

using MiscVariableScriptTest = MiscEngineTest;

TEST_P(MiscVariableScriptTest, CompiledCodeReadsAndWritesByName)
{
    const int32_t a = MakeObject("obj_a", -1);
    const int32_t b = MakeObject("obj_b", -1);
    Prepare();
    CGameInstance* self = Create(a);
    CGameInstance* other = Create(b);
    std::string error;
    // q is 5 + 1 = 6, which shows that compiled code sees a global set by name. e is 1 * 10 + 0 =
    // 10, so one number carries both existence answers. Inside the with block the calling instance
    // is the one of obj_b, so tag must land there and not on self.
    ASSERT_TRUE(Run("global.g = 4; r = variable_global_get('g'); variable_global_set('n', 5); q = global.n + 1;"
                    "hp = 3; h = variable_local_get('hp'); variable_local_array_set('list', 1, 8); l = list[1];"
                    "e = variable_local_exists('hp') * 10 + variable_local_exists('nothing_here');"
                    "with (obj_b) variable_local_array_set('tag', 0, 7);",
                    self, &error))
        << error;
    EXPECT_EQ(TakeError(), "");
    EXPECT_EQ(WorldReal(self, "r"), 4);
    EXPECT_EQ(WorldReal(self, "q"), 6);
    EXPECT_EQ(WorldReal(self, "h"), 3);
    EXPECT_EQ(WorldReal(self, "l"), 8);
    EXPECT_EQ(WorldReal(self, "e"), 10);
    EXPECT_EQ(ElementOf(other->GetVariables(), "tag", 0), "7");
    EXPECT_EQ(ElementOf(self->GetVariables(), "tag", 0), "missing");

    // The compiler refuses wrong argument counts.
    EXPECT_FALSE(Run("variable_global_get('a', 1);", self, &error));
    // A wrong count in source text fails at compile time with this message; the "Illegal argument
    // count" of the tables comes from calls that bypass the compiler.
    EXPECT_NE(error.find("Wrong number of arguments to function or script."), std::string::npos) << error;
    TakeError();
}

// A plain set leaves a plain variable plain (and makes a new one plain), so the script's own
// arithmetic on it goes on; only a variable that holds an array takes the value into element 0.
TEST_P(MiscVariableScriptTest, APlainSetKeepsAPlainVariablePlain)
{
    const int32_t a = MakeObject("obj_a", -1);
    Prepare();
    CGameInstance* self = Create(a);
    std::string error;
    // hits goes 1, 50, 51 and hp goes 3, 7, 8. bag already holds an array, so 4 goes into element
    // 0 and element 2 keeps its 9, giving b = 13.
    ASSERT_TRUE(Run("global.hits = 1; variable_global_set('hits', 50); global.hits += 1;"
                    "variable_global_set('fresh', 7); f = global.fresh * 2;"
                    "hp = 3; variable_local_set('hp', 7); hp += 1;"
                    "bag[2] = 9; variable_local_set('bag', 4); b = bag[0] + bag[2];",
                    self, &error))
        << error;
    EXPECT_EQ(TakeError(), "");
    // Asked for whole: had the set by name turned hits into an array, this would read "array" and
    // not "51".
    EXPECT_EQ(ElementOf(Variable_Globals(), "hits", -1), "51");
    EXPECT_EQ(WorldReal(self, "f"), 14);
    EXPECT_EQ(WorldReal(self, "hp"), 8);
    EXPECT_EQ(WorldReal(self, "b"), 13);
    EXPECT_EQ(ElementOf(Variable_Globals(), "fresh", -1), "7");
}

// Bool supplies false and true, so each TEST_P above runs twice, once for each execution path, and
// has to give the same results on both.
INSTANTIATE_TEST_SUITE_P(Engines, MiscVariableScriptTest, testing::Bool(), MiscEngineName);

}  // namespace
