// The text form of a value, appended to a growing text buffer.
#include "Value/Code_Value.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Value/Code_ArrayRecord.h"
#include "Platform/MemoryManager.h"

namespace {

// Exactly representable as a double, unlike the largest 64-bit integer, so a strict comparison
// against it keeps the integer cast in range.
constexpr double kTwoTo63 = 9223372036854775808.0;

// Works on the caller's own cursor, buffer and capacity through pointers, so a block that moved
// while growing is what the caller sees afterwards. The caller keeps ownership and frees the
// block.
class CTextSink {
public:
    CTextSink(char** cursor, char** buffer, size_t* capacity) : m_cursor(cursor), m_buffer(buffer), m_capacity(capacity)
    {
        // Without a cursor, writing starts at the beginning of the buffer, over whatever it held.
        if (*m_buffer == nullptr || *m_cursor == nullptr)
            *m_cursor = *m_buffer;
    }

    void Append(const char* piece, size_t length)
    {
        // Taken as an offset before the reallocation, because the block may move and the old
        // cursor would then point into released memory.
        const size_t used = static_cast<size_t>(*m_cursor - *m_buffer);
        if (*m_buffer == nullptr || used + length + 1 > *m_capacity) {
            // Doubling keeps many small appends cheap. The minimum covers an empty start or a long
            // piece: capacity 0 and a 5-byte piece give 7, not 0.
            size_t grown = *m_capacity * 2;
            if (used + length + 2 > grown)
                grown = used + length + 2;
            *m_buffer = static_cast<char*>(MEM_REALLOC(*m_buffer, grown));
            *m_capacity = grown;
            *m_cursor = *m_buffer + used;
        }
        std::memcpy(*m_cursor, piece, length);
        *m_cursor += length;
        **m_cursor = '\0';
    }

    void Append(const char* piece) { Append(piece, std::strlen(piece)); }

private:
    char** m_cursor;
    char** m_buffer;
    size_t* m_capacity;
};

// A real equal to its 64-bit truncation prints as that integer (so -0.0 prints 0), anything else
// with two decimals; the integer form is taken only inside the 64-bit range.
void FormatReal(double x, char* out, size_t size)
{
    // NaN is tested first so that its spelling does not depend on the C library. Then 3.0 gives
    // "3" and 2.5 gives "2.50", while infinities fail the range test and reach the last branch.
    if (std::isnan(x))
        std::snprintf(out, size, "NaN");
    else if (std::fabs(x) < kTwoTo63 && x == std::trunc(x))
        std::snprintf(out, size, "%lld", static_cast<long long>(x));
    else
        std::snprintf(out, size, "%.2f", x);
}

void AppendValue(CTextSink& sink, const ScriptValue* value, CArrayWalkPath& path);

void AppendArray(CTextSink& sink, const ScriptArray* record, CArrayWalkPath& path)
{
    // Enter refuses a record already on the path or nested too deep, which ends the recursion on
    // an array that contains itself. A refused Enter has no matching Leave; a successful one must
    // be left below, or a later sibling holding the same record would be taken for a cycle.
    if (record != nullptr && !path.Enter(record)) {
        sink.Append("{ ... }");
        return;
    }
    sink.Append("{ ");
    if (record != nullptr) {
        for (int32_t r = 0; r < record->rowCount; ++r) {
            const ScriptArrayRow& row = record->rows[r];
            for (int32_t c = 0; c < row.length; ++c) {
                if (c > 0)
                    sink.Append(",");
                AppendValue(sink, &row.values[c], path);
            }
        }
        path.Leave();
    }
    sink.Append(" }");
}

void AppendValue(CTextSink& sink, const ScriptValue* value, CArrayWalkPath& path)
{
    // %.2f of the largest double takes 309 digits before the point.
    char piece[400];
    switch (value->Kind()) {
    case VALUE_REAL:
        FormatReal(value->real, piece, sizeof piece);
        break;
    case VALUE_STRING:
        // Sent straight to the sink, since a text can be longer than the local piece buffer.
        if (value->text != nullptr)
            sink.Append(value->text);
        return;
    case VALUE_ARRAY:
        AppendArray(sink, value->array, path);
        return;
    case VALUE_INT64:
        std::snprintf(piece, sizeof piece, "%" PRId64, value->i64);
        break;
    case VALUE_INT32:
        std::snprintf(piece, sizeof piece, "%" PRId32, value->i32);
        break;
    case VALUE_UNDEFINED:
        std::snprintf(piece, sizeof piece, "undefined");
        break;
    case VALUE_PTR:
        std::snprintf(piece, sizeof piece, "%p", value->ptr);
        break;
    default:
        return;
    }
    sink.Append(piece);
}

}  // namespace

void ScriptValue::AppendText(char** cursor, char** buffer, size_t* capacity, const ScriptValue* value)
{
    CTextSink sink(cursor, buffer, capacity);
    CArrayWalkPath path;
    AppendValue(sink, value, path);
}

std::string ScriptValue::TextForm(const ScriptValue* value)
{
    char* buffer = nullptr;
    char* cursor = nullptr;
    size_t capacity = 0;
    AppendText(&cursor, &buffer, &capacity, value);
    // A string value with no text appends nothing and leaves the buffer nullptr, from which a
    // std::string must not be built.
    std::string text = buffer != nullptr ? buffer : "";
    MEM_FREE(buffer);
    return text;
}
