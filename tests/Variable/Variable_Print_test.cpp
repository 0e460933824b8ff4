/*
 * Checks the text that Variable_PrintValue and CVariableList::Print send to a console. Small
 * builders make values of kinds that have no maker used here, and Printed collects the output of
 * one value in a TextConsole. Long arrays are cut short, an array that contains itself comes to an
 * end, and list lines escape the name but not the value.
 */
#include "Variable/Variable_Main.h"

#include <gtest/gtest.h>

#include <string>

#include "Code/Code_Variable.h"
#include "Variable/VariableTestSupport.h"

namespace {

std::string Printed(const ScriptValue& value)
{
    TextConsole console;
    Variable_PrintValue(&console, &value);
    return console.text;
}

// Adds bits to the kind word beside VALUE_REAL, so the kind no longer equals the plain one.
ScriptValue Tagged(uint32_t tag, double v)
{
    ScriptValue value = ScriptValue::Real(v);
    value.kind |= tag;
    return value;
}

// Starting from real 0 leaves no field unset before the kind and the number are replaced.
ScriptValue Int32(int32_t v)
{
    ScriptValue value = ScriptValue::Real(0);
    value.kind = VALUE_INT32;
    value.i32 = v;
    return value;
}

ScriptValue Int64(int64_t v)
{
    ScriptValue value = ScriptValue::Real(0);
    value.kind = VALUE_INT64;
    value.i64 = v;
    return value;
}

TEST(VariablePrint, ScalarKinds)
{
    struct Case {
        ScriptValue value;
        const char* text;
    };
    // A real prints as an integer when it is whole and fits 32 signed bits: -2147483648 just fits,
    // while 4294967296 does not and gets six decimals like 2.5. An Int64 prints in full whatever
    // its size.
    const Case cases[] = {
        {ScriptValue::Real(3), "3"},
        {ScriptValue::Real(-2147483648.0), "-2147483648"},
        {ScriptValue::Real(2.5), "2.500000"},
        {ScriptValue::Real(4294967296.0), "4294967296.000000"},  // integral, beyond 32 bits
        {ScriptValue::Undefined(), "undefined"},
        {Int32(-7), "-7"},
        {Int64(1LL << 40), "1099511627776"},
        {Tagged(VALUE_TAG_MAP, 3), ""},  // the whole kind word decides
    };
    for (const Case& c : cases)
        EXPECT_EQ(Printed(c.value), c.text);

    ScriptValue text = ScriptValue::String("hi");
    EXPECT_EQ(Printed(text), "\"hi\"");
    ScriptValue::Free(&text);
}

TEST(VariablePrint, ArraysShowThirtyRowsOfThirty)
{
    CVariableList list;
    const ScriptValue one = ScriptValue::Real(1);
    list.SetVar(100001, 1, &one);  // row 0: { 0, 1 }
    const std::string small = Printed(list.Find(100001)->value);
    EXPECT_EQ(small, "{ { 0 ,1},   }");

    // The index packs row and column into one number. Column 30 makes each row 31 long, so rows
    // and elements both exceed the limit of 30 by one.
    for (int32_t row = 0; row < 31; ++row)
        list.SetVar(100002, row * ARRAY_ROW_STRIDE + 30, &one);  // 31 rows of 31
    const std::string big = Printed(list.Find(100002)->value);
    // The first element has no comma before it; 29 more follow, and the dots stand for the 31st.
    std::string row = "{ 0";
    for (int i = 1; i < 30; ++i)
        row += " ,0";
    row += " ... },  ";
    std::string expected = "{ ";
    for (int i = 0; i < 30; ++i)
        expected += row;
    // These dots stand for the 31st row.
    expected += " ...  }";
    EXPECT_EQ(big, expected);
}

TEST(VariablePrint, AnArrayHoldingItselfEnds)
{
    CVariableList list;
    const ScriptValue one = ScriptValue::Real(1);
    list.SetVar(100001, 0, &one);
    ScriptValue whole = ScriptValue::Undefined();
    // Index -1 hands out the array itself and not an element.
    ASSERT_TRUE(list.GetVar(100001, -1, &whole));
    list.SetVar(100001, 0, &whole);  // a[0] = a
    // Drops only the local hold; the array is still held by the list and by its own first element.
    ScriptValue::Free(&whole);

    const std::string text = Printed(list.Find(100001)->value);
    // The inner occurrence is cut to this form; following it would never end.
    EXPECT_NE(text.find("{ ... }"), std::string::npos);

    // Break the cycle so the record can be freed.
    list.SetVar(100001, 0, &one);
}

TEST(VariablePrint, ListLinesGoBucketByBucket)
{
    const int32_t a = Code_Variable_FindOrAdd("__vt_print_a");
    CVariableList list;
    const ScriptValue five = ScriptValue::Real(5);
    list.SetVar(a, -1, &five);
    list.SetVar(a + 1, -1, &five);
    TextConsole console;
    list.Print(&console);
    const std::string first = "__vt_print_a(" + std::to_string(a) + ") = 5\n";
    // The second id is not registered by this test, so its name is whatever the name table answers
    // for it.
    const std::string second = std::string(Code_Variable_GetName(a + 1)) + "(" + std::to_string(a + 1) + ") = 5\n";
    // Bucket a & 63 comes before bucket (a + 1) & 63 unless a + 1 wraps to bucket 0.
    EXPECT_EQ(console.text, ((a + 1) & 63) != 0 ? first + second : second + first);
}

// A variable's name comes from the data file: one that holds a terminal command is shown escaped,
// while its value, the game's own, is printed as it stands.
TEST(VariablePrint, ANameFromTheDataFileIsShownEscaped)
{
    // Remembered so that the name added next can be taken out of the table at the end.
    const int32_t names = Code_Variable_Count();
    const int32_t id = Code_Variable_FindOrAdd("__vt_print_\x1b[31m");
    CVariableList list;
    ScriptValue text = ScriptValue::String("red\x1b[31m");
    list.SetVar(id, -1, &text);
    ScriptValue::Free(&text);
    TextConsole console;
    list.Print(&console);
    // In the name the escape byte becomes the four characters \x1b; in the value it stays a single
    // byte.
    EXPECT_EQ(console.text, "__vt_print_\\x1b[31m(" + std::to_string(id) + ") = \"red\x1b[31m\"\n");
    // Only the value, quotes included, comes through OutputGameText; the name and the rest of the
    // line do not.
    EXPECT_EQ(console.gameText, "\"red\x1b[31m\"");
    // Emptied first, so that no variable is left under an id whose name is about to go.
    list.Clear();
    Code_Variable_Truncate(names);
}

}  // namespace
