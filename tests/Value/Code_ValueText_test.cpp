/*
 * Checks the text that script values turn into when AppendText writes them. Most tests go through
 * TextOf, which starts with no buffer, lets AppendText allocate one and frees it afterwards; the
 * last test passes its own small buffer to watch the capacity change. The fixture compares the
 * memory in use before and after each test, so values holding a text or an array are released even
 * when only their printed form matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "Value/ValueTestSupport.h"

namespace {

using ValueTextTest = ValueMemoryTest;

TEST_F(ValueTextTest, RealsPrintAsIntegersOnlyWhenWhole)
{
    struct Case {
        double x;
        const char* text;
    };
    // A whole number prints without decimals only strictly between -2^63 and 2^63. So 1e18 prints
    // as an integer, while 1e19 and both limits fall back to two decimals like any fraction.
    const Case cases[] = {
        {3, "3"},
        {-12, "-12"},
        {-0.0, "0"},
        {2.5, "2.50"},
        {0.5, "0.50"},
        {3.14159, "3.14"},
        {-2.75, "-2.75"},
        {1e18, "1000000000000000000"},
        {1e19, "10000000000000000000.00"},
        {9223372036854775808.0, "9223372036854775808.00"},  // 2^63: past the 64-bit range
        {-9223372036854775808.0, "-9223372036854775808.00"},
        {9223372036854774784.0, "9223372036854774784"},  // the largest double below 2^63
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const Case& c : cases) {
        const ScriptValue v = ScriptValue::Real(c.x);
        EXPECT_EQ(TextOf(&v), c.text) << c.x;
    }
    const ScriptValue huge = ScriptValue::Real(std::numeric_limits<double>::max());
    // The largest double is about 1.8e308, which takes 309 digits before the point, then the point
    // and two decimals.
    EXPECT_EQ(TextOf(&huge).size(), 309u + 3u);
}

TEST_F(ValueTextTest, OtherKindsPrintByTheirOwnForms)
{
    ScriptValue int64 = ScriptValue::Undefined();
    int64.kind = VALUE_INT64;
    int64.i64 = INT64_MIN;
    ScriptValue int32 = ScriptValue::Undefined();
    int32.kind = VALUE_INT32;
    int32.bits = 0xABCDEF00FFFFFFF9ull;  // only the low word counts
    ScriptValue tagged = ScriptValue::Real(12);
    tagged.kind |= VALUE_TAG_MAP;
    ScriptValue strange = ScriptValue::Undefined();
    strange.kind = 7;
    CValueHolder text(ScriptValue::String("hello"));
    CValueHolder none(ScriptValue::String(nullptr));
    const ScriptValue undefined = ScriptValue::Undefined();

    EXPECT_EQ(TextOf(&int64), "-9223372036854775808");
    // The low word 0xFFFFFFF9 read as a signed 32-bit number is -7.
    EXPECT_EQ(TextOf(&int32), "-7");
    EXPECT_EQ(TextOf(&tagged), "12");
    EXPECT_EQ(TextOf(&strange), "");
    EXPECT_EQ(TextOf(text.get()), "hello");
    EXPECT_EQ(TextOf(none.get()), "");
    EXPECT_EQ(TextOf(&undefined), "undefined");
}

TEST_F(ValueTextTest, ArraysPrintTheirRowsOneAfterAnother)
{
    CValueHolder rows;
    FillRows(rows.get(), {{1, 2}, {3}});
    // Commas stand only between the elements of one row. Nothing separates rows, so the 2 ending
    // row 0 and the 3 of row 1 run together as 23.
    EXPECT_EQ(TextOf(rows.get()), "{ 1,23 }");

    CValueHolder nested;
    const ScriptValue text = ScriptValue::String("s");
    ScriptValue::SetElement(nested.get(), rows.get(), 0);
    ScriptValue::SetElement(nested.get(), &text, 1);
    EXPECT_EQ(TextOf(nested.get()), "{ { 1,23 },s }");
    ScriptValue copy = text;
    ScriptValue::Free(&copy);

    CValueHolder empty;
    empty->kind = VALUE_ARRAY;
    empty->array = nullptr;
    EXPECT_EQ(TextOf(empty.get()), "{  }");
}

TEST_F(ValueTextTest, AnArrayHoldingItselfPrintsWithoutEndlessRecursion)
{
    ScriptValue self = ScriptValue::Undefined();
    const ScriptValue one = ScriptValue::Real(1);
    ScriptValue::SetElement(&self, &one, 0);
    ScriptValue::SetElement(&self, &self, 1);  // the record now holds a reference to itself
    EXPECT_EQ(TextOf(&self), "{ 1,{ ... } }");
    // The record counts two references, one from self and one from its own element 1. Free drops
    // only one, so without this store the record would stay allocated and the fixture's memory
    // check would fail.
    ScriptValue::SetElement(&self, &one, 1);  // breaks the cycle so the record can go
    ScriptValue::Free(&self);
}

TEST_F(ValueTextTest, TheBufferGrowsByDoublingOrToWhatThePieceNeeds)
{
    size_t capacity = 8;
    char* buffer = static_cast<char*>(MEM_ALLOC_CLEAR(capacity));
    char* cursor = buffer;
    const ScriptValue a = ScriptValue::Real(12345);  // 5 characters fit in 8
    ScriptValue::AppendText(&cursor, &buffer, &capacity, &a);
    EXPECT_EQ(capacity, 8u);
    ScriptValue::AppendText(&cursor, &buffer, &capacity, &a);  // 10 + 1 > 8: doubled
    EXPECT_EQ(capacity, 16u);
    CValueHolder longText(ScriptValue::String("a piece much longer than twice the capacity"));
    ScriptValue::AppendText(&cursor, &buffer, &capacity, longText.get());
    // 10 characters are in use and the piece has 43, so 55 are asked for. Doubling 16 to 32 would
    // not have been enough.
    EXPECT_EQ(capacity, 10u + std::strlen(longText->text) + 2);
    EXPECT_STREQ(buffer, "1234512345a piece much longer than twice the capacity");
    // The cursor rests on the terminator, where the next piece would start.
    EXPECT_EQ(cursor, buffer + std::strlen(buffer));
    MEM_FREE(buffer);
}

}  // namespace
