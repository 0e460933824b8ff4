#include "DebugClient_Values.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "DebugClient_Wire.h"
#include "Value/Code_Value.h"

std::string DebugClient_FormatReal(double value)
{
    char text[64];
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    else
        std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

std::string DebugClient_FormatValue(const ScriptValue& value)
{
    switch (value.Kind()) {
    case VALUE_REAL:
        return DebugClient_FormatReal(value.real);
    case VALUE_STRING:
        return "\"" + std::string(value.text != nullptr ? value.text : "") + "\"";
    case VALUE_INT32:
        return std::to_string(value.i32);
    case VALUE_INT64:
        return std::to_string(value.i64);
    default:
        return "undefined";
    }
}

std::string DebugClient_ReadValue(CWireReader* reply)
{
    const uint32_t kind = reply->U32() & VALUE_KIND_MASK;
    char text[64];
    switch (kind) {
    case VALUE_REAL:
        return DebugClient_FormatReal(reply->F64());
    case VALUE_STRING:
        return "\"" + reply->String() + "\"";
    case VALUE_INT64:
        return std::to_string(static_cast<int64_t>(reply->U64()));
    case VALUE_INT32:
        return std::to_string(reply->S32());
    case VALUE_ARRAY:
        std::snprintf(text, sizeof text, "array 0x%" PRIx64, reply->U64());
        return text;
    case VALUE_PTR:
        std::snprintf(text, sizeof text, "ptr 0x%" PRIx64, reply->U64());
        return text;
    default:
        return "undefined";
    }
}
