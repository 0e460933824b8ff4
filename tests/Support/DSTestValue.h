// A script value owned by a test: released when the test ends, so leak checks see only what the
// code under test keeps.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>

#include "Value/Code_Value.h"

class CTestValue {
public:
    CTestValue() : m_value(ScriptValue::Undefined()) {}
    explicit CTestValue(double real) : m_value(ScriptValue::Real(real)) {}
    explicit CTestValue(const char* text) : m_value(ScriptValue::String(text)) {}
    explicit CTestValue(const std::string& text) : m_value(ScriptValue::String(text.c_str())) {}
    ~CTestValue() { ScriptValue::Free(&m_value); }
    CTestValue(const CTestValue&) = delete;
    CTestValue& operator=(const CTestValue&) = delete;

    // A one-row array value holding the given reals.
    static void MakeArray(CTestValue* target, std::initializer_list<double> elements)
    {
        int32_t index = 0;
        for (double element : elements) {
            ScriptValue real = ScriptValue::Real(element);
            ScriptValue::SetElement(&target->m_value, &real, index++);
        }
    }

    ScriptValue* Ptr() { return &m_value; }
    const ScriptValue* Get() const { return &m_value; }

private:
    ScriptValue m_value;
};

// "r:<number>" for a real, "s:<text>" for a string, "k<kind>" for anything else: readable in
// expectation messages and easy to compare.
inline std::string DescribeValue(const ScriptValue* value)
{
    if (value == nullptr)
        return "null";
    if (value->kind == VALUE_REAL) {
        char text[64];
        std::snprintf(text, sizeof text, "r:%g", value->real);
        return text;
    }
    if (value->kind == VALUE_STRING)
        return std::string("s:") + (value->text != nullptr ? value->text : "");
    return "k" + std::to_string(value->kind);
}
