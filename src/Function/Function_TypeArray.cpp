// The array builtins: lengths, and element reads and writes with their pre- and post-value
// forms. They write into the record the argument shares with the caller's variable.
#include "Code/Code_Function.h"
#include "VM/VM_Operand.h"
#include "Function/Function_Type.h"

namespace {

// The record behind an array argument, or nullptr.
ScriptArray* RecordOf(const ScriptValue* value)
{
    return value->Kind() == VALUE_ARRAY ? value->array : nullptr;
}

// The record of the first argument when the call passed `count` arguments, else nullptr.
ScriptArray* ArrayCall(int32_t argc, const ScriptValue* args, int32_t count)
{
    return argc == count ? RecordOf(&args[0]) : nullptr;
}

// The result becomes a copy of the value without ownership tags.
void CopyOut(ScriptValue* result, const ScriptValue* value)
{
    ScriptValue::Free(result);
    ScriptValue::Copy(result, value);
    result->kind &= VALUE_KIND_MASK;
}

// The element index of (row, column), or -1 when the pair names no element: a negative row or
// column, a column of 32000 or more (which would alias the next row) or an index beyond int32.
// The bounds record is filled for such a pair.
int32_t PackedIndex(const ScriptArray* record, int32_t row, int32_t column)
{
    const int64_t index = static_cast<int64_t>(row) * ARRAY_ROW_STRIDE + column;
    if (row >= 0 && column >= 0 && column < ARRAY_ROW_STRIDE && index <= INT32_MAX)
        return static_cast<int32_t>(index);
    g_ArrayBoundsError.flag = true;
    g_ArrayBoundsError.row = row;
    g_ArrayBoundsError.column = column;
    g_ArrayBoundsError.rowCount = record->rowCount;
    const bool rowExists = row >= 0 && row < record->rowCount;
    g_ArrayBoundsError.rowLength = rowExists ? record->rows[row].length : -1;
    return -1;
}

// The element index of the call's index arguments: (i) at args[1], or (i, j) at args[1..2].
int32_t IndexArgument(const ScriptArray* record, const ScriptValue* args, bool twoD)
{
    const int32_t i = Arg_GetInt32(&args[1], 2);
    if (!twoD)
        return i;
    return PackedIndex(record, i, Arg_GetInt32(&args[2], 3));
}

void GetElement(ScriptValue* result, int32_t argc, ScriptValue* args, bool twoD)
{
    const ScriptArray* record = ArrayCall(argc, args, twoD ? 3 : 2);
    if (record == nullptr)
        return;
    const int32_t index = IndexArgument(record, args, twoD);
    if (twoD && index < 0)
        return;
    ScriptValue::Free(result);
    ScriptValue::GetElement(result, &args[0], index);
    result->kind &= VALUE_KIND_MASK;
}

enum class SetAnswer { None, NewValue, OldValue };

void SetElement(ScriptValue* result, int32_t argc, ScriptValue* args, bool twoD, SetAnswer answer)
{
    const ScriptArray* record = ArrayCall(argc, args, twoD ? 4 : 3);
    if (record == nullptr)
        return;
    const int32_t index = IndexArgument(record, args, twoD);
    const ScriptValue* value = &args[twoD ? 3 : 2];
    if (answer == SetAnswer::OldValue) {
        if (const ScriptValue* old = ScriptValue::GetElementPtr(&args[0], index))
            CopyOut(result, old);
    }
    if (!twoD || index >= 0)
        ScriptValue::StoreElement(&args[0], value, index);
    if (answer == SetAnswer::NewValue)
        CopyOut(result, value);
}

}  // namespace

// array_length_1d(a): the length of row 0.
void F_ArrayLength1d(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    const ScriptArray* record = argc >= 1 ? RecordOf(&args[0]) : nullptr;
    if (record != nullptr && record->rowCount > 0)
        Function_SetReal(result, record->rows[0].length);
}

// array_length_2d(a, n): the length of row trunc(n); 0 for a row that does not exist.
void F_ArrayLength2d(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    const ScriptArray* record = ArrayCall(argc, args, 2);
    if (record == nullptr || args[1].Kind() != VALUE_REAL)
        return;
    const int64_t row = VM_TruncateToLong(args[1].real);
    if (row >= 0 && row < record->rowCount)
        Function_SetReal(result, record->rows[row].length);
}

void F_ArrayHeight2d(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (const ScriptArray* record = ArrayCall(argc, args, 1))
        Function_SetReal(result, record->rowCount);
}

// array_get(a, i): the element (the whole array for -1); 0 and the bounds record when absent.
void F_ArrayGet(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    GetElement(result, argc, args, false);
}

void F_ArraySet(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    SetElement(result, argc, args, false, SetAnswer::None);
}

void F_ArraySetPre(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    SetElement(result, argc, args, false, SetAnswer::NewValue);
}

void F_ArraySetPost(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    SetElement(result, argc, args, false, SetAnswer::OldValue);
}

// array_get_2D(a, i, j): the element at column j of row i.
void F_array_get_2D(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    GetElement(result, argc, args, true);
}

void F_array_set_2D(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    SetElement(result, argc, args, true, SetAnswer::None);
}

void F_array_set_2D_pre(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    SetElement(result, argc, args, true, SetAnswer::NewValue);
}

void F_array_set_2D_post(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    SetElement(result, argc, args, true, SetAnswer::OldValue);
}
