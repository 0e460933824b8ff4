// One call of a data-structure builtin: its argument count and kinds checked, ids looked up in
// their pools, and the result written. Every problem is reported through the run-time error
// reporter as a non-fatal error and the handler then returns with its result as preset; no
// argument that was not passed is ever read.
#pragma once

#include <cstdint>

#include "Value/Code_Value.h"
#include "Support/Support_DSIdTable.h"

// The error of an id that names no structure of the builtin's kind.
extern const char* const kDsNoSuchIndex;

// Reports a non-fatal run-time error.
void Ds_Report(const char* message);

// An id as scripts pass it, a whole real within 32 bits, read without a call: rounding and
// truncation both leave it as it is. False for anything else (which CDsCall's full readers take).
inline bool Ds_WholeId(const ScriptValue& arg, int32_t* out)
{
    if (arg.Kind() != VALUE_REAL || !(arg.real >= -2147483648.0 && arg.real <= 2147483647.0))
        return false;
    const auto whole = static_cast<int32_t>(arg.real);
    if (static_cast<double>(whole) != arg.real)
        return false;
    *out = whole;
    return true;
}

class CDsCall {
public:
    CDsCall(ScriptValue* result, int32_t argc, ScriptValue* args) : m_result(result), m_argc(argc), m_args(args) {}
    CDsCall(const CDsCall&) = delete;
    CDsCall& operator=(const CDsCall&) = delete;

    int32_t Count() const { return m_argc; }
    // False, after "<name> :: Illegal argument count", unless exactly `count` (at least `least`)
    // arguments came.
    bool Expect(int32_t count) { return m_argc == count || ReportCount(count); }
    bool ExpectAtLeast(int32_t least);

    // Argument i as a number (a real, a 32- or 64-bit integer); false after the type error.
    bool Real(int32_t i, double* out);
    // The same rounded to nearest (ties to even) or truncated toward zero, saturated to 32 bits.
    bool Rounded(int32_t i, int32_t* out);
    bool Truncated(int32_t i, int32_t* out);
    // Arguments first .. first + n - 1 into out[0 .. n - 1]; false after the first type error.
    bool Reals(int32_t first, int32_t n, double* out);
    bool RoundedAll(int32_t first, int32_t n, int32_t* out);
    // Boolean arguments: true at 0.5 or more.
    bool Flag(int32_t i, bool* out);
    // Argument i as a text; the empty string gives "". False after the type error.
    bool Text(int32_t i, const char** out);
    // Argument i as it came (any kind).
    const ScriptValue* Value(int32_t i) const { return &m_args[i]; }

    // The container that argument i names in the table (rounded, or truncated); nullptr after the
    // type error or kDsNoSuchIndex. `id`, when given, receives the id read.
    template <typename T>
    [[gnu::always_inline]] T* Find(CDsIdTable<T>& table, int32_t i, bool truncate = false, int32_t* id = nullptr)
    {
        int32_t read = 0;
        if (!Ds_WholeId(m_args[i], &read) && !(truncate ? Truncated(i, &read) : Rounded(i, &read)))
            return nullptr;
        if (id != nullptr)
            *id = read;
        T* item = table.Get(read);
        if (item == nullptr)
            Ds_Report(kDsNoSuchIndex);
        return item;
    }
    // Expect(count), then the container named by the first argument.
    template <typename T> [[gnu::always_inline]] T* Target(CDsIdTable<T>& table, int32_t count)
    {
        return Expect(count) ? Find(table, 0) : nullptr;
    }

    // The result becomes the real, an untagged copy of the value (nullptr: left as preset), or a
    // string that takes over a memory-manager text block (nullptr: the empty string).
    void SetReal(double x)
    {
        if (!OwnsNothing(*m_result))
            ScriptValue::Free(m_result);
        *m_result = ScriptValue::Real(x);
    }
    [[gnu::always_inline]] void SetCopy(const ScriptValue* value)
    {
        if (value != nullptr && value != m_result && OwnsNothing(*value) && OwnsNothing(*m_result)) {
            // Neither holds a text or an array: the copy is the payload and the kind, untagged.
            m_result->bits = value->Kind() == VALUE_UNDEFINED ? 0 : value->bits;
            m_result->kind = value->kind & ~VALUE_TAG_MASK;
            return;
        }
        SetCopyOfAny(value);
    }
    void SetText(char* block);
    ScriptValue* Result() { return m_result; }

private:
    bool NumberAt(int32_t i, double* out);
    // False after the argument count error (Expect with a count other than the one passed).
    bool ReportCount(int32_t count);
    void SetCopyOfAny(const ScriptValue* value);
    static bool OwnsNothing(const ScriptValue& value)
    {
        return value.Kind() != VALUE_STRING && value.Kind() != VALUE_ARRAY;
    }
    ScriptValue* m_result;
    int32_t m_argc;
    ScriptValue* m_args;
};
