// Helpers of the builtin family tests: builtins called by name through the builtin table the way
// the virtual machine calls them, argument makers, and a fixture that catches run-time errors
// (fatal ones through the watch flag, the others through error_last) and checks that every test
// gives back the memory it took.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Code/Code_Error.h"
#include "Code/Code_Function.h"
#include "Value/Code_Value.h"
#include "Value/ValueTestSupport.h"
#include "Base/Base_CommandLineOptions.h"
#include "Function/Function_DataInterface.h"

// Argument makers: the values a script would pass.
static inline ScriptValue R(double x)
{
    return ScriptValue::Real(x);
}
static inline ScriptValue S(const char* text)
{
    return ScriptValue::String(text);
}
static inline ScriptValue OfKind(uint32_t kind, uint64_t bits = 0)
{
    ScriptValue v = ScriptValue::Real(0);
    v.bits = bits;
    v.kind = kind;
    return v;
}
// A copy of a value sharing its array record, as a pushed argument does.
static inline ScriptValue Shared(const ScriptValue& value)
{
    ScriptValue copy = ScriptValue::Undefined();
    ScriptValue::Copy(&copy, &value);
    return copy;
}

// The handler of `name` called for self (and other) with an argument block of exactly the values
// passed (none: no block), so that reading an argument that was not passed is an out-of-bounds
// read. The arguments are freed; the caller owns the result.
inline ScriptValue CallHandlerExactly(CGameInstance* self, const char* name, std::vector<ScriptValue> args)
{
    int32_t id = -1;
    EXPECT_TRUE(Code_Function_Find(name, &id)) << name;
    const size_t n = args.size();
    std::unique_ptr<ScriptValue[]> block(n > 0 ? new ScriptValue[n] : nullptr);
    for (size_t i = 0; i < n; ++i)
        block[i] = args[i];
    ScriptValue result = ScriptValue::Real(0);
    if (BuiltinEntry* entry = Code_Function_Get(id)) {
        g_CurrentBuiltin = entry;
        entry->handler(&result, self, self, static_cast<int32_t>(n), block.get());
    }
    for (ScriptValue& arg : args)
        ScriptValue::Free(&arg);
    return result;
}

// A handler called directly (not through the table) with exactly these arguments and the result
// starting as `start`; the arguments are freed, the caller owns the result.
inline ScriptValue CallHandlerDirect(BuiltinHandler handler, std::vector<ScriptValue> args,
                                     ScriptValue start = ScriptValue::Real(0))
{
    ScriptValue result = start;
    handler(&result, nullptr, nullptr, static_cast<int32_t>(args.size()), args.empty() ? nullptr : args.data());
    for (ScriptValue& arg : args)
        ScriptValue::Free(&arg);
    return result;
}

// One row of a family's registration: a name and its argument count (-1: any).
struct RegisteredBuiltin {
    const char* name;
    int32_t argCount;
};

// Checks that the rows stand in the builtin table one after the other from the first row on,
// each with its count and a handler.
template <size_t N> void ExpectRegisteredInOrder(const RegisteredBuiltin (&rows)[N])
{
    int32_t first = -1;
    ASSERT_TRUE(Code_Function_Find(rows[0].name, &first)) << rows[0].name;
    for (size_t i = 0; i < N; ++i) {
        const BuiltinEntry* entry = Code_Function_Get(first + static_cast<int32_t>(i));
        ASSERT_NE(entry, nullptr);
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(std::string(entry->name), rows[i].name);
        EXPECT_EQ(entry->argCount, rows[i].argCount);
        EXPECT_NE(entry->handler, nullptr);
    }
}

class FunctionTest : public ValueMemoryTest {
protected:
    void SetUp() override
    {
        // The table may have been emptied by another test; the family registers once per table.
        int32_t id = -1;
        if (!Code_Function_Find("string_repeat", &id))
            InitMathFunctions();
        m_showErrors = g_Options.showErrors;
        g_Options.showErrors = 0;  // no dialog: the report is read back from error_last
        Error_ResetState();
        g_WatchEvaluating = true;  // a fatal error raises the watch flag instead of ending the run
        g_WatchError = false;
        g_ArrayBoundsError = ArrayBoundsError();
        Math_SetEpsilon(0.00001);
        ValueMemoryTest::SetUp();
    }
    void TearDown() override
    {
        ValueMemoryTest::TearDown();
        g_WatchEvaluating = false;
        g_WatchError = false;
        Error_ResetState();
        g_Options.showErrors = m_showErrors;
        Math_SetEpsilon(0.00001);
    }

    // Calls a builtin as the virtual machine does: the row becomes the current builtin, the result
    // starts as real 0 and the arguments are released after the call. The caller owns the result.
    static ScriptValue Call(const char* name, std::vector<ScriptValue> args = {})
    {
        int32_t id = -1;
        EXPECT_TRUE(Code_Function_Find(name, &id)) << name;
        ScriptValue result = ScriptValue::Real(0);
        if (BuiltinEntry* entry = Code_Function_Get(id)) {
            g_CurrentBuiltin = entry;
            entry->handler(&result, nullptr, nullptr, static_cast<int32_t>(args.size()), args.data());
        }
        for (ScriptValue& arg : args)
            ScriptValue::Free(&arg);
        return result;
    }

    // A call whose result must be a real; NaN (with a failure) otherwise.
    static double Real(const char* name, std::vector<ScriptValue> args = {})
    {
        CValueHolder result(Call(name, std::move(args)));
        EXPECT_EQ(result->kind, VALUE_REAL) << name;
        return result->kind == VALUE_REAL ? result->real : std::nan("");
    }

    // A call whose result must be a string; its bytes.
    static std::string Text(const char* name, std::vector<ScriptValue> args = {})
    {
        CValueHolder result(Call(name, std::move(args)));
        EXPECT_EQ(result->kind, VALUE_STRING) << name;
        if (result->kind != VALUE_STRING || result->text == nullptr)
            return "";
        return result->text;
    }

    // The report of the last non-fatal run-time error ("" when none), and whether a fatal one
    // was raised; both are cleared by reading them.
    static std::string TakeError()
    {
        std::string text = Error_Occurred() ? Error_GetLastShown() : "";
        const bool fatal = g_WatchError;
        Error_ResetState();  // which also clears the watch flags: set them again
        g_WatchEvaluating = true;
        g_WatchError = fatal;
        return text;
    }
    static bool TakeFatal()
    {
        const bool raised = g_WatchError;
        g_WatchError = false;
        return raised;
    }

private:
    uint8_t m_showErrors = 0;
};
