// The machine's fast paths: the common instructions on the operand kinds they mostly meet, done
// inline in the dispatch loop. Each answers the new stack pointer, or nullptr when the
// instruction is not its common case; the loop then runs the instruction's handler, which sees
// the stack and the context exactly as they were (a fast path changes nothing before it is sure
// to complete). What a fast path does is what the handler does for that case: the handlers stay
// the definition.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "Code/Code_Stop.h"
#include "VM/VM_ArgumentRows.h"
#include "VM/VM_Call.h"
#include "VM/VM_CompareRules.h"
#include "VM/VM_Exec.h"
#include "VM/VM_Format.h"
#include "VM/VM_Operand.h"
#include "VM/VM_Stack.h"
#include "Platform/MemoryManager.h"
#include "Value/Value_Epsilon.h"
#include "Code/Code_InstanceVariables.h"
#include "Variable/Variable_BuiltIn.h"
#include "Variable/Variable_Main.h"

// What the dispatch loop keeps in locals while it runs a code unit: the running call's code,
// stack bounds, locals and self. Stores into the value stack go through byte pointers, which the
// compiler must assume can reach anything in memory; read from the context, these would be
// loaded again after every store. The loop writes the pc back to the context before anything
// outside the fast paths can look at it, and reloads the set after every handler.
struct VMRegisters {
    const uint8_t* code;
    uint8_t* base;   // VMContext::stackBase
    uint8_t* floor;  // VMContext::frame
    CVariableList* locals;
    CGameInstance* self;
    uint32_t pc;  // past the instruction being executed
    uint32_t codeLength;
};

inline void VM_LoadRegisters(const VMContext* ctx, VMRegisters* r)
{
    r->code = ctx->code;
    r->base = ctx->stackBase;
    r->floor = ctx->frame;
    r->locals = ctx->locals;
    r->self = ctx->self;
    r->pc = ctx->pc;
    r->codeLength = ctx->codeLength;
}

namespace VMFast {

// Whether the running call's items above sp span at least `bytes`.
inline bool Holds(const VMRegisters& r, const uint8_t* sp, uint32_t bytes)
{
    return r.floor - sp >= static_cast<ptrdiff_t>(bytes);
}

// Operand flags of a plain variable access: no index and the instance code in the immediate.
constexpr uint32_t kPlainAccess = VM_VAR_NO_INDEX | VM_VAR_IMMEDIATE_INSTANCE;
constexpr uint32_t kAccessFlags = VM_VAR_NO_INDEX | VM_VAR_IMMEDIATE_INSTANCE | VM_VAR_INSTANCE_ID;
// Ids above this are user variables.
constexpr int32_t kLastBuiltinId = 9999;
// Smallest divisor magnitude of a real division.
constexpr double kDivideEpsilon = 1e-10;

// The value a plain access to a user variable names, when it exists: locals, self, or (an
// unspecified instance) self unless globalvar declared the id. nullptr when the access is not of
// that kind or the variable was never set.
inline ScriptValue* PlainUserVariable(uint32_t word, uint32_t operandWord, const VMRegisters& r)
{
    if ((operandWord & kAccessFlags) != kPlainAccess)
        return nullptr;
    const auto id = static_cast<int32_t>(operandWord & VM_VAR_ID_MASK);
    if (id <= kLastBuiltinId)
        return nullptr;
    CVariableList* list = nullptr;
    switch (VM_WordImmediate(word)) {
    case VM_INSTANCE_LOCAL:
        list = r.locals;
        break;
    case VM_INSTANCE_NOT_SPECIFIED:
        if (Variable_GlobalExists(id))
            return nullptr;
        [[fallthrough]];
    case VM_INSTANCE_SELF:
        list = Instance_GetVariables(r.self);
        break;
    default:
        return nullptr;
    }
    if (list == nullptr)
        return nullptr;
    VariableNode* node = list->Find(id);
    return node != nullptr ? &node->value : nullptr;
}

// push.v of a plain builtin variable of self through its getter. A read that fails is left to
// the handler, which reads again and reports. A getter may report an error, which names the
// instruction: the context's pc is brought up to date first.
inline uint8_t* PushBuiltin(uint32_t word, uint32_t operandWord, uint8_t* out, const VMRegisters& r,
                            VMContext* ctx)
{
    const int32_t instance = VM_WordImmediate(word);
    if (instance != VM_INSTANCE_SELF && instance != VM_INSTANCE_NOT_SPECIFIED)
        return nullptr;
    const auto id = static_cast<int32_t>(operandWord & VM_VAR_ID_MASK);
    const BuiltinVariable* row = Variable_GetBuiltIn(id);
    if (row == nullptr || row->getter == nullptr)
        return nullptr;
    // argumentK holding a real: what its getter copies out.
    const int32_t slot = VM_ArgumentSlotOf(id, row);
    if (slot >= 0 && g_ArgumentSlots[slot].Kind() == VALUE_REAL) {
        ScriptValue* item = VM_Var(out);
        item->bits = g_ArgumentSlots[slot].bits;
        item->flags = 0;
        item->kind = g_ArgumentSlots[slot].kind;
        return out;
    }
    ctx->pc = r.pc;
    ctx->operandSize = 4;
    ScriptValue* item = VM_Var(out);
    *item = ScriptValue::Real(0.0);
    if (row->getter(r.self, -1, item))
        return out;
    ScriptValue::Free(item);
    return nullptr;
}

// push.v of a real held by a local or self variable, or of a builtin variable of self.
inline uint8_t* PushVariable(uint32_t word, uint8_t* sp, const uint8_t* operand, const VMRegisters& r,
                             VMContext* ctx)
{
    if (sp - r.base < VM_VAR_ITEM_SIZE)
        return nullptr;
    uint8_t* out = sp - VM_VAR_ITEM_SIZE;
    const uint32_t operandWord = VM_Load<uint32_t>(operand);
    if ((operandWord & kAccessFlags) == kPlainAccess &&
        static_cast<int32_t>(operandWord & VM_VAR_ID_MASK) <= kLastBuiltinId)
        return PushBuiltin(word, operandWord, out, r, ctx);
    const ScriptValue* value = PlainUserVariable(word, operandWord, r);
    if (value == nullptr || value->Kind() != VALUE_REAL)
        return nullptr;
    ScriptValue* item = VM_Var(out);
    item->bits = value->bits;
    item->flags = 0;
    item->kind = value->kind;
    return out;
}

// The value the pop handler stores from a d, an i, a b, an s or a variable holding a real or a
// text. A text is moved, not copied: the item owned it and is dropped by the store.
inline bool StoredValue(uint8_t type, const uint8_t* p, ScriptValue* value)
{
    switch (type) {
    case VM_TYPE_DOUBLE:
        value->real = VM_LoadDouble(p);
        value->kind = VALUE_REAL;
        return true;
    case VM_TYPE_INT:
        value->real = VM_LoadInt(p);
        value->kind = VALUE_REAL;
        return true;
    case VM_TYPE_BOOL:
        value->real = VM_LoadInt(p) != 0 ? 1.0 : 0.0;
        value->kind = VALUE_REAL;
        return true;
    case VM_TYPE_STRING:
        value->text = VM_LoadText(p);
        value->kind = VALUE_STRING;
        return true;
    case VM_TYPE_VAR: {
        const ScriptValue* item = VM_Var(const_cast<uint8_t*>(p));
        if (item->Kind() != VALUE_REAL && item->Kind() != VALUE_STRING)
            return false;
        value->bits = item->bits;
        value->kind = item->kind;
        return true;
    }
    default:
        return false;
    }
}

// pop.v of a real or a text into an existing local or self variable that holds no array.
inline uint8_t* PopVariable(uint32_t word, uint8_t* sp, const uint8_t* operand, const VMRegisters& r)
{
    if (VM_WordFirstType(word) != VM_TYPE_VAR)
        return nullptr;
    const uint8_t type = VM_WordSecondType(word);
    const uint32_t size = g_VMStackItemSize[type];
    if (!Holds(r, sp, size))
        return nullptr;
    ScriptValue value;
    if (!StoredValue(type, sp, &value))
        return nullptr;
    ScriptValue* target = PlainUserVariable(word, VM_Load<uint32_t>(operand), r);
    if (target == nullptr || target->Kind() == VALUE_ARRAY)
        return nullptr;
    if (target->Kind() == VALUE_STRING)
        MEM_FREE(target->text);
    target->bits = value.bits;
    target->kind = value.kind;
    return sp + size;
}

// A numeric item: a d, or a variable holding a real, as a double; an i as an integer.
struct Number {
    double real;
    int32_t integer;
    bool isInteger;
};

inline bool ReadNumber(uint8_t type, const uint8_t* p, Number* number)
{
    switch (type) {
    case VM_TYPE_DOUBLE:
        number->real = VM_LoadDouble(p);
        number->isInteger = false;
        return true;
    case VM_TYPE_INT:
        number->integer = VM_LoadInt(p);
        number->real = number->integer;
        number->isInteger = true;
        return true;
    case VM_TYPE_VAR: {
        const ScriptValue* item = VM_Var(const_cast<uint8_t*>(p));
        if (item->Kind() != VALUE_REAL)
            return false;
        number->real = item->real;
        number->isInteger = false;
        return true;
    }
    default:
        return false;
    }
}

// Both operands of a two-operand word when both are numbers of those kinds.
struct Pair {
    Number left;
    Number right;
    uint8_t* end;  // just above the left item
    bool asVar;
};

inline bool TakePair(uint32_t word, uint8_t* sp, const VMRegisters& r, Pair* pair)
{
    const uint8_t rightType = VM_WordFirstType(word);
    const uint8_t leftType = VM_WordSecondType(word);
    const uint32_t rightSize = g_VMStackItemSize[rightType];
    const uint32_t leftSize = g_VMStackItemSize[leftType];
    if (!Holds(r, sp, rightSize + leftSize))
        return false;
    if (!ReadNumber(rightType, sp, &pair->right) || !ReadNumber(leftType, sp + rightSize, &pair->left))
        return false;
    pair->end = sp + rightSize + leftSize;
    pair->asVar = rightType == VM_TYPE_VAR || leftType == VM_TYPE_VAR;
    return true;
}

// add, sub, mul and div of numbers: reals when either is one, else 32-bit integers that wrap.
inline uint8_t* Arithmetic(uint32_t word, uint8_t* sp, const VMRegisters& r)
{
    Pair pair;
    if (!TakePair(word, sp, r, &pair))
        return nullptr;
    const uint8_t opcode = VM_WordOpcode(word);
    uint8_t* out = pair.end - (pair.asVar ? VM_VAR_ITEM_SIZE : VM_SLOT_SIZE);
    if (pair.left.isInteger && pair.right.isInteger && opcode != VM_OP_DIV) {
        const auto a = static_cast<uint32_t>(pair.left.integer);
        const auto b = static_cast<uint32_t>(pair.right.integer);
        const uint32_t value = opcode == VM_OP_ADD ? a + b : opcode == VM_OP_SUB ? a - b : a * b;
        if (pair.asVar)
            VM_StoreVarInt(out, static_cast<int32_t>(value));
        else
            VM_StoreInt(out, static_cast<int32_t>(value));
        return out;
    }
    const double a = pair.left.real;
    const double b = pair.right.real;
    // A divisor too close to zero is the handler's error.
    if (opcode == VM_OP_DIV && std::fabs(b) < kDivideEpsilon)
        return nullptr;
    const double value = opcode == VM_OP_ADD   ? a + b
                         : opcode == VM_OP_SUB ? a - b
                         : opcode == VM_OP_MUL ? a * b
                                               : a / b;
    if (pair.asVar)
        VM_StoreVarReal(out, value);
    else
        VM_StoreDouble(out, value);
    return out;
}

// The comparisons of numbers: reals through the comparison epsilon, integers by value.
inline uint8_t* Compare(uint32_t word, uint8_t* sp, const VMRegisters& r)
{
    Pair pair;
    if (!TakePair(word, sp, r, &pair))
        return nullptr;
    const uint8_t opcode = VM_WordOpcode(word);
    bool value;
    if (pair.left.isInteger && pair.right.isInteger) {
        const int32_t a = pair.left.integer;
        const int32_t b = pair.right.integer;
        value = VM_CompareOrder(opcode, a < b ? -1 : a > b ? 1 : 0);
    } else {
        value = VM_CompareDifference(opcode, pair.left.real - pair.right.real, Math_GetEpsilon());
    }
    uint8_t* out = pair.end - VM_SLOT_SIZE;
    VM_StoreInt(out, value ? 1 : 0);
    return out;
}

// conv from a d, an i or a variable holding a real to an i, a b, a d or a variable.
inline uint8_t* Convert(uint32_t word, uint8_t* sp, const VMRegisters& r)
{
    const uint8_t from = VM_WordFirstType(word);
    const uint8_t target = VM_WordSecondType(word);
    const uint32_t fromSize = g_VMStackItemSize[from];
    Number number;
    if (!Holds(r, sp, fromSize) || !ReadNumber(from, sp, &number))
        return nullptr;
    uint8_t* end = sp + fromSize;
    switch (target) {
    case VM_TYPE_INT:
        if (from == VM_TYPE_INT)
            return nullptr;  // not a conversion: the handler's error
        VM_StoreInt(end - VM_SLOT_SIZE, VM_TruncateToInt(number.real));
        return end - VM_SLOT_SIZE;
    case VM_TYPE_BOOL:
        VM_StoreInt(end - VM_SLOT_SIZE, (number.isInteger ? number.integer != 0 : number.real > 0.5) ? 1 : 0);
        return end - VM_SLOT_SIZE;
    case VM_TYPE_DOUBLE:
        if (from == VM_TYPE_DOUBLE)
            return nullptr;
        VM_StoreDouble(end - VM_SLOT_SIZE, number.real);
        return end - VM_SLOT_SIZE;
    case VM_TYPE_VAR:
        if (end - r.base < VM_VAR_ITEM_SIZE)
            return nullptr;
        VM_StoreVarReal(end - VM_VAR_ITEM_SIZE, number.real);
        return end - VM_VAR_ITEM_SIZE;
    default:
        return nullptr;
    }
}

// push of a constant: d, l, i, b and e.
inline uint8_t* PushConstant(uint32_t word, uint8_t* sp, const uint8_t* operand, const VMRegisters& r)
{
    if (sp - r.base < VM_SLOT_SIZE)
        return nullptr;
    uint8_t* out = sp - VM_SLOT_SIZE;
    switch (VM_WordFirstType(word)) {
    case VM_TYPE_DOUBLE:
    case VM_TYPE_LONG:
        memcpy(out, operand, 8);
        return out;
    case VM_TYPE_INT:
    case VM_TYPE_BOOL:
        VM_StoreInt(out, VM_Load<int32_t>(operand));
        return out;
    case VM_TYPE_E:
        VM_StoreInt(out, VM_WordImmediate(word));
        return out;
    default:
        return nullptr;
    }
}

// b, bt and bf whose target lies in the code, unless a backward jump must stop the run.
inline uint8_t* Branch(uint32_t word, uint8_t* sp, VMRegisters& r)
{
    const uint8_t opcode = VM_WordOpcode(word);
    bool jumps = true;
    uint8_t* after = sp;
    if (opcode != VM_OP_B) {
        if (!Holds(r, sp, VM_SLOT_SIZE))
            return nullptr;
        jumps = (VM_LoadInt(sp) != 0) == (opcode == VM_OP_BT);
        after = sp + VM_SLOT_SIZE;
    }
    const int64_t target = static_cast<int64_t>(r.pc) - 4 + static_cast<int64_t>(VM_WordBranchOffset(word)) * 4;
    if (jumps) {
        if (target < 0 || target > static_cast<int64_t>(r.codeLength))
            return nullptr;
        if (target < static_cast<int64_t>(r.pc) && Code_StopRequested())
            return nullptr;
    }
    VM_CountBranch();
    if (jumps)
        r.pc = static_cast<uint32_t>(target);
    return after;
}

}  // namespace VMFast

namespace VMFast {

// The common case of the instruction done inline (the pc in the registers already past it), or
// nullptr for its handler to run.
inline uint8_t* Step(uint32_t word, uint8_t* sp, const uint8_t* operand, VMRegisters& r, VMContext* ctx)
{
    switch (VM_WordOpcode(word)) {
    case VM_OP_PUSH:
        if (VM_WordFirstType(word) == VM_TYPE_VAR)
            return PushVariable(word, sp, operand, r, ctx);
        return PushConstant(word, sp, operand, r);
    case VM_OP_POP:
        return PopVariable(word, sp, operand, r);
    case VM_OP_CONV:
        return Convert(word, sp, r);
    case VM_OP_ADD:
    case VM_OP_SUB:
    case VM_OP_MUL:
    case VM_OP_DIV:
        return Arithmetic(word, sp, r);
    case VM_OP_SLT:
    case VM_OP_SLE:
    case VM_OP_SEQ:
    case VM_OP_SNE:
    case VM_OP_SGE:
    case VM_OP_SGT:
        return Compare(word, sp, r);
    case VM_OP_B:
    case VM_OP_BT:
    case VM_OP_BF:
        return Branch(word, sp, r);
    default:
        return nullptr;
    }
}

}  // namespace VMFast

// The common case of the instruction done inline (the context's pc already past it), or nullptr
// for its handler to run.
inline uint8_t* VM_FastStep(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx)
{
    VMRegisters r;
    VM_LoadRegisters(ctx, &r);
    uint8_t* answer = VMFast::Step(word, sp, operand, r, ctx);
    ctx->pc = r.pc;
    return answer;
}
