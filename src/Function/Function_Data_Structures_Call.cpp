/*
 * Checks and converts a builtin's arguments for CDsCall and replaces its result. The number
 * readers rely on NumberAt, which names the offending argument in a non-fatal error and returns
 * false, so a handler can stop there. Positions are not compared with the argument count here; a
 * handler calls Expect or ExpectAtLeast before it reads.
 */
#include "Function/Function_Data_Structures_Call.h"

#include <string>

#include "Code/Code_Error.h"
#include "Code/Code_Operator.h"
#include "Function/Function_Args.h"
#include "Support/Support_DSOwnership.h"

const char* const kDsNoSuchIndex = "Data structure with index does not exist.";

namespace {

void ReportKind(int32_t i, const char* expected)
{
    // Positions count from 0 in the code but from 1 in the message: i = 0 reads as argument 1.
    const std::string text =
        std::string(Function_Name()) + " argument " + std::to_string(i + 1) + " incorrect type expecting a " + expected;
    Ds_Report(text.c_str());
}

}  // namespace

void Ds_Report(const char* message)
{
    Error_ShowAction(message, false);
}

bool CDsCall::ReportCount(int32_t count)
{
    return Function_ArgCountIs(m_argc, count);
}

bool CDsCall::ExpectAtLeast(int32_t least)
{
    // Too few is reported as any wrong count is.
    return m_argc >= least || Function_ArgCountIs(m_argc, least);
}

bool CDsCall::NumberAt(int32_t i, double* out)
{
    const ScriptValue& arg = m_args[i];
    switch (arg.Kind()) {
    case VALUE_REAL:
        *out = arg.real;
        return true;
    case VALUE_INT32:
        *out = arg.i32;
        return true;
    // Beyond 2^53 a double cannot hold every integer, so low digits of a large value may change.
    case VALUE_INT64:
        *out = static_cast<double>(arg.i64);
        return true;
    default:
        ReportKind(i, "Number");
        return false;
    }
}

bool CDsCall::Real(int32_t i, double* out)
{
    return NumberAt(i, out);
}

bool CDsCall::Rounded(int32_t i, int32_t* out)
{
    // An int32 needs no rounding and no range check, so it skips the detour through double.
    if (m_args[i].Kind() == VALUE_INT32) {
        *out = m_args[i].i32;
        return true;
    }
    double x = 0.0;
    if (!NumberAt(i, &x))
        return false;
    *out = Code_RoundToInt32(x);
    return true;
}

bool CDsCall::Truncated(int32_t i, int32_t* out)
{
    if (m_args[i].Kind() == VALUE_INT32) {
        *out = m_args[i].i32;
        return true;
    }
    double x = 0.0;
    if (!NumberAt(i, &x))
        return false;
    *out = Code_TruncateToInt32(x);
    return true;
}

bool CDsCall::Reals(int32_t first, int32_t n, double* out)
{
    // Stops at the first bad argument, so one error is reported; entries of out before it are
    // already written.
    for (int32_t k = 0; k < n; ++k) {
        if (!NumberAt(first + k, &out[k]))
            return false;
    }
    return true;
}

bool CDsCall::RoundedAll(int32_t first, int32_t n, int32_t* out)
{
    for (int32_t k = 0; k < n; ++k) {
        if (!Rounded(first + k, &out[k]))
            return false;
    }
    return true;
}

bool CDsCall::Flag(int32_t i, bool* out)
{
    // 0.4 gives false and 0.5 true; a NaN fails the comparison and gives false too.
    double x = 0.0;
    if (!NumberAt(i, &x))
        return false;
    *out = x >= 0.5;
    return true;
}

bool CDsCall::Text(int32_t i, const char** out)
{
    const ScriptValue& arg = m_args[i];
    if (arg.Kind() != VALUE_STRING) {
        ReportKind(i, "String");
        return false;
    }
    *out = arg.text != nullptr ? arg.text : "";
    return true;
}

void CDsCall::SetCopyOfAny(const ScriptValue* value)
{
    if (value == nullptr)
        return;
    // Releases what the result holds before DS_CopyUnowned writes over it.
    ScriptValue::Free(m_result);
    DS_CopyUnowned(m_result, value);
}

void CDsCall::SetText(char* block)
{
    ScriptValue::Free(m_result);
    m_result->text = block;
    m_result->flags = 0;
    m_result->kind = VALUE_STRING;
}
