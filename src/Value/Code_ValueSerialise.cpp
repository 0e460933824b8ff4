// The saved record of a value, written and read through a binary buffer's typed operations:
// the kind word (type 6), then by kind: a real (type 9), a text (type 11, a missing text as the
// one-byte text 0x04), an array (row count, then per row its length and its element records), a
// 64-bit integer (type 12, its 8 bytes) or a 32-bit integer (type 6). Undefined values and
// pointers are written as the undefined kind alone; an array without a record as zero rows.
#include "Value/Code_Value.h"

#include <cstring>

#include "Buffer/Buffer_Interface.h"
#include "Value/Code_ArrayRecord.h"
#include "Platform/MemoryManager.h"
#include "Base/Base_Numeric.h"

namespace {

void WriteInt32(IBuffer* buffer, int32_t number)
{
    const ScriptValue value = ScriptValue::Real(number);
    buffer->Write(BUFFER_S32, &value);
}

void WriteKind(IBuffer* buffer, uint32_t kind)
{
    WriteInt32(buffer, static_cast<int32_t>(kind));
}

void WriteValue(const ScriptValue* value, IBuffer* buffer, CArrayWalkPath& path)
{
    switch (value->Kind()) {
    case VALUE_REAL:
        WriteKind(buffer, value->kind);  // tags included
        buffer->Write(BUFFER_F64, value);
        return;
    case VALUE_STRING:
        WriteKind(buffer, VALUE_STRING);
        buffer->WriteString(value->text);
        return;
    case VALUE_ARRAY: {
        WriteKind(buffer, VALUE_ARRAY);
        const ScriptArray* record = value->array;
        // No record, a cycle or too deep a nesting: an empty array.
        if (record == nullptr || !path.Enter(record)) {
            WriteInt32(buffer, 0);
            return;
        }
        WriteInt32(buffer, record->rowCount);
        for (int32_t r = 0; r < record->rowCount; ++r) {
            const ScriptArrayRow& row = record->rows[r];
            WriteInt32(buffer, row.length);
            for (int32_t c = 0; c < row.length; ++c)
                WriteValue(&row.values[c], buffer, path);
        }
        path.Leave();
        return;
    }
    case VALUE_INT64:
        WriteKind(buffer, VALUE_INT64);
        buffer->Write(BUFFER_U64, value);
        return;
    case VALUE_INT32:
        WriteKind(buffer, VALUE_INT32);
        WriteInt32(buffer, value->i32);
        return;
    default:  // undefined; a pointer means nothing in another run
        WriteKind(buffer, VALUE_UNDEFINED);
        return;
    }
}

// Reads records while counting the bytes they can still take: every count read is checked
// against what is left, so a damaged record can neither allocate more than the buffer could
// describe nor read past its end.
class CValueReader {
public:
    explicit CValueReader(IBuffer* buffer) : m_buffer(buffer)
    {
        const int64_t left = buffer->kind == BUFFER_WRAP ? buffer->size : int64_t{buffer->size} - buffer->position;
        m_budget = left > 0 ? left : 0;
    }

    bool ReadValue(ScriptValue* value, int32_t depth);

private:
    bool Take(int64_t bytes)
    {
        if (bytes > m_budget)
            return false;
        m_budget -= bytes;
        return true;
    }

    bool ReadNumber(int32_t type, int64_t bytes, ScriptValue* out)
    {
        *out = ScriptValue::Undefined();
        return Take(bytes) && m_buffer->Read(type, out) == kBufferOk;
    }

    bool ReadInt32(int32_t* out)
    {
        ScriptValue number;
        if (!ReadNumber(BUFFER_S32, 4, &number))
            return false;
        *out = Num_TruncateToInt32(number.real);
        return true;
    }

    // A count of records that each take at least 4 more bytes.
    bool ReadCount(int32_t* out) { return ReadInt32(out) && *out >= 0 && int64_t{*out} * 4 <= m_budget; }

    bool ReadArray(ScriptValue* value, int32_t depth);

    IBuffer* m_buffer;
    int64_t m_budget;
};

bool CValueReader::ReadArray(ScriptValue* value, int32_t depth)
{
    value->kind = VALUE_ARRAY;
    value->array = nullptr;
    int32_t rowCount;
    // The writer puts an array nested too deep as an empty one, so only that may appear there.
    if (depth > kValueMaxNesting || !ReadCount(&rowCount) || (depth == kValueMaxNesting && rowCount != 0))
        return false;
    ScriptArray* record = ScriptArray::Create(value);
    value->array = record;
    if (rowCount == 0)
        return true;
    // Rows and elements come zero-filled (empty rows, real 0), so a record cut short stays valid.
    record->rows = static_cast<ScriptArrayRow*>(MEM_ALLOC_CLEAR(sizeof(ScriptArrayRow) * rowCount));
    record->rowCount = rowCount;
    for (int32_t r = 0; r < rowCount; ++r) {
        int32_t length;
        if (!ReadCount(&length))
            return false;
        if (length == 0)
            continue;
        ScriptArrayRow& row = record->rows[r];
        row.values = static_cast<ScriptValue*>(MEM_ALLOC_CLEAR(sizeof(ScriptValue) * length));
        row.length = length;
        for (int32_t c = 0; c < length; ++c) {
            if (!ReadValue(&row.values[c], depth + 1))
                return false;
        }
    }
    return true;
}

bool CValueReader::ReadValue(ScriptValue* value, int32_t depth)
{
    int32_t word;
    if (!ReadInt32(&word))
        return false;
    const auto kind = static_cast<uint32_t>(word);
    const uint32_t base = kind & VALUE_KIND_MASK;
    if (base != VALUE_REAL && (kind & VALUE_TAG_MASK) != 0)
        return false;  // only reals carry tags
    ScriptValue number;
    switch (base) {
    case VALUE_REAL:
        if (!ReadNumber(BUFFER_F64, 8, &number))
            return false;
        value->real = number.real;
        value->kind = kind;
        return true;
    case VALUE_STRING: {
        bool ok = false;
        value->text = m_buffer->ReadString(&ok);
        value->kind = VALUE_STRING;
        const int64_t stored = value->text != nullptr ? static_cast<int64_t>(std::strlen(value->text)) + 1 : 2;
        return ok && Take(stored);
    }
    case VALUE_ARRAY:
        return ReadArray(value, depth);
    case VALUE_INT64:
        if (!ReadNumber(BUFFER_U64, 8, &number))
            return false;
        value->bits = number.bits;
        value->kind = VALUE_INT64;
        return true;
    case VALUE_INT32: {
        int32_t integer;
        if (!ReadInt32(&integer))
            return false;
        value->bits = 0;
        value->i32 = integer;
        value->kind = VALUE_INT32;
        return true;
    }
    case VALUE_UNDEFINED:
    case VALUE_PTR:  // a pointer from another run is meaningless: it reads back undefined
        return true;
    default:
        return false;
    }
}

}  // namespace

void ScriptValue::Serialise(const ScriptValue* value, IBuffer* buffer)
{
    if (value == nullptr || buffer == nullptr)
        return;
    CArrayWalkPath path;
    WriteValue(value, buffer, path);
}

bool ScriptValue::Deserialise(ScriptValue* value, IBuffer* buffer)
{
    Free(value);
    if (buffer == nullptr)
        return false;
    CValueReader reader(buffer);
    return reader.ReadValue(value, 0);
}
