/*
 * Pins three ways of comparing script values: the containers' ordering, where reals within a
 * precision tie; equality, which holds only within one kind and uses its own tolerance; and a
 * total order fit for sorting. Small helpers build values with chosen tags, kinds and raw bits,
 * and tables of pairs run through the first two comparisons. The container precision and the
 * equality tolerance outlive a test, so a test that changes one puts it back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <limits>
#include <vector>

#include "Value/ValueTestSupport.h"
#include "Function/Function_DataInterface.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The tag goes into the high bits of the kind word and the number stays as it is, so a tagged 3
// differs from a plain 3 in its kind field alone.
ScriptValue Tagged(double x, uint32_t tag)
{
    ScriptValue v = ScriptValue::Real(x);
    v.kind |= tag;
    return v;
}

// Sets all 64 payload bits whatever the kind, so a case can fill the upper half of an int32 and
// show that it does not count.
ScriptValue OfKind(uint32_t kind, uint64_t bits)
{
    ScriptValue v = ScriptValue::Undefined();
    v.kind = kind;
    v.bits = bits;
    return v;
}

// Texts point at literals: these values are compared only, never released.
ScriptValue Text(const char* text)
{
    ScriptValue v = ScriptValue::Undefined();
    v.kind = VALUE_STRING;
    v.text = const_cast<char*>(text);
    return v;
}

TEST(ValueCompare, DsCompareValuesFollowsTheContainersOrdering)
{
    struct Case {
        ScriptValue a, b;
        int expected;
    };
    // The first pair differs by 1e-10, under the default precision of 1e-8, and ties. A NaN gives
    // 1 on either side and two null texts give 1 as well, so this ordering is not antisymmetric
    // and cannot drive a sort.
    const Case cases[] = {
        {ScriptValue::Real(0.1), ScriptValue::Real(0.1000000001), 0},
        {ScriptValue::Real(1), ScriptValue::Real(2), -1},
        {ScriptValue::Real(2), ScriptValue::Real(1), 1},
        {ScriptValue::Real(1e30), ScriptValue::Real(1e30 + 1e20), 0},  // equal in single precision
        {ScriptValue::Real(kNaN), ScriptValue::Real(1), 1},
        {ScriptValue::Real(1), ScriptValue::Real(kNaN), 1},
        {ScriptValue::Real(5), Text("a"), -1},
        {Text("a"), ScriptValue::Real(5), 1},
        {Text(nullptr), Text(nullptr), 1},
        {Text("a"), Text(nullptr), 1},
        {Text("a"), Text("b"), -1},
        {Text("b"), Text("a"), 1},
        {Text("same"), Text("same"), 0},
        {Text("\xC3"), Text("a"), 1},  // bytes compare unsigned
        {Tagged(1, VALUE_TAG_MAP), ScriptValue::Real(1), 1},
        {ScriptValue::Real(1), Tagged(1, VALUE_TAG_LIST), -1},
        {ScriptValue::Undefined(), ScriptValue::Real(0), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DS_CompareValues(&c.a, &c.b), c.expected) << &c - cases;
}

TEST(ValueCompare, TheDsPrecisionIsTheMagnitudeSet)
{
    const double before = DS_GetPrecision();
    EXPECT_EQ(before, 1e-8);
    // The sign is dropped, leaving 0.5: 1 and 1.4 are 0.4 apart and tie, while 1 and 1.6 are 0.6
    // apart and keep their order.
    DS_SetPrecision(-0.5);
    EXPECT_EQ(DS_GetPrecision(), 0.5);
    const ScriptValue a = ScriptValue::Real(1), b = ScriptValue::Real(1.4), c = ScriptValue::Real(1.6);
    EXPECT_EQ(DS_CompareValues(&a, &b), 0);
    EXPECT_EQ(DS_CompareValues(&a, &c), -1);
    // Reached even when a check above fails, since EXPECT does not leave the test; the wide
    // precision would otherwise carry over into later tests.
    DS_SetPrecision(before);
}

TEST(ValueCompare, EqualsComparesWithinAKind)
{
    CValueHolder array;
    FillRows(array.get(), {{1}});
    struct Case {
        ScriptValue a, b;
        bool equal;
    };
    const Case cases[] = {
        {ScriptValue::Real(1), ScriptValue::Real(1 + 5e-6), true},
        {ScriptValue::Real(1), ScriptValue::Real(1 + 2e-5), false},
        {Tagged(3, VALUE_TAG_MAP), ScriptValue::Real(3), true},  // kinds are the low 24 bits
        {ScriptValue::Real(0), Text(nullptr), false},
        {Text("k"), Text("k"), true},
        {Text("k"), Text("K"), false},
        {Text(nullptr), Text(nullptr), true},
        {Text(nullptr), Text(""), false},
        {OfKind(VALUE_INT64, 1ull << 40), OfKind(VALUE_INT64, 1ull << 40), true},
        {OfKind(VALUE_INT64, 1ull << 40), OfKind(VALUE_INT64, 1), false},
        {OfKind(VALUE_INT32, 0xFFFF000000000005ull), OfKind(VALUE_INT32, 5), true},
        {OfKind(VALUE_PTR, 0x100000000ull), OfKind(VALUE_PTR, 0), false},  // whole 64-bit pointers
        {ScriptValue::Undefined(), ScriptValue::Undefined(), true},
        {ScriptValue::Real(INFINITY), ScriptValue::Real(INFINITY), true},  // inf - inf is NaN
        {ScriptValue::Real(INFINITY), ScriptValue::Real(-INFINITY), false},
        {ScriptValue::Real(NAN), ScriptValue::Real(NAN), false},
        {array.value, array.value, false},  // not even to itself
        {OfKind(9, 0), OfKind(9, 0), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScriptValue::Equals(&c.a, &c.b), c.equal) << &c - cases;

    ASSERT_TRUE(Math_SetEpsilon(0.5));
    const ScriptValue a = ScriptValue::Real(1), b = ScriptValue::Real(1.4);
    EXPECT_TRUE(ScriptValue::Equals(&a, &b));
    // The tolerance is put back as a literal, so it has to agree with the default the table relies
    // on: 5e-6 is inside it and 2e-5 is outside.
    ASSERT_TRUE(Math_SetEpsilon(0.00001));
}

TEST(ValueCompare, TheTotalOrderSortsEveryKindConsistently)
{
    const std::vector<ScriptValue> values = {
        Text("b"),
        ScriptValue::Real(kNaN),
        OfKind(VALUE_INT32, 3),
        ScriptValue::Real(2),
        ScriptValue::Undefined(),
        Text(nullptr),
        ScriptValue::Real(-1),
        Text("a"),
        ScriptValue::Real(-kNaN),
        Tagged(0.5, VALUE_TAG_LIST),
        ScriptValue::Real(-0.0),
        ScriptValue::Real(0.0),
        OfKind(VALUE_INT64, 1),
    };
    // A strict weak order: antisymmetric and transitive over every pair and triple.
    for (const ScriptValue& a : values) {
        EXPECT_EQ(DS_CompareValuesTotal(&a, &a), 0);
        for (const ScriptValue& b : values) {
            EXPECT_EQ(DS_CompareValuesTotal(&a, &b), -DS_CompareValuesTotal(&b, &a));
            for (const ScriptValue& c : values) {
                // Ties count here too, which a comparison with a tolerance would fail: with 0.5,
                // 1.8 ties with 1.4 and 1.4 with 1, yet 1.8 is above 1.
                if (DS_CompareValuesTotal(&a, &b) <= 0 && DS_CompareValuesTotal(&b, &c) <= 0) {
                    EXPECT_LE(DS_CompareValuesTotal(&a, &c), 0);
                }
            }
        }
    }
    std::vector<ScriptValue> sorted = values;
    // std::sort is undefined for a comparator that is not a strict weak order, hence the checks on
    // pairs and triples above.
    std::sort(sorted.begin(), sorted.end(),
              [](const ScriptValue& a, const ScriptValue& b) { return DS_CompareValuesTotal(&a, &b) < 0; });
    std::vector<std::string> order;
    for (const ScriptValue& v : sorted)
        order.push_back(TextOf(&v));
    // Stops here on a wrong size, as the indexing below needs all 13. Positions 1 and 2 hold the
    // two zeros, whose order between themselves is not pinned.
    ASSERT_EQ(order.size(), 13u);
    EXPECT_EQ(order[0], "-1");
    EXPECT_EQ(order[3], "0.50");
    EXPECT_EQ(order[4], "2");
    EXPECT_EQ(order[5], "NaN");
    EXPECT_EQ(order[6], "NaN");
    EXPECT_EQ(order[7], "");  // the null text sorts as the empty text
    EXPECT_EQ(order[8], "a");
    EXPECT_EQ(order[9], "b");
    EXPECT_EQ(order[10], "1");  // int64, kind 3
    EXPECT_EQ(order[11], "3");  // int32, kind 4
    EXPECT_EQ(order[12], "undefined");
}

}  // namespace
