// Helpers of the value tests: values that release themselves, arrays built from rows, and a
// fixture that checks every test gives back exactly the memory it took.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "Value/Code_Value.h"
#include "Platform/MemoryManager.h"

// A value released at the end of its scope.
struct CValueHolder {
    ScriptValue value = ScriptValue::Undefined();
    CValueHolder() = default;
    explicit CValueHolder(const ScriptValue& v) : value(v) {}
    ~CValueHolder() { ScriptValue::Free(&value); }
    CValueHolder(const CValueHolder&) = delete;
    CValueHolder& operator=(const CValueHolder&) = delete;
    ScriptValue* operator->() { return &value; }
    ScriptValue* get() { return &value; }
};

// Stores real elements row by row: rows {1,2} and {3} give [0]=1, [1]=2, [32000]=3.
inline void FillRows(ScriptValue* target, std::initializer_list<std::initializer_list<double>> rows)
{
    int32_t row = 0;
    for (const auto& line : rows) {
        int32_t column = 0;
        for (double x : line) {
            const ScriptValue element = ScriptValue::Real(x);
            ScriptValue::SetElement(target, &element, row * ARRAY_ROW_STRIDE + column++);
        }
        ++row;
    }
}

// The text form of a value.
inline std::string TextOf(const ScriptValue* value)
{
    char* buffer = nullptr;
    char* cursor = nullptr;
    size_t capacity = 0;
    ScriptValue::AppendText(&cursor, &buffer, &capacity, value);
    std::string text = buffer != nullptr ? std::string(buffer, static_cast<size_t>(cursor - buffer)) : "";
    MEM_FREE(buffer);
    return text;
}

class ValueMemoryTest : public ::testing::Test {
protected:
    void SetUp() override { m_before = MemoryManager::TotalUsed(); }
    void TearDown() override { EXPECT_EQ(MemoryManager::TotalUsed(), m_before) << "memory not given back"; }

private:
    int64_t m_before = 0;
};
