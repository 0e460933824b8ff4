// Operands and expected results of the operator tables: what to push, and what the instruction
// must leave (an item of a type, or a run-time error text).
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "VM/VMTestSupport.h"

// In a namespace of their own: the short names (S, I, Item ...) would clash with other tests' helpers.
namespace vm_cases {

// An item to push: a written type with a number or a text; a variable of a given kind.
struct Item {
    uint8_t type;
    double number = 0;
    int64_t integer = 0;
    const char* text = nullptr;
    uint32_t kind = VALUE_REAL;  // variables
};

inline Item D(double v)
{
    return {VM_TYPE_DOUBLE, v};
}
inline Item F(double v)
{
    return {VM_TYPE_FLOAT, v};
}
inline Item I(int32_t v)
{
    return {VM_TYPE_INT, 0, v};
}
inline Item L(int64_t v)
{
    return {VM_TYPE_LONG, 0, v};
}
inline Item B(bool v)
{
    return {VM_TYPE_BOOL, 0, v ? 1 : 0};
}
inline Item S(const char* text)
{
    return {VM_TYPE_STRING, 0, 0, text};
}
// A type whose item carries no data (8 to 15).
inline Item None(uint8_t type)
{
    return {type};
}
inline Item V(double v)
{
    return {VM_TYPE_VAR, v, 0, nullptr, VALUE_REAL};
}
inline Item VI(int32_t v)
{
    return {VM_TYPE_VAR, 0, v, nullptr, VALUE_INT32};
}
inline Item VL(int64_t v)
{
    return {VM_TYPE_VAR, 0, v, nullptr, VALUE_INT64};
}
inline Item VS(const char* text)
{
    return {VM_TYPE_VAR, 0, 0, text, VALUE_STRING};
}
inline Item VKind(uint32_t kind)
{
    return {VM_TYPE_VAR, 0, 0, nullptr, kind};
}

inline void PushItem(CVMHarness& h, const Item& item)
{
    switch (item.type) {
    case VM_TYPE_DOUBLE:
        h.PushDouble(item.number);
        return;
    case VM_TYPE_FLOAT:
        h.PushFloat(static_cast<float>(item.number));
        return;
    case VM_TYPE_INT:
        h.PushInt(static_cast<int32_t>(item.integer));
        return;
    case VM_TYPE_LONG:
        h.PushLong(item.integer);
        return;
    case VM_TYPE_BOOL:
        h.PushBool(item.integer != 0);
        return;
    case VM_TYPE_STRING:
        h.PushText(item.text);
        return;
    case VM_TYPE_VAR:
        break;
    default:
        return;  // no data
    }
    ScriptValue value = ScriptValue::Undefined();
    switch (item.kind) {
    case VALUE_REAL:
        value = ScriptValue::Real(item.number);
        break;
    case VALUE_STRING:
        value = ScriptValue::String(item.text);
        break;
    case VALUE_INT32:
        value.kind = VALUE_INT32;
        value.i32 = static_cast<int32_t>(item.integer);
        break;
    case VALUE_INT64:
        value.kind = VALUE_INT64;
        value.i64 = item.integer;
        break;
    case VALUE_ARRAY:
        value.kind = VALUE_ARRAY;
        value.array = ScriptArray::Create(nullptr);
        break;
    case VALUE_PTR:
        value.kind = VALUE_PTR;
        value.ptr = &value;
        break;
    default:
        value.kind = item.kind;  // undefined, or a kind no value has
        break;
    }
    h.PushVar(value);
}

// What an instruction must leave: an item of a type (for v: a variable of a kind) or an error.
struct Expect {
    uint8_t type;
    double number = 0;
    int64_t integer = 0;
    const char* text = nullptr;
    uint32_t kind = VALUE_REAL;
    const char* error = nullptr;
};

inline Expect RD(double v)
{
    return {VM_TYPE_DOUBLE, v};
}
inline Expect RF(double v)
{
    return {VM_TYPE_FLOAT, v};
}
inline Expect RI(int32_t v)
{
    return {VM_TYPE_INT, 0, v};
}
inline Expect RL(int64_t v)
{
    return {VM_TYPE_LONG, 0, v};
}
inline Expect RB(bool v)
{
    return {VM_TYPE_BOOL, 0, v ? 1 : 0};
}
inline Expect RS(const char* text)
{
    return {VM_TYPE_STRING, 0, 0, text};
}
inline Expect RV(double v)
{
    return {VM_TYPE_VAR, v, 0, nullptr, VALUE_REAL};
}
inline Expect RVI(int32_t v)
{
    return {VM_TYPE_VAR, 0, v, nullptr, VALUE_INT32};
}
inline Expect RVL(int64_t v)
{
    return {VM_TYPE_VAR, 0, v, nullptr, VALUE_INT64};
}
inline Expect RVS(const char* text)
{
    return {VM_TYPE_VAR, 0, 0, text, VALUE_STRING};
}
inline Expect Err(const char* text)
{
    Expect e{VM_TYPE_NONE};
    e.error = text;
    return e;
}

// Checks the top item against the expectation and drops it. `what` names the case. Unless
// `below` is set, the item must be the only one on the stack.
inline void CheckTop(CVMHarness& h, const Expect& expect, const std::string& what, bool below = false)
{
    SCOPED_TRACE(what);
    if (below) {
        ASSERT_GE(h.Depth(), g_VMStackItemSize[expect.type]);
    } else {
        ASSERT_EQ(h.Depth(), g_VMStackItemSize[expect.type]);
    }
    switch (expect.type) {
    case VM_TYPE_DOUBLE:
        if (std::isnan(expect.number)) {
            EXPECT_TRUE(std::isnan(h.TopDouble()));
        } else {
            EXPECT_DOUBLE_EQ(h.TopDouble(), expect.number);
        }
        break;
    case VM_TYPE_FLOAT:
        EXPECT_FLOAT_EQ(h.TopFloat(), static_cast<float>(expect.number));
        break;
    case VM_TYPE_INT:
    case VM_TYPE_BOOL:
        EXPECT_EQ(h.TopInt(), expect.integer);
        break;
    case VM_TYPE_LONG:
        EXPECT_EQ(h.TopLong(), expect.integer);
        break;
    case VM_TYPE_STRING:
        EXPECT_STREQ(h.TopText(), expect.text);
        break;
    case VM_TYPE_VAR: {
        const ScriptValue& value = h.TopVar();
        ASSERT_EQ(value.Kind(), expect.kind);
        if (expect.kind == VALUE_REAL) {
            EXPECT_DOUBLE_EQ(value.real, expect.number);
        } else if (expect.kind == VALUE_INT32) {
            EXPECT_EQ(value.i32, expect.integer);
        } else if (expect.kind == VALUE_INT64) {
            EXPECT_EQ(value.i64, expect.integer);
        } else if (expect.kind == VALUE_STRING) {
            EXPECT_STREQ(value.text, expect.text);
        }
        break;
    }
    default:
        break;
    }
    h.Drop(expect.type);
}

// Checks that the instruction reported the error; the stack must be empty again.
inline void CheckError(CVMHarness& h, const Expect& expect, const std::string& what, size_t depthAfter = 0)
{
    SCOPED_TRACE(what);
    EXPECT_TRUE(g_WatchError);
    EXPECT_STREQ(VM_LastErrorText(), expect.error);
    EXPECT_EQ(h.Depth(), depthAfter);
    g_WatchError = false;
    VM_ClearLastError();
}

}  // namespace vm_cases
