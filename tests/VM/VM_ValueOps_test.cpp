/*
 * Checks the arithmetic that compiled code does between a script value and a constant, writing
 * into a result value. The operators are wrapped to one shape, so the same loops can run them over
 * tables of operands. The operators differ in what they do with an operand that is not a real:
 * scaling copies it and raises a fatal error, subtraction copies it silently, and addition counts
 * numbers and undefined but refuses texts. ErrorOf gives the error text, empty when there was
 * none, and tells whether it was fatal.
 */
#include "VM/VM_ValueOps.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <string>

#include "VM/CompiledErrorSupport.h"

namespace {

using ValueOpsTest = CompiledErrorTest;

using Operator = std::function<void(ScriptValue* result, const ScriptValue* value)>;

// The additions take their constant before the value and the others after it; the wrappers hide
// that difference from the tables below.
const Operator kMul3 = [](ScriptValue* r, const ScriptValue* v) { ScriptValue_MulAssignInt(r, v, 3); };
const Operator kSub3 = [](ScriptValue* r, const ScriptValue* v) { ScriptValue_SubAssignInt(r, v, 3); };
const Operator kDiv4 = [](ScriptValue* r, const ScriptValue* v) { ScriptValue_DivAssignReal(r, v, 4.0); };
const Operator kAdd5 = [](ScriptValue* r, const ScriptValue* v) { ScriptValue_AddIntValue(r, 5, v); };
const Operator kAddHalf = [](ScriptValue* r, const ScriptValue* v) { ScriptValue_AddRealValue(r, 0.5, v); };

// Builds a value from raw bits and a raw kind word, which may carry tag bits. It is not fit for
// texts, whose bits would have to be a real pointer; those come from ScriptValue::String.
ScriptValue OfKind(uint32_t kind, uint64_t bits)
{
    ScriptValue v = ScriptValue::Real(0);
    v.bits = bits;
    v.kind = kind;
    return v;
}

TEST_F(ValueOpsTest, RealOperandsGiveRealResults)
{
    // The operators are held by reference to the constants above, which outlive the table. Names
    // repeat, so the trace adds the operand to tell rows apart: -2 / 4 = -0.5 is the second "div".
    const struct {
        const char* name;
        const Operator& op;
        double operand;
        double expected;
    } cases[] = {
        {"mul", kMul3, 2.5, 7.5},         {"mul by k", kMul3, -1, -3},    {"sub", kSub3, 10, 7},
        {"div", kDiv4, 1000, 250},        {"div", kDiv4, -2, -0.5},       {"add int", kAdd5, 100, 105},
        {"add int", kAdd5, -5.25, -0.25}, {"add real", kAddHalf, 2, 2.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.operand));
        CValueHolder operand(ScriptValue::Real(c.operand));
        CValueHolder result(ScriptValue::Real(0));
        const std::string error = ErrorOf([&] { c.op(result.get(), operand.get()); });
        EXPECT_EQ(error, "");
        EXPECT_EQ(result->kind, VALUE_REAL);
        EXPECT_DOUBLE_EQ(result->real, c.expected);
        EXPECT_EQ(operand->real, c.operand);  // the operand is never changed
    }
}

TEST_F(ValueOpsTest, DivisionByZeroFollowsDoubleDivision)
{
    CValueHolder result(ScriptValue::Real(0));
    for (const double x : {1.0, -1.0, 0.0}) {
        CValueHolder operand(ScriptValue::Real(x));
        ScriptValue_DivAssignReal(result.get(), operand.get(), 0.0);
        EXPECT_EQ(result->kind, VALUE_REAL);
        // NaN compares unequal to everything, itself included, so 0 / 0 needs its own check. The
        // other two give plus and minus infinity, which do compare equal.
        if (x == 0)
            EXPECT_TRUE(std::isnan(result->real));
        else
            EXPECT_EQ(result->real, x / 0.0);
    }
}

TEST_F(ValueOpsTest, NonRealOperandsOfTheScalingOperatorsAreFatal)
{
    const struct {
        const Operator& op;
        const char* error;
    } cases[] = {{kMul3, "invalid type for *="}, {kDiv4, "invalid type for /="}};
    // The result starts as a real 0, so finding the operand's kind in it shows that the copy was
    // made even though the error was raised.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        for (const uint32_t kind : {uint32_t{VALUE_STRING}, uint32_t{VALUE_UNDEFINED}, uint32_t{VALUE_INT32}}) {
            CValueHolder operand(kind == VALUE_STRING ? ScriptValue::String("7") : OfKind(kind, 7));
            CValueHolder result(ScriptValue::Real(0));
            bool fatal = false;
            const std::string error = ErrorOf([&] { c.op(result.get(), operand.get()); }, &fatal);
            EXPECT_NE(error.find(c.error), std::string::npos) << kind << ": " << error;
            EXPECT_TRUE(fatal) << kind;
            EXPECT_EQ(result->Kind(), kind);  // a copy of the operand
            if (kind == VALUE_STRING) {
                EXPECT_STREQ(result->text, "7");
                // The copy must have a text block of its own: result and operand are held
                // separately, and a shared block would be released twice.
                EXPECT_NE(result->text, operand->text);
                EXPECT_STREQ(operand->text, "7");
            }
        }
    }
}

TEST_F(ValueOpsTest, SubtractionPassesAnythingButAPlainRealThrough)
{
    CValueHolder text(ScriptValue::String("armour"));
    CValueHolder result(ScriptValue::Real(1));
    EXPECT_EQ(ErrorOf([&] { kSub3(result.get(), text.get()); }), "");
    ASSERT_EQ(result->Kind(), VALUE_STRING);
    EXPECT_STREQ(result->text, "armour");
    EXPECT_NE(result->text, text->text);  // an own copy

    // A real that owns a container keeps its value and its tag; an int32 passes through too.
    for (const ScriptValue source :
         {OfKind(VALUE_REAL | VALUE_TAG_MAP, std::bit_cast<uint64_t>(4.0)), OfKind(VALUE_INT32, 9)}) {
        // The whole kind word is compared, tag included, and the raw bits rather than a number,
        // since the int32 has no real to read. Subtracting 3 from the tagged 4 would show as
        // changed bits.
        CValueHolder operand(source);
        kSub3(result.get(), operand.get());
        EXPECT_EQ(result->kind, operand->kind);
        EXPECT_EQ(result->bits, operand->bits);
    }
}

TEST_F(ValueOpsTest, AdditionsGiveRealsAndRefuseStrings)
{
    // A refused text counts as 0: the result is still a real 5, written although the error is
    // fatal. A string without text is refused just like "12", and undefined adds nothing but
    // raises no error.
    const struct {
        const char* name;
        ScriptValue operand;
        double expected;  // 5 + the operand
        const char* error;
    } cases[] = {
        {"int32", OfKind(VALUE_INT32, 7), 12, nullptr},
        {"int64", OfKind(VALUE_INT64, 40), 45, nullptr},
        {"undefined", ScriptValue::Undefined(), 5, nullptr},
        {"string", ScriptValue::String("12"), 5, "unable to add a number to string"},
        {"empty string", ScriptValue::String(nullptr), 5, "unable to add a number to string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CValueHolder operand(c.operand);
        CValueHolder result(ScriptValue::String("old"));  // released, not leaked
        bool fatal = false;
        const std::string error = ErrorOf([&] { kAdd5(result.get(), operand.get()); }, &fatal);
        EXPECT_EQ(result->kind, VALUE_REAL);
        EXPECT_EQ(result->real, c.expected);
        if (c.error == nullptr) {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_TRUE(fatal);
        }
    }
}

// With one value as both result and operand, an operator must read the operand before it
// overwrites or releases the result: 6 * 2 = 12, 12 - 2 = 10, 10 + 0.5 = 10.5. The text case is
// the strictest, as releasing the result first would destroy the very text to be copied.
TEST_F(ValueOpsTest, TheResultMayBeTheOperandItself)
{
    CValueHolder value(ScriptValue::Real(6));
    ScriptValue_MulAssignInt(value.get(), value.get(), 2);
    EXPECT_EQ(value->real, 12);
    ScriptValue_SubAssignInt(value.get(), value.get(), 2);
    EXPECT_EQ(value->real, 10);
    ScriptValue_AddRealValue(value.get(), 0.5, value.get());
    EXPECT_EQ(value->real, 10.5);
    CValueHolder text(ScriptValue::String("kept"));
    ScriptValue_SubAssignInt(text.get(), text.get(), 1);
    EXPECT_STREQ(text->text, "kept");
}

}  // namespace
