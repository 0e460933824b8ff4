#include "VM/VM_ValueOps.h"

#include "Code/Code_Error.h"
#include "Value/Code_Value.h"

namespace {

// A copy of an operand that releases itself.
class CTemporary {
public:
    explicit CTemporary(const ScriptValue* source) : m_value(ScriptValue::Undefined())
    {
        if (source != nullptr)
            ScriptValue::Copy(&m_value, source);
    }
    ~CTemporary() { ScriptValue::Free(&m_value); }
    CTemporary(const CTemporary&) = delete;
    CTemporary& operator=(const CTemporary&) = delete;

    ScriptValue* get() { return &m_value; }

private:
    ScriptValue m_value;
};

// The result becomes a copy of the temporary (its old content released first).
void Store(ScriptValue* result, const ScriptValue* value)
{
    if (result == nullptr)
        return;
    ScriptValue::Free(result);
    *result = ScriptValue::Real(0);
    ScriptValue::Copy(result, value);
}

// The number a value adds to a constant: reals and integers give theirs, a string is an error.
double AddendOf(const ScriptValue* value)
{
    if (value != nullptr && value->Kind() == VALUE_STRING) {
        Error_RuntimeFatal("unable to add a number to string");
        return 0;
    }
    return Value_NumberAsReal(value);
}

// The arithmetic of *= and /=: a real operand gets `op`, any other kind is the error `message`.
template <typename Op> void ScaleReal(ScriptValue* result, const ScriptValue* value, const char* message, Op op)
{
    CTemporary temporary(value);
    ScriptValue* t = temporary.get();
    if (t->Kind() != VALUE_REAL) {
        Error_RuntimeFatal("%s", message);
    } else {
        t->real = op(t->real);
        t->kind = VALUE_REAL;  // a product is no container index
    }
    Store(result, t);
}

}  // namespace

void ScriptValue_MulAssignInt(ScriptValue* result, const ScriptValue* value, int32_t k)
{
    ScaleReal(result, value, "invalid type for *=", [k](double x) { return x * k; });
}

void ScriptValue_DivAssignReal(ScriptValue* result, const ScriptValue* value, double d)
{
    ScaleReal(result, value, "invalid type for /=", [d](double x) { return x / d; });
}

void ScriptValue_SubAssignInt(ScriptValue* result, const ScriptValue* value, int32_t k)
{
    CTemporary temporary(value);
    ScriptValue* t = temporary.get();
    if (t->kind == VALUE_REAL)
        t->real -= k;
    Store(result, t);
}

void ScriptValue_AddRealValue(ScriptValue* result, double d, const ScriptValue* value)
{
    const ScriptValue sum = ScriptValue::Real(d + AddendOf(value));
    Store(result, &sum);
}

void ScriptValue_AddIntValue(ScriptValue* result, int32_t k, const ScriptValue* value)
{
    ScriptValue_AddRealValue(result, static_cast<double>(k), value);
}
