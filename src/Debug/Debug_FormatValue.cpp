/*
 * Picks the text by the value's kind, reading only the union-like field that kind names. Reals go
 * through a search for the shortest of a few fixed precisions, while the other kinds are printed
 * directly or copied. A null string gives an empty text and a null array counts as zero rows, but
 * the value pointer itself must not be null.
 */
#include "Debug/Debug_FormatValue.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "Value/Code_Value.h"

namespace {

// Whether x lies within 1e-12 of a 32-bit integer (never true outside that range).
bool NearInteger(double x)
{
    // Negated so that NaN fails too; the bound also keeps the rounded result inside what the
    // callers' int32_t cast can hold.
    if (!(x >= INT32_MIN - 0.5 && x <= INT32_MAX + 0.5))
        return false;
    return std::fabs(x - std::nearbyint(x)) < 1e-12;
}

std::string Printed(const char* format, double x)
{
    // The widest real in "%.10f" is 309 digits, its sign, the point and 10 decimals.
    char text[400];
    snprintf(text, sizeof(text), format, x);
    return text;
}

std::string FormatReal(double x)
{
    if (std::isnan(x) || std::isinf(x))
        return Printed("%f", x);
    // Printing through an integer also turns negative zero into "0".
    if (NearInteger(x)) {
        char text[16];
        snprintf(text, sizeof(text), "%d", static_cast<int32_t>(std::nearbyint(x)));
        return text;
    }
    static const struct {
        double scale;
        const char* format;
    } kSteps[] = {{1e2, "%.2f"}, {1e4, "%.4f"}, {1e6, "%.6f"}, {1e8, "%.8f"}};
    for (const auto& step : kSteps) {
        // 0.125 fails at 100 (12.5) and passes at 10000 (1250), giving "0.1250". The scaled value
        // must also fit 32 bits: 30000000.5 exceeds that at the first scale, so it falls through
        // to ten decimals.
        if (NearInteger(x * step.scale))
            return Printed(step.format, x);
    }
    return Printed("%10.10f", x);
}

}  // namespace

std::string Debug_FormatValue(const ScriptValue* value)
{
    char text[64];
    switch (value->Kind()) {
    case VALUE_REAL:
        return FormatReal(value->real);
    case VALUE_STRING:
        return value->text != nullptr ? value->text : "";
    case VALUE_INT32:
        snprintf(text, sizeof(text), "%d", value->i32);
        return text;
    case VALUE_INT64:
        snprintf(text, sizeof(text), "%" PRId64, value->i64);
        return text;
    case VALUE_ARRAY:
        snprintf(text, sizeof(text), "array[%d]", value->array != nullptr ? value->array->rowCount : 0);
        return text;
    case VALUE_PTR:
        snprintf(text, sizeof(text), "ptr 0x%" PRIx64, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(value->ptr)));
        return text;
    default:
        return "undefined";
    }
}
