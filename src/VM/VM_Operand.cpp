/*
 * Moves values between stack items and typed operands for the operator handlers. VM_TakeOperands
 * checks the stack, locates both items and resolves them through VM_ReadOperand; the handler then
 * computes and writes its result with one of the VM_Put functions. Texts change owner on the way:
 * once an operand is resolved, its text is freed through VM_ReleaseOperand and no longer through
 * the stack item.
 */
#include "VM/VM_Operand.h"

#include <cstdint>

#include "Value/Code_Value.h"
#include "VM/VM_Error.h"
#include "VM/VM_Stack.h"
#include "Base/Base_Numeric.h"
#include "Platform/MemoryManager.h"

bool VM_ReadOperand(VMContext* ctx, uint8_t* p, uint8_t type, VMOperand* out, const char* malformedText)
{
    switch (type) {
    case VM_TYPE_DOUBLE:
        out->type = VM_TYPE_DOUBLE;
        out->d = VM_LoadDouble(p);
        return true;
    case VM_TYPE_FLOAT:
        out->type = VM_TYPE_FLOAT;
        out->f = VM_LoadFloat(p);
        return true;
    case VM_TYPE_INT:
    case VM_TYPE_BOOL:
        out->type = type;
        out->i = VM_LoadInt(p);
        return true;
    case VM_TYPE_LONG:
        out->type = VM_TYPE_LONG;
        out->l = VM_LoadLong(p);
        return true;
    // Both written types become a string operand, so later code has one text type to test and
    // release.
    case VM_TYPE_STRING:
    case VM_TYPE_WATCH:
        out->type = VM_TYPE_STRING;
        out->s = VM_LoadText(p);
        return true;
    case VM_TYPE_VAR:
        break;
    // A type without data still succeeds; refusing it is left to the handler's own type checks.
    default:
        out->type = VM_TYPE_NONE;
        out->l = 0;
        return true;
    }
    const ScriptValue* value = VM_Var(p);
    switch (value->Kind()) {
    case VALUE_REAL:
        out->type = VM_TYPE_DOUBLE;
        out->d = value->real;
        return true;
    case VALUE_STRING:
        out->type = VM_TYPE_STRING;
        // The pointer is taken over without a copy, so the item must not be freed after this.
        out->s = value->text;
        return true;
    case VALUE_INT64:
        out->type = VM_TYPE_LONG;
        out->l = value->i64;
        return true;
    case VALUE_INT32:
        out->type = VM_TYPE_INT;
        out->i = value->i32;
        return true;
    case VALUE_ARRAY:
        VM_RuntimeError(ctx, "illegal array use");
        return false;
    case VALUE_UNDEFINED:
        VM_RuntimeError(ctx, "undefined value");
        return false;
    case VALUE_PTR:
        VM_RuntimeError(ctx, "illegal pointer use");
        return false;
    default:
        VM_RuntimeError(ctx, "%s", malformedText);
        return false;
    }
}

void VM_ReleaseOperand(VMOperand* operand)
{
    if (operand->type == VM_TYPE_STRING) {
        MEM_FREE(operand->s);
        // Cleared so that the operand does not keep pointing at freed text.
        operand->s = nullptr;
    }
}

int64_t VM_TruncateToLong(double value)
{
    return Num_TruncateOrLowest64(value);
}

void VM_PutDouble(uint8_t* p, bool asVar, double value)
{
    if (asVar)
        VM_StoreVarReal(p, value);
    else
        VM_StoreDouble(p, value);
}

void VM_PutLong(uint8_t* p, bool asVar, int64_t value)
{
    if (asVar)
        VM_StoreVarLong(p, value);
    else
        VM_StoreLong(p, value);
}

void VM_PutInt(uint8_t* p, bool asVar, int32_t value)
{
    if (asVar)
        VM_StoreVarInt(p, value);
    else
        VM_StoreInt(p, value);
}

void VM_PutText(uint8_t* p, bool asVar, char* text)
{
    if (asVar)
        VM_StoreVarText(p, text);
    else
        VM_StoreText(p, text);
}

bool VM_TakeOperands(VMContext* ctx, uint32_t word, uint8_t* sp, VMOperandPair* pair, VMOperand* right, VMOperand* left,
                     const char* malformedText)
{
    pair->rightType = VM_WordFirstType(word);
    pair->leftType = VM_WordSecondType(word);
    const uint32_t rightSize = g_VMStackItemSize[pair->rightType];
    const uint32_t leftSize = g_VMStackItemSize[pair->leftType];
    // Both sizes are checked together, before either item is read.
    if (!VM_StackHolds(ctx, sp, rightSize + leftSize)) {
        // Callers return pair->end after a failure, so it is set here although the other positions
        // are not.
        pair->end = VM_StackUnderflow(ctx, sp);
        return false;
    }
    // The stack grows downwards. With two 8-byte items the right one is at sp, the left at sp + 8
    // and end is sp + 16; a plain result then goes to sp + 8.
    pair->right = sp;
    pair->left = sp + rightSize;
    pair->end = pair->left + leftSize;
    pair->asVar = pair->rightType == VM_TYPE_VAR || pair->leftType == VM_TYPE_VAR;
    if (!VM_ReadOperand(ctx, pair->right, pair->rightType, right, malformedText)) {
        // Nothing has been taken over yet, so both items are freed as they lie on the stack.
        VM_FreeItem(pair->rightType, pair->right);
        VM_FreeItem(pair->leftType, pair->left);
        return false;
    }
    if (!VM_ReadOperand(ctx, pair->left, pair->leftType, left, malformedText)) {
        // The right item was already resolved and its text belongs to the operand. Freeing the
        // item as well would release that text twice; only the left item is still untouched.
        VM_ReleaseOperand(right);
        VM_FreeItem(pair->leftType, pair->left);
        return false;
    }
    return true;
}
