// The reads and stores of fused statements (VM_Fused.h), for the dispatch loop (VM_Run.cpp): each
// does what its op names and answers whether it could; one that cannot has changed nothing, and
// the loop declines the statement. A statement's registers are `reg`; the places it has found
// are kept by the loop (VM_Run.cpp says how long a place stands).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "VM/VM_FastArray.h"
#include "VM/VM_FastPath.h"
#include "VM/VM_Fused.h"
#include "VM/VM_FusedSteps.h"
#include "VM/VM_Operand.h"
#include "VM/VM_Stack.h"
#include "Value/Code_Value.h"
#include "Value/Value_Epsilon.h"

namespace VMFusedOps {

// The target register = a real the variable holds.
[[gnu::always_inline]] inline bool LoadReal(const VMFusedOp& op, const ScriptValue* value, double* reg)
{
    if (value == nullptr || value->kind != VALUE_REAL)
        return false;
    reg[op.target] = value->real;
    return true;
}

// The array variable of an element access: its instance code in register `right` - 1, its id in
// the operand word.
[[gnu::always_inline]] inline int32_t ElementInstance(const VMFusedOp& op, const double* reg)
{
    return static_cast<int32_t>(reg[op.right - 1]);
}
[[gnu::always_inline]] inline int32_t ElementId(const VMFusedOp& op)
{
    return static_cast<int32_t>(op.operandWord & VM_VAR_ID_MASK);
}

// The row and column of an unpacked element access (registers `right` and `right` + 1, integers
// by their type), when both lie in 0 .. 31999.
[[gnu::always_inline]] inline bool IndexPair(const VMFusedOp& op, const double* reg, int32_t* row, int32_t* column)
{
    *row = static_cast<int32_t>(reg[op.right]);
    *column = static_cast<int32_t>(reg[op.right + 1]);
    return static_cast<uint32_t>(*row) < static_cast<uint32_t>(ARRAY_ROW_STRIDE) &&
           static_cast<uint32_t>(*column) < static_cast<uint32_t>(ARRAY_ROW_STRIDE);
}

// LOAD_ELEMENT: the packed index in register `right`.
[[gnu::always_inline]] inline bool LoadElement(const VMFusedOp& op, double* reg, const VMContext* ctx)
{
    return LoadReal(op,
                    VMFastArray::ReadElement(ctx, ElementInstance(op, reg), ElementId(op),
                                             static_cast<int32_t>(reg[op.right])),
                    reg);
}

// An element read as push.v reads it, when there is one: a real into the target register, one of
// any other kind carried, as a view of the element, to the statement's spill.
[[gnu::always_inline]] inline bool TakeElementValue(const VMFusedOp& op, const ScriptValue* element, double* reg,
                                                    VMFusedCarried& carried)
{
    if (element == nullptr)
        return false;
    if (element->kind == VALUE_REAL) {
        reg[op.target] = element->real;
        return true;
    }
    carried.values[op.target] = *element;
    carried.mask |= 1u << op.target;
    return true;
}

// LOAD_ELEMENT_VALUE: an element of any kind at the packed index in register `right`.
[[gnu::always_inline]] inline bool LoadElementValue(const VMFusedOp& op, double* reg, VMFusedCarried& carried,
                                                    const VMContext* ctx)
{
    const auto index = static_cast<int32_t>(reg[op.right]);
    return TakeElementValue(op, VMFastArray::ReadElement(ctx, ElementInstance(op, reg), ElementId(op), index), reg,
                            carried);
}

// The same of the array `holder` holds (the variable of the op's slot).
[[gnu::always_inline]] inline bool LoadHeldElementValue(const VMFusedOp& op, double* reg, VMFusedCarried& carried,
                                                        ScriptValue* holder)
{
    int32_t row, column;
    ScriptArray_SplitIndex(static_cast<int32_t>(reg[op.right]), &row, &column);
    return TakeElementValue(
        op, VMFastArray::ReadHeldElement(VMFastArray::ArrayHeldBy(holder), holder, row, column), reg, carried);
}

[[gnu::always_inline]] inline bool LoadElementAt(const VMFusedOp& op, double* reg, const VMContext* ctx)
{
    int32_t row, column;
    return IndexPair(op, reg, &row, &column) &&
           LoadReal(op, VMFastArray::ReadElementAt(ctx, ElementInstance(op, reg), ElementId(op), row, column), reg);
}

// The same of the array `holder` holds (the variable of the op's slot).
[[gnu::always_inline]] inline bool LoadHeldElement(const VMFusedOp& op, double* reg, ScriptValue* holder)
{
    int32_t row, column;
    return IndexPair(op, reg, &row, &column) &&
           LoadReal(op, VMFastArray::ReadHeldElement(VMFastArray::ArrayHeldBy(holder), holder, row, column), reg);
}

[[gnu::always_inline]] inline bool StoreElement(const VMFusedOp& op, const double* reg, const VMContext* ctx)
{
    return VMFastArray::StoreReal(ctx, ElementInstance(op, reg), ElementId(op), static_cast<int32_t>(reg[op.right]),
                                  reg[op.left]);
}

[[gnu::always_inline]] inline bool StoreElementAt(const VMFusedOp& op, const double* reg, const VMContext* ctx)
{
    int32_t row, column;
    return IndexPair(op, reg, &row, &column) &&
           VMFastArray::StoreRealAt(ctx, ElementInstance(op, reg), ElementId(op), row, column, reg[op.left]);
}

[[gnu::always_inline]] inline bool StoreHeldElement(const VMFusedOp& op, const double* reg, ScriptValue* holder)
{
    int32_t row, column;
    return IndexPair(op, reg, &row, &column) &&
           VMFastArray::StoreHeldElement(VMFastArray::ArrayHeldBy(holder), holder, row, column, reg[op.left]);
}

// The target register = `real` as an index, when it lies in 0 .. 31999 (the array check word
// after each index of an access: its handler reports one out of range).
[[gnu::always_inline]] inline bool Index(const VMFusedOp& op, double real, double* reg)
{
    const int32_t index = VM_TruncateToInt(real);
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(ARRAY_ROW_STRIDE))
        return false;
    reg[op.target] = index;
    return true;
}

// The float field of self at the op's offset, as its getter reads it (without self, the
// handler's to read).
[[gnu::always_inline]] inline bool LoadField(const VMFusedOp& op, double* reg, const VMRegisters& r)
{
    if (r.self == nullptr)
        return false;
    float field;
    memcpy(&field, reinterpret_cast<const uint8_t*>(r.self) + op.fieldOffset, sizeof field);
    reg[op.target] = static_cast<double>(field);
    return true;
}

// argumentK holding a real (K in `slot`).
[[gnu::always_inline]] inline bool LoadArgument(const VMFusedOp& op, double* reg)
{
    if (g_ArgumentSlots[op.slot].kind != VALUE_REAL)
        return false;
    reg[op.target] = g_ArgumentSlots[op.slot].real;
    return true;
}

// argumentK holding a real, plus the op's constant. An argument that is not a real declines (the
// handlers read it by the getter).
[[gnu::always_inline]] inline bool ArgumentAddConstant(const VMFusedOp& op, double* reg)
{
    if (!LoadArgument(op, reg))
        return false;
    reg[op.target] += op.constant;
    return true;
}

// A division, unless by (near) zero (the handler's error).
[[gnu::always_inline]] inline bool Divide(const VMFusedOp& op, double divisor, double* reg)
{
    if (std::fabs(divisor) < kDivideEpsilon)
        return false;
    reg[op.target] = reg[op.left] / divisor;
    return true;
}

// What pop.v does with a real: an array is its handler's, a text is released.
[[gnu::always_inline]] inline bool Store(const VMFusedOp& op, ScriptValue* value, const double* reg)
{
    if (value == nullptr)
        return false;
    if (value->kind != VALUE_REAL) {
        if (value->Kind() == VALUE_ARRAY)
            return false;
        if (value->Kind() == VALUE_STRING)
            MEM_FREE(value->text);
    }
    value->real = reg[op.left];
    value->kind = VALUE_REAL;
    return true;
}

}  // namespace VMFusedOps
