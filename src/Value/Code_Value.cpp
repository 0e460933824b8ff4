// Releasing, copying and assigning values; creating, duplicating and releasing array records.
#include "Value/Code_Value.h"

#include <cstring>

#include "Value/Code_ArrayRecord.h"
#include "Value/Value_LiveArrays.h"
#include "Platform/MemoryManager.h"

namespace {

void SetUndefined(ScriptValue* v)
{
    v->bits = 0;
    v->kind = VALUE_UNDEFINED;
}

// Releases what the value owns (a text or an array reference), leaving its words as they are.
void ReleasePayload(ScriptValue* v)
{
    switch (v->Kind()) {
    case VALUE_STRING:
        MEM_FREE(v->text);
        break;
    case VALUE_ARRAY:
        ScriptArray_Release(v->array, v);
        break;
    default:
        break;
    }
}

void DestroyRecord(ScriptArray* record)
{
    for (int32_t r = 0; r < record->rowCount; ++r) {
        ScriptArrayRow& row = record->rows[r];
        // The elements go with their row's block: only what they own needs releasing.
        for (int32_t c = 0; c < row.length; ++c)
            ReleasePayload(&row.values[c]);
        MEM_FREE(row.values);
    }
    MEM_FREE(record->rows);
    Value_NoteArrayFreed(record);
    MEM_FREE(record);
}

// Stores a copy of `text` in dst, reusing dst's text block when it held one large enough. Kept out
// of Copy, whose copies of other kinds then make no call.
[[gnu::noinline]] void CopyText(ScriptValue* dst, char* previous, const char* text)
{
    if (text == nullptr) {
        MEM_FREE(previous);
        dst->text = nullptr;
        return;
    }
    const size_t length = std::strlen(text) + 1;
    if (previous != nullptr && MemoryManager::GetSize(previous) >= length) {
        std::memmove(previous, text, length);
        dst->text = previous;
        return;
    }
    char* block = static_cast<char*>(MEM_ALLOC(length));
    std::memcpy(block, text, length);
    MEM_FREE(previous);
    dst->text = block;
}

}  // namespace

ScriptValue ScriptValue::String(const char* text)
{
    ScriptValue value;
    value.text = MEM_STRDUP(text);
    value.flags = 0;
    value.kind = VALUE_STRING;
    return value;
}

void ScriptValue::Free(ScriptValue* v)
{
    ReleasePayload(v);
    SetUndefined(v);
}

void ScriptValue::Copy(ScriptValue* dst, const ScriptValue* src)
{
    if (dst == src)
        return;
    // Only a string destination owns its payload; any other payload is never read as a text.
    char* previousText = dst->Kind() == VALUE_STRING ? dst->text : nullptr;
    dst->kind = src->kind;
    switch (src->Kind()) {
    case VALUE_STRING:
        CopyText(dst, previousText, src->text);
        return;
    case VALUE_ARRAY:
        dst->array = src->array;
        if (dst->array != nullptr)
            ++dst->array->refCount;
        break;
    case VALUE_UNDEFINED:
        dst->bits = 0;
        break;
    default:  // real, integers and pointers: the whole payload
        dst->bits = src->bits;
        break;
    }
    // Tested here: most copies replace no text, and then make no call.
    if (previousText != nullptr)
        MEM_FREE(previousText);
}

void ScriptValue::Set(ScriptValue* dst, const ScriptValue* src)
{
    if (dst == src)
        return;
    // Copying first keeps a source that lives inside dst's own array alive until it is copied.
    ScriptValue copy = Undefined();
    Copy(&copy, src);
    Free(dst);
    dst->bits = copy.bits;
    dst->kind = copy.kind;
}

void ScriptValue::Assign(ScriptValue* dst, const ScriptValue* src)
{
    if (dst == src)
        return;
    if (src->Kind() != VALUE_ARRAY) {
        Copy(dst, src);
        return;
    }
    char* previousText = dst->Kind() == VALUE_STRING ? dst->text : nullptr;
    ScriptArray* record = ScriptArray::Duplicate(src->array, dst);
    dst->kind = src->kind;
    dst->array = record;
    MEM_FREE(previousText);
}

void ScriptValue::CopyUntagged(ScriptValue* dst, const ScriptValue* src)
{
    std::memmove(dst, src, sizeof(ScriptValue));
    dst->kind &= VALUE_KIND_MASK;
}

ScriptArray* ScriptArray::Create(ScriptValue* owner)
{
    auto* record = static_cast<ScriptArray*>(MEM_ALLOC_CLEAR(sizeof(ScriptArray)));
    record->refCount = 1;
    record->owner = owner;
    Value_NoteArrayMade(record);
    return record;
}

ScriptArray* ScriptArray::Duplicate(const ScriptArray* record, ScriptValue* owner)
{
    if (record == nullptr)
        return nullptr;
    ScriptArray* copy = Create(owner);
    if (record->rowCount <= 0)
        return copy;
    copy->rows = static_cast<ScriptArrayRow*>(MEM_ALLOC_CLEAR(sizeof(ScriptArrayRow) * record->rowCount));
    copy->rowCount = record->rowCount;
    for (int32_t r = 0; r < record->rowCount; ++r) {
        const ScriptArrayRow& from = record->rows[r];
        if (from.length <= 0)
            continue;
        ScriptArrayRow& to = copy->rows[r];
        to.values = static_cast<ScriptValue*>(MEM_ALLOC_CLEAR(sizeof(ScriptValue) * from.length));
        to.length = from.length;
        for (int32_t c = 0; c < from.length; ++c)
            ScriptValue::Copy(&to.values[c], &from.values[c]);
    }
    return copy;
}

void ScriptArray_Release(ScriptArray* record, const ScriptValue* holder)
{
    if (record == nullptr)
        return;
    --record->refCount;
    if (record->owner == holder)
        record->owner = nullptr;
    if (record->refCount < 1)
        DestroyRecord(record);
}

bool CArrayWalkPath::Enter(const ScriptArray* record)
{
    if (m_depth >= kValueMaxNesting)
        return false;
    for (int32_t k = 0; k < m_depth; ++k) {
        if (m_records[k] == record)
            return false;
    }
    m_records[m_depth++] = record;
    return true;
}

double Value_NumberAsReal(const ScriptValue* value)
{
    if (value == nullptr)
        return 0.0;
    switch (value->Kind()) {
    case VALUE_REAL:
        return value->real;
    case VALUE_INT32:
        return value->i32;
    case VALUE_INT64:
        return static_cast<double>(value->i64);
    default:
        return 0.0;
    }
}
