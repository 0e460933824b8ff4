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
#include <utility>

#include "Code/Code_Stop.h"
#include "VM/VM_ArgumentRows.h"
#include "VM/VM_Call.h"
#include "VM/VM_CodeKinds.h"
#include "VM/VM_CompareRules.h"
#include "VM/VM_Exec.h"
#include "VM/VM_FastKind.h"
#include "VM/VM_Format.h"
#include "VM/VM_Operand.h"
#include "VM/VM_Stack.h"
#include "Platform/MemoryManager.h"
#include "Value/Value_Epsilon.h"
#include "Script/Script_Object.h"
#include "Variable/Variable_BuiltIn.h"
#include "Variable/Variable_Main.h"

// What the dispatch loop keeps in locals while it runs a code unit: the running call's code,
// stack bounds, locals and self. Stores into the value stack go through byte pointers, which the
// compiler must assume can reach anything in memory; read from the context, these would be
// loaded again after every store. The loop writes the pc back to the context before anything
// outside the fast paths can look at it, and reloads the set after every handler.
struct VMRegisters {
    const uint8_t* code = nullptr;
    uint8_t* base = nullptr;   // VMContext::stackBase
    uint8_t* floor = nullptr;  // VMContext::frame
    CVariableList* locals = nullptr;
    CGameInstance* self = nullptr;
    const uint8_t* kinds = nullptr;  // the code's dispatch kinds (VM_CodeKinds.h), or nullptr
    uint32_t kindsGeneration = 0;    // the code generation `kinds` was taken at
    uint32_t pc = 0;                 // past the instruction being executed
    uint32_t codeLength = 0;
};

// The registers of a code unit just entered or returned to, whose table of kinds is `kinds` when
// that was taken at the running code generation (else it is looked up).
inline void VM_SwitchRegisters(const VMContext* ctx, VMRegisters* r, const uint8_t* kinds, uint32_t generation)
{
    if (kinds == nullptr || generation != g_VMCodeGeneration) {
        kinds = VM_CodeKinds(ctx);
        generation = g_VMCodeGeneration;
    }
    r->kinds = kinds;
    r->kindsGeneration = generation;
    r->code = ctx->code;
    r->base = ctx->stackBase;
    r->floor = ctx->frame;
    r->locals = ctx->locals;
    r->self = ctx->self;
    r->pc = ctx->pc;
    r->codeLength = ctx->codeLength;
}

// The kinds are looked up again only when the code or its generation changed.
inline void VM_LoadRegisters(const VMContext* ctx, VMRegisters* r)
{
    VM_SwitchRegisters(ctx, r, ctx->code == r->code ? r->kinds : nullptr, r->kindsGeneration);
}

namespace VMFast {

// Whether the running call's items above sp span at least `bytes`.
[[gnu::always_inline]] inline bool Holds(const VMRegisters& r, const uint8_t* sp, uint32_t bytes)
{
    return r.floor - sp >= static_cast<ptrdiff_t>(bytes);
}

// Operand flags of a plain variable access: no index and the instance code in the immediate.
constexpr uint32_t kPlainAccess = VM_VAR_NO_INDEX | VM_VAR_IMMEDIATE_INSTANCE;
constexpr uint32_t kAccessFlags = VM_VAR_NO_INDEX | VM_VAR_IMMEDIATE_INSTANCE | VM_VAR_INSTANCE_ID;
// Ids above this are user variables.
constexpr int32_t kLastBuiltinId = 9999;

// The value a plain access to a user variable of locals, self or an unspecified instance names,
// when it exists (the instance code looked at only): the access the translator gives a slot.
// Self unless globalvar declared the id; nullptr when the variable was never set.
[[gnu::always_inline]] inline ScriptValue* SlotUserVariable(uint32_t word, uint32_t operandWord, const VMRegisters& r)
{
    const auto id = static_cast<int32_t>(operandWord & VM_VAR_ID_MASK);
    const int32_t instance = VM_WordImmediate(word);
    CVariableList* list = nullptr;
    if (instance == VM_INSTANCE_LOCAL)
        list = r.locals;
    else if (instance == VM_INSTANCE_NOT_SPECIFIED && Variable_GlobalExists(id))
        return nullptr;
    else
        list = Instance_VariablesOf(r.self);
    if (list == nullptr)
        return nullptr;
    VariableNode* node = list->Find(id);
    return node != nullptr ? &node->value : nullptr;
}

// The same of any access: nullptr when it is not a plain access to a user variable of one of
// those.
[[gnu::always_inline]] inline ScriptValue* PlainUserVariable(uint32_t word, uint32_t operandWord, const VMRegisters& r)
{
    if ((operandWord & kAccessFlags) != kPlainAccess ||
        static_cast<int32_t>(operandWord & VM_VAR_ID_MASK) <= kLastBuiltinId)
        return nullptr;
    const int32_t instance = VM_WordImmediate(word);
    if (instance != VM_INSTANCE_LOCAL && instance != VM_INSTANCE_SELF && instance != VM_INSTANCE_NOT_SPECIFIED)
        return nullptr;
    return SlotUserVariable(word, operandWord, r);
}

// What the getter of the row reads for self, when the machine may read it without the call: a
// plain float field of self (x, speed, ...), or what the row's reader answers. Neither runs game
// code.
[[gnu::always_inline]] inline bool ReadBuiltinInPlace(const BuiltinVariable* row, CGameInstance* self, double* read)
{
    if (row == nullptr)
        return false;
    if (row->floatOffset >= 0 && self != nullptr) {
        float field;
        memcpy(&field, reinterpret_cast<const uint8_t*>(self) + row->floatOffset, sizeof field);
        *read = static_cast<double>(field);
        return true;
    }
    if (row->reader == nullptr)
        return false;
    *read = row->reader(self);
    return true;
}

// push.v of builtin variable `id` of self, `row`, that is not read in place: an argument slot
// holding a real, else through its getter. A read that fails is left to the handler, which reads
// again and reports. A getter may report an error, which names the instruction: the context's pc
// is brought up to date first.
inline uint8_t* PushBuiltinByGetter(int32_t id, const BuiltinVariable* row, uint8_t* out, const VMRegisters& r,
                                    VMContext* ctx)
{
    // argumentK holding a real: what its getter copies out.
    const int32_t slot = VM_ArgumentSlotOfId(id);
    if (slot >= 0 && g_ArgumentSlots[slot].Kind() == VALUE_REAL) {
        ScriptValue* item = VM_Var(out);
        item->bits = g_ArgumentSlots[slot].bits;
        item->flags = 0;
        item->kind = g_ArgumentSlots[slot].kind;
        return out;
    }
    if (row == nullptr || row->getter == nullptr)
        return nullptr;
    ctx->pc = r.pc;
    ctx->operandSize = 4;
    ScriptValue* item = VM_Var(out);
    *item = ScriptValue::Real(0.0);
    if (row->getter(r.self, -1, item))
        return out;
    ScriptValue::Free(item);
    return nullptr;
}

// push.v of a plain builtin variable of self: in place (no argument row is), else as
// PushBuiltinByGetter.
inline uint8_t* PushBuiltin(uint32_t word, uint32_t operandWord, uint8_t* out, const VMRegisters& r,
                            VMContext* ctx)
{
    const int32_t instance = VM_WordImmediate(word);
    if (instance != VM_INSTANCE_SELF && instance != VM_INSTANCE_NOT_SPECIFIED)
        return nullptr;
    const auto id = static_cast<int32_t>(operandWord & VM_VAR_ID_MASK);
    const BuiltinVariable* row = Variable_GetBuiltIn(id);
    double read;
    if (ReadBuiltinInPlace(row, r.self, &read)) {
        VM_StoreVarReal(out, read);
        return out;
    }
    return PushBuiltinByGetter(id, row, out, r, ctx);
}

// push.v of a real held by a local or self variable, or of a builtin variable of self.
[[gnu::always_inline]] inline uint8_t* PushVariable(uint32_t word, uint8_t* sp, const uint8_t* operand, const VMRegisters& r,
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
[[gnu::always_inline]] inline bool StoredValue(uint8_t type, const uint8_t* p, ScriptValue* value)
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

// The row that pop.v of a real into a plain builtin variable of self stores through, or nullptr
// when the store is the handler's.
[[gnu::always_inline]] inline const BuiltinVariable* StoreRow(uint32_t word, uint32_t operandWord)
{
    const int32_t instance = VM_WordImmediate(word);
    if (instance != VM_INSTANCE_SELF && instance != VM_INSTANCE_NOT_SPECIFIED)
        return nullptr;
    const auto id = static_cast<int32_t>(operandWord & VM_VAR_ID_MASK);
    if (instance == VM_INSTANCE_NOT_SPECIFIED && Variable_GlobalExists(id))
        return nullptr;
    const BuiltinVariable* row = Variable_GetBuiltIn(id);
    return row != nullptr && row->setter != nullptr ? row : nullptr;
}

// The store through the row's writer, which is what its setter does with a real and runs no game
// code; false when the row has none or there is no self (the setter's to refuse).
[[gnu::always_inline]] inline bool WriteBuiltinInPlace(const BuiltinVariable* row, double real, CGameInstance* self)
{
    if (row->writer == nullptr || self == nullptr)
        return false;
    g_ArrayBoundsError.flag = false;  // as around the setter's call
    row->writer(self, real);
    return true;
}

// The store of a real through the row's setter; false when it refused (the handler then stores
// again and reports). A setter may report an error, which names the instruction: the context's pc
// is brought up to date first.
inline bool SetBuiltin(const BuiltinVariable* row, double real, const VMRegisters& r, VMContext* ctx)
{
    ctx->pc = r.pc;
    ctx->operandSize = 4;
    const ScriptValue value = ScriptValue::Real(real);
    g_ArrayBoundsError.flag = false;
    return row->setter(r.self, -1, &value) && !g_ArrayBoundsError.flag;
}

// pop.v of a real into a plain builtin variable of self through its writer or setter.
inline uint8_t* PopBuiltin(uint32_t word, uint32_t operandWord, uint8_t* end, double real, const VMRegisters& r,
                           VMContext* ctx)
{
    const BuiltinVariable* row = StoreRow(word, operandWord);
    if (row == nullptr)
        return nullptr;
    if (WriteBuiltinInPlace(row, real, r.self) || SetBuiltin(row, real, r, ctx))
        return end;
    return nullptr;
}

// pop.v of a real or a text into an existing local or self variable that holds no array, or of
// a real into a builtin variable of self.
[[gnu::always_inline]] inline uint8_t* PopVariable(uint32_t word, uint8_t* sp, const uint8_t* operand,
                                                   const VMRegisters& r, VMContext* ctx)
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
    const uint32_t operandWord = VM_Load<uint32_t>(operand);
    if ((operandWord & kAccessFlags) == kPlainAccess &&
        static_cast<int32_t>(operandWord & VM_VAR_ID_MASK) <= kLastBuiltinId)
        return value.Kind() == VALUE_REAL ? PopBuiltin(word, operandWord, sp + size, value.real, r, ctx) : nullptr;
    ScriptValue* target = PlainUserVariable(word, operandWord, r);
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

// Both operands of a two-operand word when both are numbers of those kinds.
struct Pair {
    Number left;
    Number right;
    uint8_t* end;  // just above the left item
};

// The written type is known from the kind table, so no switch per operand is needed.
template <uint8_t Type> [[gnu::always_inline]] inline bool ReadNumberOf(const uint8_t* p, Number* number)
{
    if constexpr (Type == VM_TYPE_DOUBLE) {
        number->real = VM_LoadDouble(p);
        number->isInteger = false;
        return true;
    } else if constexpr (Type == VM_TYPE_INT) {
        number->integer = VM_LoadInt(p);
        number->real = number->integer;
        number->isInteger = true;
        return true;
    } else {
        const ScriptValue* item = VM_Var(const_cast<uint8_t*>(p));
        if (item->Kind() != VALUE_REAL)
            return false;
        number->real = item->real;
        number->isInteger = false;
        return true;
    }
}

[[gnu::always_inline]] inline bool ReadNumber(uint8_t type, const uint8_t* p, Number* number)
{
    switch (type) {
    case VM_TYPE_DOUBLE:
        return ReadNumberOf<VM_TYPE_DOUBLE>(p, number);
    case VM_TYPE_INT:
        return ReadNumberOf<VM_TYPE_INT>(p, number);
    case VM_TYPE_VAR:
        return ReadNumberOf<VM_TYPE_VAR>(p, number);
    default:
        return false;
    }
}

// Both operands of a two-operand word written Left and Right (each d, i or v), when both are
// numbers.
template <uint8_t Left, uint8_t Right> [[gnu::always_inline]] inline bool TakePairOf(uint8_t* sp, const VMRegisters& r, Pair* pair)
{
    constexpr uint32_t rightSize = Right == VM_TYPE_VAR ? VM_VAR_ITEM_SIZE : VM_SLOT_SIZE;
    constexpr uint32_t leftSize = Left == VM_TYPE_VAR ? VM_VAR_ITEM_SIZE : VM_SLOT_SIZE;
    if (!Holds(r, sp, rightSize + leftSize))
        return false;
    if (!ReadNumberOf<Right>(sp, &pair->right) || !ReadNumberOf<Left>(sp + rightSize, &pair->left))
        return false;
    pair->end = sp + rightSize + leftSize;
    return true;
}

// add, sub, mul and div of numbers: reals when either is one, else 32-bit integers that wrap.
template <uint8_t Left, uint8_t Right> [[gnu::always_inline]] inline uint8_t* ArithmeticOf(uint32_t word, uint8_t* sp, const VMRegisters& r)
{
    Pair pair;
    if (!TakePairOf<Left, Right>(sp, r, &pair))
        return nullptr;
    constexpr bool kAsVar = Left == VM_TYPE_VAR || Right == VM_TYPE_VAR;
    const uint8_t opcode = VM_WordOpcode(word);
    uint8_t* out = pair.end - (kAsVar ? VM_VAR_ITEM_SIZE : VM_SLOT_SIZE);
    if constexpr (Left == VM_TYPE_INT && Right == VM_TYPE_INT) {
        if (opcode != VM_OP_DIV) {
            const auto a = static_cast<uint32_t>(pair.left.integer);
            const auto b = static_cast<uint32_t>(pair.right.integer);
            const uint32_t value = opcode == VM_OP_ADD ? a + b : opcode == VM_OP_SUB ? a - b : a * b;
            VM_StoreInt(out, static_cast<int32_t>(value));
            return out;
        }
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
    if constexpr (kAsVar)
        VM_StoreVarReal(out, value);
    else
        VM_StoreDouble(out, value);
    return out;
}

// The comparisons of numbers: reals through the comparison epsilon, integers by value.
template <uint8_t Left, uint8_t Right> [[gnu::always_inline]] inline uint8_t* CompareOf(uint32_t word, uint8_t* sp, const VMRegisters& r)
{
    Pair pair;
    if (!TakePairOf<Left, Right>(sp, r, &pair))
        return nullptr;
    const uint8_t opcode = VM_WordOpcode(word);
    bool value;
    if constexpr (Left == VM_TYPE_INT && Right == VM_TYPE_INT) {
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
[[gnu::always_inline]] inline uint8_t* Convert(uint32_t word, uint8_t* sp, const VMRegisters& r)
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

// b, bt and bf whose target lies in the code, unless a backward jump must stop the run.
[[gnu::always_inline]] inline uint8_t* Branch(uint32_t word, uint8_t* sp, VMRegisters& r)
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
        // The handler counts before it jumps: a stop that the count's pump asks for ends the run
        // at this very jump, which the handler does.
        if (target < static_cast<int64_t>(r.pc) && (Code_StopRequested() || VM_NextBranchPumps()))
            return nullptr;
    }
    VM_CountBranch();
    if (jumps)
        r.pc = static_cast<uint32_t>(target);
    return after;
}

}  // namespace VMFast

namespace VMFast {

// Moves the pc in the registers past the word and its `bytes` of inline operand; false when the
// operand would reach past the end of the code (the loop's other path reports that). Unchecked
// for code whose table of kinds has checked it.
template <bool Checked> [[gnu::always_inline]] inline bool PassOperand(VMRegisters& r, uint32_t bytes)
{
    if constexpr (Checked) {
        if (bytes > r.codeLength - r.pc - 4)
            return false;
    }
    r.pc += 4 + bytes;
    return true;
}

// The written type of the left and the right operand of a numeric kind (left-major d, i, v).
constexpr uint8_t kNumericTypes[3] = {VM_TYPE_DOUBLE, VM_TYPE_INT, VM_TYPE_VAR};
template <uint8_t Kind, uint8_t First> constexpr uint8_t kLeftType = kNumericTypes[(Kind - First) / 3];
template <uint8_t Kind, uint8_t First> constexpr uint8_t kRightType = kNumericTypes[(Kind - First) % 3];

// The common case of an instruction of the kind, at the pc in the registers, done inline: the pc
// moves past it (or to a branch's target) and the answer is the new stack pointer. nullptr for
// the loop's other paths and the handler; the registers' pc may then have moved and is set again
// by the loop.
//
// Each kind knows its operand's size, so the next word's address does not wait for a size looked up
// from this word: with the dispatch predicted, the processor runs on into the next instruction.
template <uint8_t Kind, bool Checked = true>
[[gnu::always_inline]] inline uint8_t* RunKind(uint32_t word, uint8_t* sp, const uint8_t* operand, VMRegisters& r,
                                               VMContext* ctx)
{
    if constexpr (Kind == VM_FAST_PUSH_SLOT8) {
        if (sp - r.base < VM_SLOT_SIZE || !PassOperand<Checked>(r, 8))
            return nullptr;
        memcpy(sp - VM_SLOT_SIZE, operand, 8);
        return sp - VM_SLOT_SIZE;
    } else if constexpr (Kind == VM_FAST_PUSH_INT) {
        if (sp - r.base < VM_SLOT_SIZE || !PassOperand<Checked>(r, 4))
            return nullptr;
        VM_StoreInt(sp - VM_SLOT_SIZE, VM_Load<int32_t>(operand));
        return sp - VM_SLOT_SIZE;
    } else if constexpr (Kind == VM_FAST_PUSH_E) {
        // push.e carries its value in the word: no operand.
        if (sp - r.base < VM_SLOT_SIZE)
            return nullptr;
        r.pc += 4;
        VM_StoreInt(sp - VM_SLOT_SIZE, VM_WordImmediate(word));
        return sp - VM_SLOT_SIZE;
    } else if constexpr (Kind == VM_FAST_PUSH_VAR) {
        return PassOperand<Checked>(r, 4) ? PushVariable(word, sp, operand, r, ctx) : nullptr;
    } else if constexpr (Kind == VM_FAST_POP_VAR) {
        return PassOperand<Checked>(r, 4) ? PopVariable(word, sp, operand, r, ctx) : nullptr;
    } else if constexpr (Kind == VM_FAST_POPZ_VAR) {
        // Too few items is the handler's error.
        if (!Holds(r, sp, VM_VAR_ITEM_SIZE))
            return nullptr;
        r.pc += 4;
        ScriptValue* item = VM_Var(sp);
        if (VM_ItemOwns(item))
            ScriptValue::Free(item);
        return sp + VM_VAR_ITEM_SIZE;
    } else if constexpr (Kind == VM_FAST_INDEX_CHECK) {
        // The index stays on top. Any other break word, and an index out of range, is the
        // handler's.
        if (VM_WordImmediate(word) != VM_BREAK_ARRAY_CHECK || !Holds(r, sp, VM_SLOT_SIZE) ||
            static_cast<uint32_t>(VM_LoadInt(sp)) >= static_cast<uint32_t>(ARRAY_ROW_STRIDE))
            return nullptr;
        r.pc += 4;
        return sp;
    } else if constexpr (Kind == VM_FAST_CONV) {
        r.pc += 4;
        return Convert(word, sp, r);
    } else if constexpr (Kind == VM_FAST_BRANCH) {
        r.pc += 4;
        return Branch(word, sp, r);
    } else if constexpr (Kind >= VM_FAST_ARITH_FIRST && Kind <= VM_FAST_ARITH_LAST) {
        r.pc += 4;
        return ArithmeticOf<kLeftType<Kind, VM_FAST_ARITH_FIRST>, kRightType<Kind, VM_FAST_ARITH_FIRST>>(word, sp, r);
    } else if constexpr (Kind >= VM_FAST_COMPARE_FIRST && Kind <= VM_FAST_COMPARE_LAST) {
        r.pc += 4;
        return CompareOf<kLeftType<Kind, VM_FAST_COMPARE_FIRST>, kRightType<Kind, VM_FAST_COMPARE_FIRST>>(word, sp,
                                                                                                         r);
    } else {
        return nullptr;
    }
}

template <size_t... Kinds>
inline uint8_t* StepOfKind(uint8_t kind, uint32_t word, uint8_t* sp, const uint8_t* operand, VMRegisters& r,
                           VMContext* ctx, std::index_sequence<Kinds...>)
{
    uint8_t* answer = nullptr;
    ((kind == Kinds ? (answer = RunKind<Kinds>(word, sp, operand, r, ctx), true) : false) || ...);
    return answer;
}

// The instruction at the pc in the registers by its kind, as the dispatch loop runs it (RunKind).
inline uint8_t* Step(uint32_t word, uint8_t* sp, const uint8_t* operand, VMRegisters& r, VMContext* ctx)
{
    return StepOfKind(VM_FastKindOf(word), word, sp, operand, r, ctx, std::make_index_sequence<VM_FAST_KIND_COUNT>());
}

}  // namespace VMFast

// The common case of the instruction done inline (the context's pc already past it), or nullptr
// for its handler to run (the context's pc then unchanged). One instruction with its operand
// checked, as the loop's labels do it: what the fast-path tests set against the handlers.
inline uint8_t* VM_FastStep(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx)
{
    VMRegisters r;
    VM_LoadRegisters(ctx, &r);
    const uint32_t operandSize = VM_WordOperandBytes(word);
    r.pc -= 4 + operandSize;
    uint8_t* answer = VMFast::Step(word, sp, operand, r, ctx);
    if (answer != nullptr)
        ctx->pc = r.pc;
    return answer;
}
