// The common case of an indexed variable access (a[i], a[i, j]) done before the push and pop
// handlers' general path: an existing element read, or a real stored, of an array held by a local
// variable or by a user variable of self. Each answers the new stack pointer, or nullptr with nothing changed, and
// the handler then takes the access as it always did (errors, growth from nothing, copies of
// shared arrays, every other kind of value and target).
#pragma once

#include <cstdint>
#include <cstring>

#include "Script/Script_Object.h"
#include "VM/VM_Format.h"
#include "VM/VM_Operand.h"
#include "VM/VM_Stack.h"
#include "Value/Code_ArrayRecord.h"
#include "Variable/Variable_Main.h"

namespace VMFastArray {

// Operand flags of an access whose index and instance code are both on the stack.
constexpr uint32_t kTargetFlags = VM_VAR_NO_INDEX | VM_VAR_IMMEDIATE_INSTANCE | VM_VAR_INSTANCE_ID;
// Ids above this are user variables.
constexpr int32_t kLastBuiltinId = 9999;

// The array record a variable's value holds, if any.
inline ScriptArray* ArrayHeldBy(const ScriptValue* holder)
{
    return holder->kind == VALUE_ARRAY ? holder->array : nullptr;
}

// The array record of the variable an instance code and an id name, when the variable exists and
// holds an array with a record: locals, or self's user variables (an unspecified instance is self
// unless globalvar declared the id). `holder` receives the variable's value.
inline ScriptArray* HeldArray(const VMContext* ctx, int32_t instance, int32_t id, ScriptValue** holder)
{
    CVariableList* list = nullptr;
    if (instance == VM_INSTANCE_LOCAL)
        list = ctx->locals;
    else if (id > kLastBuiltinId &&
             (instance == VM_INSTANCE_SELF || (instance == VM_INSTANCE_NOT_SPECIFIED && !Variable_GlobalExists(id))))
        list = Instance_VariablesOf(ctx->self);
    VariableNode* node = list != nullptr ? list->Find(id) : nullptr;
    if (node == nullptr)
        return nullptr;
    *holder = &node->value;
    return ArrayHeldBy(&node->value);
}

// The element (row, column) of the record when it exists.
inline ScriptValue* ElementAt(ScriptArray* record, int32_t row, int32_t column)
{
    if (row < 0 || column < 0 || row >= record->rowCount || column >= record->rows[row].length)
        return nullptr;
    return &record->rows[row].values[column];
}

// The element (row, column) of the record just past the end of an existing row whose block has
// room for it, made real 0 and counted into the row as a store that grows the row makes it
// (ScriptArray_Reach); nullptr otherwise.
inline ScriptValue* AppendedAt(ScriptArray* record, int32_t row, int32_t column)
{
    if (row < 0 || row >= record->rowCount)
        return nullptr;
    ScriptArrayRow& line = record->rows[row];
    if (column != line.length || column >= line.capacity)
        return nullptr;
    ScriptValue* element = &line.values[column];
    std::memset(static_cast<void*>(element), 0, sizeof *element);
    line.length = column + 1;
    return element;
}

// The element (row, column) of the record a variable (`holder`) holds, when it exists; the record
// becomes the variable's own when no one owned it, as a read by the handler makes it.
inline const ScriptValue* ReadHeldElement(ScriptArray* record, ScriptValue* holder, int32_t row, int32_t column)
{
    const ScriptValue* element = record != nullptr ? ElementAt(record, row, column) : nullptr;
    if (element == nullptr)
        return nullptr;
    if (record->owner == nullptr)
        record->owner = holder;
    g_ArrayBoundsError.flag = false;
    return element;
}

// The same for the variable an instance code and an id name.
inline const ScriptValue* ReadElementAt(const VMContext* ctx, int32_t instance, int32_t id, int32_t row,
                                        int32_t column)
{
    ScriptValue* holder = nullptr;
    ScriptArray* record = HeldArray(ctx, instance, id, &holder);
    return ReadHeldElement(record, holder, row, column);
}

// The same at a packed index.
inline const ScriptValue* ReadElement(const VMContext* ctx, int32_t instance, int32_t id, int32_t index)
{
    int32_t row, column;
    ScriptArray_SplitIndex(index, &row, &column);
    return ReadElementAt(ctx, instance, id, row, column);
}

// push.v of an element: the item, a copy of it, takes the place of the index and the instance
// code.
inline uint8_t* PushElement(uint8_t* sp, const uint8_t* operand, VMContext* ctx)
{
    const uint32_t operandWord = VM_Load<uint32_t>(operand);
    if ((operandWord & kTargetFlags) != 0 || !VM_StackHolds(ctx, sp, 2 * VM_SLOT_SIZE))
        return nullptr;
    const ScriptValue* element = ReadElement(ctx, VM_LoadInt(sp + VM_SLOT_SIZE),
                                             static_cast<int32_t>(operandWord & VM_VAR_ID_MASK), VM_LoadInt(sp));
    if (element == nullptr)
        return nullptr;
    ScriptValue* item = VM_Var(sp);
    if (element->kind == VALUE_REAL) {
        const double real = element->real;
        item->real = real;
        item->flags = 0;
        item->kind = VALUE_REAL;
        return sp;
    }
    *item = ScriptValue::Real(0.0);
    ScriptValue::Copy(item, element);
    return sp;
}

// The real a pop stores from its value item of the written type; false for any other value.
inline bool StoredReal(uint8_t type, const uint8_t* p, double* real)
{
    switch (type) {
    case VM_TYPE_DOUBLE:
        *real = VM_LoadDouble(p);
        return true;
    case VM_TYPE_INT:
        *real = VM_LoadInt(p);
        return true;
    case VM_TYPE_VAR: {
        const ScriptValue* item = VM_Var(const_cast<uint8_t*>(p));
        *real = item->real;
        return item->kind == VALUE_REAL;
    }
    default:
        return false;
    }
}

// Stores a real at (row, column) of the record a variable (`holder`) holds, when the array is the
// variable's own (not shared, or shared by its owner), growing the row or the rows as the store
// does. False, with nothing changed, for anything else.
inline bool StoreHeldElement(ScriptArray* record, ScriptValue* holder, int32_t row, int32_t column, double real)
{
    if (record == nullptr || row < 0 || column < 0 || (record->owner != holder && record->refCount != 1))
        return false;
    if (record->owner == nullptr)
        record->owner = holder;
    g_ArrayBoundsError.flag = false;
    ScriptValue* element = ElementAt(record, row, column);
    if (element == nullptr)
        element = AppendedAt(record, row, column);
    if (element == nullptr)
        element = ScriptArray_Reach(record, row, column);
    if (element->Kind() == VALUE_STRING || element->Kind() == VALUE_ARRAY)
        ScriptValue::Free(element);
    element->real = real;
    element->kind = VALUE_REAL;
    return true;
}

// The same for the variable an instance code and an id name.
inline bool StoreRealAt(const VMContext* ctx, int32_t instance, int32_t id, int32_t row, int32_t column, double real)
{
    ScriptValue* holder = nullptr;
    ScriptArray* record = row >= 0 && column >= 0 ? HeldArray(ctx, instance, id, &holder) : nullptr;
    return StoreHeldElement(record, holder, row, column, real);
}

// The same at a packed index.
inline bool StoreReal(const VMContext* ctx, int32_t instance, int32_t id, int32_t index, double real)
{
    int32_t row, column;
    ScriptArray_SplitIndex(index, &row, &column);
    return StoreRealAt(ctx, instance, id, row, column, real);
}

// pop.v of a real into an element (StoreReal).
inline uint8_t* PopElement(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx)
{
    // Only the v form has an operand (the shuffle's word stands alone).
    if (VM_WordFirstType(word) != VM_TYPE_VAR)
        return nullptr;
    const uint32_t operandWord = VM_Load<uint32_t>(operand);
    const uint8_t valueType = VM_WordSecondType(word);
    const uint32_t valueSize = g_VMStackItemSize[valueType];
    if ((operandWord & kTargetFlags) != 0 || !VM_StackHolds(ctx, sp, 2 * VM_SLOT_SIZE + valueSize))
        return nullptr;
    double real;
    if (!StoredReal(valueType, sp + 2 * VM_SLOT_SIZE, &real) ||
        !StoreReal(ctx, VM_LoadInt(sp + VM_SLOT_SIZE), static_cast<int32_t>(operandWord & VM_VAR_ID_MASK),
                   VM_LoadInt(sp), real))
        return nullptr;
    return sp + 2 * VM_SLOT_SIZE + valueSize;
}

}  // namespace VMFastArray
