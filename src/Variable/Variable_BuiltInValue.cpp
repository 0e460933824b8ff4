/*
 * Turns script values into the integers, flags, texts and indexes that builtin setters need, with
 * the numeric rules all built on BuiltIn_Real or BuiltIn_Float.
 */
#include "Variable/Variable_BuiltInValue.h"

#include "Code/Code_Operator.h"

int32_t BuiltIn_Round(const ScriptValue* value)
{
    return Code_RoundToInt32(BuiltIn_Real(value));
}

int32_t BuiltIn_RoundFloat(const ScriptValue* value)
{
    return Code_RoundToInt32(BuiltIn_Float(value));
}

bool BuiltIn_NonZero(const ScriptValue* value)
{
    return BuiltIn_RoundFloat(value) != 0;
}

bool BuiltIn_ByRounding(const ScriptValue* value)
{
    // Unlike BuiltIn_NonZero, negatives are off: -1 fails here but passes there.
    return BuiltIn_Round(value) >= 1;
}

bool BuiltIn_ByHalf(const ScriptValue* value)
{
    return BuiltIn_Real(value) > 0.5;
}

const char* BuiltIn_Text(const ScriptValue* value)
{
    if (value == nullptr || value->Kind() != VALUE_STRING)
        return nullptr;
    return value->text != nullptr ? value->text : "";
}

int32_t BuiltIn_Slot(int32_t index, int32_t count)
{
    // With a count of 8, both -1 and 8 give 0; a count of 0 also gives 0.
    return index >= 0 && index < count ? index : 0;
}

bool BuiltIn_ResultText(ScriptValue* out, const char* text)
{
    *out = ScriptValue::String(text);
    return true;
}
