// Element reads and writes of array values, with copy-on-write of shared records.
#include "Value/Code_Value.h"

#include "Value/Code_ArrayRecord.h"
#include "Value/Value_Errors.h"
#include "Platform/MemoryManager.h"

#include <cstdint>
#include <cstring>

ArrayBoundsError g_ArrayBoundsError;

namespace {

void ReportOutOfRange(const ScriptArray* record, int32_t row, int32_t column)
{
    g_ArrayBoundsError.flag = true;
    g_ArrayBoundsError.row = row;
    g_ArrayBoundsError.column = column;
    g_ArrayBoundsError.rowCount = record != nullptr ? record->rowCount : 0;
    const bool rowExists = record != nullptr && row >= 0 && row < record->rowCount;
    g_ArrayBoundsError.rowLength = rowExists ? record->rows[row].length : -1;
}

// The element at (row, column) when it exists.
ScriptValue* FindElement(ScriptArray* record, int32_t row, int32_t column)
{
    if (record == nullptr || row < 0 || row >= record->rowCount)
        return nullptr;
    ScriptArrayRow& line = record->rows[row];
    if (column < 0 || column >= line.length)
        return nullptr;
    return &line.values[column];
}

// Turns any value into an array with no record.
void MakeEmptyArray(ScriptValue* target)
{
    ScriptValue::Free(target);
    target->kind = VALUE_ARRAY;
    target->array = nullptr;
}

// Gives target a record of its own: the shared one is duplicated and target's reference to it
// dropped.
void TakePrivateCopy(ScriptValue* target)
{
    ScriptArray* shared = target->array;
    target->array = ScriptArray::Duplicate(shared, target);
    ScriptArray_Release(shared, target);
}

// Makes the block of `items` hold at least `count` items, keeping the ones it holds. It grows to at
// least twice its size, so an array filled one element at a time is moved a bounded number of
// times per element, and in place where the allocator can. Room past the used items is left as it
// is: Reach clears what a row or the row table is extended by, when it is extended.
template <typename T> void GrowItems(T** items, int32_t count)
{
    const size_t capacity = *items != nullptr ? MemoryManager::GetSize(*items) : 0;
    const size_t bytes = sizeof(T) * static_cast<size_t>(count);
    if (bytes <= capacity)
        return;
    *items = static_cast<T*>(MEM_GROW(*items, bytes > 2 * capacity ? bytes : 2 * capacity));
}

// Items from..to - 1 become zeros: empty rows, or elements holding the real 0.
template <typename T> void ClearItems(T* items, int32_t from, int32_t to)
{
    // A row filled in order grows by one item at a time: a fixed-size clear, without the call.
    if (to - from == 1)
        std::memset(static_cast<void*>(items + from), 0, sizeof(T));
    else
        std::memset(static_cast<void*>(items + from), 0, sizeof(T) * static_cast<size_t>(to - from));
}

// Makes the row's block hold at least `count` elements and records its room, so a row filled one
// element at a time asks the allocator only when it grows.
void GrowRow(ScriptArrayRow* line, int32_t count)
{
    GrowItems(&line->values, count);
    const size_t room = MemoryManager::GetSize(line->values) / sizeof(ScriptValue);
    line->capacity = room < static_cast<size_t>(INT32_MAX) ? static_cast<int32_t>(room) : INT32_MAX;
}

// Reach's way past the end of a row or of the row table, growing them as needed. Kept apart, so
// the usual access (an element that exists, or the next one of a row with room) makes no call.
[[gnu::noinline]] ScriptValue* ReachGrowing(ScriptArray* record, int32_t row, int32_t column)
{
    if (row >= record->rowCount) {
        GrowItems(&record->rows, row + 1);
        ClearItems(record->rows, record->rowCount, row + 1);
        record->rowCount = row + 1;
    }
    ScriptArrayRow& line = record->rows[row];
    if (column >= line.length) {
        if (column >= line.capacity)
            GrowRow(&line, column + 1);
        ClearItems(line.values, line.length, column + 1);
        line.length = column + 1;
    }
    return &line.values[column];
}

}  // namespace

ScriptValue* ScriptArray_Reach(ScriptArray* record, int32_t row, int32_t column)
{
    if (row < 0 || column < 0)
        return nullptr;
    if (row < record->rowCount) {
        ScriptArrayRow& line = record->rows[row];
        if (column < line.length)
            return &line.values[column];
        if (column == line.length && column < line.capacity) {
            ScriptValue* element = &line.values[column];
            ClearItems(element, 0, 1);
            line.length = column + 1;
            return element;
        }
    }
    return ReachGrowing(record, row, column);
}

bool ScriptValue::GetElement(ScriptValue* out, ScriptValue* src, int32_t index)
{
    if (src->Kind() != VALUE_ARRAY) {
        if (index != -1)
            Value_ReportError("trying to index variable that is not an array");
        Copy(out, src);
        return true;
    }
    ScriptArray* record = src->array;
    if (record != nullptr && record->owner == nullptr)
        record->owner = src;
    if (index == -1) {
        Copy(out, src);
        return true;
    }
    int32_t row, column;
    ScriptArray_SplitIndex(index, &row, &column);
    if (const ScriptValue* element = FindElement(record, row, column)) {
        Copy(out, element);
        return true;
    }
    ReportOutOfRange(record, row, column);
    if (out->Kind() == VALUE_STRING)
        Free(out);
    out->real = 0.0;
    out->kind = VALUE_REAL;
    return false;
}

void ScriptValue::StoreElement(ScriptValue* arrayValue, const ScriptValue* value, int32_t index)
{
    int32_t row, column;
    ScriptArray_SplitIndex(index, &row, &column);
    ScriptArray* record = arrayValue->Kind() == VALUE_ARRAY ? arrayValue->array : nullptr;
    if (record == nullptr || row < 0 || column < 0) {
        ReportOutOfRange(record, row, column);
        return;
    }
    // The value may live inside this very record, which growing can move: copy it out first.
    ScriptValue copy = Undefined();
    Copy(&copy, value);
    ScriptValue* element = ScriptArray_Reach(record, row, column);
    Free(element);
    element->bits = copy.bits;
    element->kind = copy.kind;
}

void ScriptValue::SetElement(ScriptValue* target, const ScriptValue* value, int32_t index)
{
    if (index == -1) {
        if (value->Kind() == VALUE_ARRAY && value->array != nullptr && value->array->owner == nullptr)
            value->array->owner = const_cast<ScriptValue*>(value);
        Set(target, value);
        return;
    }
    if (target->Kind() != VALUE_ARRAY)
        MakeEmptyArray(target);
    ScriptArray* record = target->array;
    if (record == nullptr)
        target->array = ScriptArray::Create(target);
    else if (record->owner != target && record->refCount != 1)
        TakePrivateCopy(target);
    else if (record->owner == nullptr)
        record->owner = target;
    StoreElement(target, value, index);
}

ScriptValue* ScriptValue::GetElementRef(ScriptValue* target, int32_t index)
{
    if (target->Kind() != VALUE_ARRAY || target->array == nullptr) {
        MakeEmptyArray(target);
        target->array = ScriptArray::Create(target);
    } else if (target->array->refCount != 1) {
        TakePrivateCopy(target);
    }
    int32_t row, column;
    ScriptArray_SplitIndex(index, &row, &column);
    return ScriptArray_Reach(target->array, row, column);
}

ScriptValue* ScriptValue::GetElementPtr(ScriptValue* value, int32_t index)
{
    if (value->Kind() != VALUE_ARRAY)
        return nullptr;
    int32_t row, column;
    ScriptArray_SplitIndex(index, &row, &column);
    return FindElement(value->array, row, column);
}
