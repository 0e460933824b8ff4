// Operands of the operator and conversion handlers: a stack item read by its written type, a
// variable resolved by the kind it holds, and the placement of results.
#pragma once

#include <cstdint>

#include "Base/Base_Numeric.h"
#include "VM/VM_Exec.h"
#include "VM/VM_Format.h"

// Smallest divisor magnitude of a real division; every tier refuses smaller ones alike.
constexpr double kDivideEpsilon = 1e-10;

// A resolved operand. Its type is one of d, f, i, l, b, s, or VM_TYPE_NONE for a written type
// without data (7 counts as a string item). A text is owned by the operand once resolved.
struct VMOperand {
    uint8_t type;
    union {
        double d;
        float f;
        int32_t i;
        int64_t l;
        char* s;
    };
};

// Reads the item at p written as `type`. A variable resolves by its kind: real to d, string to s
// (the operand takes the text), int64 to l, int32 to i. An array, an undefined value, a pointer or
// an unknown kind is reported ("illegal array use", "undefined value", "illegal pointer use", or
// `malformedText`) and answers false, the item untouched.
bool VM_ReadOperand(VMContext* ctx, uint8_t* p, uint8_t type, VMOperand* out, const char* malformedText);

// Releases a text the operand owns.
void VM_ReleaseOperand(VMOperand* operand);

// Truncation towards zero of a real. Values beyond the target's range and NaN give the target's
// lowest value (what the processor's own conversion gives), never undefined behaviour.
int64_t VM_TruncateToLong(double value);
inline int32_t VM_TruncateToInt(double value)
{
    return Num_TruncateOrLowest32(value);
}

// Writes a result at p: a variable item when `asVar`, else a plain 8-byte item.
void VM_PutDouble(uint8_t* p, bool asVar, double value);
void VM_PutLong(uint8_t* p, bool asVar, int64_t value);
void VM_PutInt(uint8_t* p, bool asVar, int32_t value);
void VM_PutText(uint8_t* p, bool asVar, char* text);

// The size of a result item.
inline uint32_t VM_ResultSize(bool asVar)
{
    return asVar ? VM_VAR_ITEM_SIZE : VM_SLOT_SIZE;
}

// A two-operand instruction's items: the right one (first type) on top, the left below it.
struct VMOperandPair {
    uint8_t rightType;
    uint8_t leftType;
    uint8_t* right;
    uint8_t* left;
    uint8_t* end;  // just above the left item
    bool asVar;    // either written type is a variable: the result is one
};

// Locates both items (false after an underflow report) and resolves them, right first (false
// after the resolution's report; both items are then released).
bool VM_TakeOperands(VMContext* ctx, uint32_t word, uint8_t* sp, VMOperandPair* pair, VMOperand* right, VMOperand* left,
                     const char* malformedText);
