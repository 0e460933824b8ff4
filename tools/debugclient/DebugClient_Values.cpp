/*
 * Turns game values into the text the session prints, either from a ScriptValue in memory or from
 * bytes of a runner's reply. Reals and strings come out alike by both paths. The reply readers
 * advance one shared CWireReader and report no failure themselves, so callers check Failed()
 * afterwards, as Watch does.
 */
#include "DebugClient_Values.h"

#include <cmath>
#include <cstdio>

#include "DebugClient_Wire.h"
#include "Support/Support_ShownText.h"
#include "Value/Code_Value.h"

// GlobalNote compares an answer with "0" and FirstInstancesRunning parses ids as plain digits, so
// whole reals must print without a point or exponent.
std::string DebugClient_FormatReal(double value)
{
    // The finite and 1e15 checks keep the cast to long long in range: 3.0 gives 3, 2.5 gives 2.5,
    // 1e15 gives 1e+15.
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
        return "\"" + Support_ShownText(value.text != nullptr ? value.text : "") + "\"";
    case VALUE_INT32:
        return std::to_string(value.i32);
    case VALUE_INT64:
        return std::to_string(value.i64);
    default:
        return "undefined";
    }
}

// Each case must consume its whole payload, even one it doesn't show, because AskGame and
// ReadArray read the next value from where this stops.
std::string DebugClient_ReadValue(CWireReader* reply, uint64_t* array)
{
    if (array != nullptr)
        *array = 0;
    const uint32_t kind = reply->U32() & VALUE_KIND_MASK;
    switch (kind) {
    case VALUE_REAL:
        return DebugClient_FormatReal(reply->F64());
    case VALUE_STRING:
        return "\"" + Support_ShownText(reply->String()) + "\"";
    case VALUE_INT64:
        return std::to_string(static_cast<int64_t>(reply->U64()));
    case VALUE_INT32:
        return std::to_string(reply->S32());
    case VALUE_ARRAY: {
        const uint64_t reference = reply->U64();
        if (array != nullptr)
            *array = reference;
        return "array";
    }
    case VALUE_PTR:
        reply->U64();
        return "ptr";
    default:
        return "undefined";
    }
}

std::string DebugClient_ReadArray(CWireReader* reply)
{
    constexpr uint32_t kShownElements = 10;
    reply->U64();
    const uint32_t rows = reply->U32();
    reply->U32();
    const uint32_t count = reply->U32();
    std::string shown;
    for (uint32_t r = 0; r < count && !reply->Failed(); ++r) {
        const uint32_t length = reply->U32();
        std::string row = rows == 1 ? "array[" + std::to_string(length) + "] {" : "{";
        for (uint32_t c = 0; c < length && !reply->Failed(); ++c) {
            // Elements past the tenth are still read, to bring the reader to the next row; a
            // nested array shows only as "array".
            const std::string value = DebugClient_ReadValue(reply);
            if (c < kShownElements)
                row += (c == 0 ? " " : ", ") + value;
            else if (c == kShownElements)
                row += ", ...";
        }
        row += length == 0 ? "}" : " }";
        shown += (r == 0 ? "" : ", ") + row;
    }
    if (rows == 1 && count == 1)
        return shown;
    if (rows == 0)
        return "array[0] {}";
    // With 3 rows of which 2 were sent: array[3][] { { 1 }, { 2 }, ... }.
    return "array[" + std::to_string(rows) + "][] { " + shown + (count < rows ? ", ... }" : " }");
}
