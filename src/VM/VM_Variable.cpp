// push, pop, dup and popz: the instructions that move values between the stack and variables,
// and that copy or drop stack items.
#include <cstring>

#include "Code/Code_Variable.h"
#include "VM/VM_Error.h"
#include "VM/VM_FastArray.h"
#include "VM/VM_Handlers.h"
#include "VM/VM_Shuffle.h"
#include "VM/VM_Stack.h"
#include "VM/VM_Variable.h"
#include "Platform/MemoryManager.h"
#include "Script/Script_GameString.h"
#include "Script/Script_Host.h"
#include "Variable/Variable_Main.h"

namespace {

const char* const* s_watchStrings = nullptr;
int32_t s_watchStringCount = 0;

// The decoded target of a variable access.
struct VariableAccess {
    int32_t id;
    int32_t index;     // packed array index, -1 for the whole value
    int32_t instance;  // instance code
};

// Variables of the instances a target names: -3 all, an object index, an instance id.

bool TakeFirst(CGameInstance* instance, void* user)
{
    *static_cast<CGameInstance**>(user) = instance;
    return false;
}

// The first live instance of all or of the object (those that changed to it or were activated
// during the pass when it has none of its own), or the instance of the id.
CGameInstance* TargetOf(const VariableAccess& access)
{
    CGameInstance* instance = nullptr;
    if (access.instance >= VM_INSTANCE_ID_BASE)
        instance = g_ScriptInstances->findInstance(access.instance);
    else if (access.instance == VM_INSTANCE_ALL || access.instance >= 0)
        g_ScriptInstances->forEachTarget(access.instance, WORLD_LISTS_WITH, TakeFirst, &instance);
    return instance;
}

bool ReadOnTarget(const VariableAccess& access, ScriptValue* out)
{
    CGameInstance* instance = TargetOf(access);
    return instance != nullptr && Variable_GetValue(instance, access.id, access.index, out);
}

// An instance id or object with no live instance to read from (the read's failure is then not the
// variable's).
bool TargetMissing(const VariableAccess& access)
{
    const bool named = access.instance >= VM_INSTANCE_ID_BASE || access.instance == VM_INSTANCE_ALL ||
                       access.instance >= 0;
    return named && TargetOf(access) == nullptr;
}

struct TargetWrite {
    const VariableAccess* access;
    const ScriptValue* value;
    bool result;
};

bool WriteOne(CGameInstance* instance, void* user)
{
    auto* write = static_cast<TargetWrite*>(user);
    write->result = Variable_SetValue(instance, write->access->id, write->access->index, write->value);
    return true;
}

// Every live instance that a with block over the target visits now, or the
// instance of the id. The last write's result; true when nothing was written.
bool WriteOnTarget(const VariableAccess& access, const ScriptValue* value)
{
    if (access.instance >= VM_INSTANCE_ID_BASE) {
        CGameInstance* instance = g_ScriptInstances->findInstance(access.instance);
        return instance == nullptr || Variable_SetValue(instance, access.id, access.index, value);
    }
    TargetWrite write{&access, value, true};
    g_ScriptInstances->forEachTarget(access.instance, WORLD_LISTS_WITH, WriteOne, &write);
    return write.result;
}

bool ReadVariable(VMContext* ctx, const VariableAccess& access, ScriptValue* out)
{
    switch (access.instance) {
    case VM_INSTANCE_LOCAL:
        return ctx->locals != nullptr && ctx->locals->GetVar(access.id, access.index, out);
    case VM_INSTANCE_NOONE:
        return true;
    case VM_INSTANCE_NOT_SPECIFIED:
        if (Variable_GlobalExists(access.id))
            return Variable_GetGlobal(access.id, access.index, out);
        return Variable_GetValue(ctx->self, access.id, access.index, out);
    case VM_INSTANCE_SELF:
        return Variable_GetValue(ctx->self, access.id, access.index, out);
    case VM_INSTANCE_OTHER:
        return Variable_GetValue(ctx->other, access.id, access.index, out);
    case VM_INSTANCE_GLOBAL:
        return Variable_GetGlobal(access.id, access.index, out);
    default:
        return ReadOnTarget(access, out);
    }
}

// Stores into the variable: false for a store that failed (a read-only builtin variable); an
// instance code that names no variables is reported here.
bool WriteVariable(VMContext* ctx, const VariableAccess& access, const ScriptValue* value)
{
    switch (access.instance) {
    case VM_INSTANCE_LOCAL:
        if (ctx->locals != nullptr)
            ctx->locals->SetVar(access.id, access.index, value);
        return true;
    case VM_INSTANCE_NOT_SPECIFIED:
        if (Variable_GlobalExists(access.id)) {
            Variable_SetGlobal(access.id, access.index, value);
            return true;
        }
        return Variable_SetValue(ctx->self, access.id, access.index, value);
    case VM_INSTANCE_GLOBAL:
        Variable_SetGlobal(access.id, access.index, value);
        return true;
    case VM_INSTANCE_OTHER:
        return Variable_SetValue(ctx->other, access.id, access.index, value);
    case VM_INSTANCE_SELF:
        return Variable_SetValue(ctx->self, access.id, access.index, value);
    default:
        if (access.instance >= 0)
            return WriteOnTarget(access, value);
        VM_RuntimeError(ctx, "Pop :: Execution Error - Variable references invalid object (%d).%s", access.instance,
                        Code_Variable_GetName(access.id));
        return true;
    }
}

// Bytes that the index and the instance code of a variable operand take on the stack.
uint32_t TargetBytes(uint32_t operandWord)
{
    return ((operandWord & VM_VAR_NO_INDEX) == 0 ? VM_SLOT_SIZE : 0) +
           ((operandWord & VM_VAR_IMMEDIATE_INSTANCE) == 0 ? VM_SLOT_SIZE : 0);
}

// Pops the index (unless the operand has none) and the instance code (unless it is immediate),
// from p upwards; answers the position above them.
uint8_t* TakeTarget(uint32_t word, uint32_t operandWord, uint8_t* p, VariableAccess* access)
{
    access->id = static_cast<int32_t>(operandWord & VM_VAR_ID_MASK);
    access->index = -1;
    if ((operandWord & VM_VAR_NO_INDEX) == 0) {
        access->index = VM_LoadInt(p);
        p += VM_SLOT_SIZE;
    }
    if ((operandWord & VM_VAR_IMMEDIATE_INSTANCE) == 0) {
        access->instance = VM_LoadInt(p);
        p += VM_SLOT_SIZE;
    } else {
        access->instance = VM_WordImmediate(word);
    }
    if ((operandWord & VM_VAR_INSTANCE_ID) != 0)
        access->instance += VM_INSTANCE_ID_BASE;
    return p;
}

// An index below 0 taken from the stack: the packed -1 would otherwise name the whole value (a
// store replacing it, a read answering it), and any other would read nothing. Worded as the array
// check word words it. Only the general path meets one: the element fast paths decline it.
bool NegativeIndex(VMContext* ctx, uint32_t operandWord, const VariableAccess& access)
{
    if ((operandWord & VM_VAR_NO_INDEX) != 0 || access.index >= 0)
        return false;
    VM_RuntimeError(ctx, "Array index must be +'ve");
    return true;
}

// The general push.v: every access the element fast path declined. Out of line, so the handler's
// element path does not pay for its frame.
[[gnu::noinline]] uint8_t* PushVariable(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx)
{
    const uint32_t operandWord = VM_Load<uint32_t>(operand);
    if (!VM_StackHolds(ctx, sp, TargetBytes(operandWord)))
        return VM_StackUnderflow(ctx, sp);
    VariableAccess access;
    sp = TakeTarget(word, operandWord, sp, &access);
    uint8_t* moved = VM_StackReserve(ctx, sp, VM_VAR_ITEM_SIZE);
    if (moved == nullptr)
        return sp;
    uint8_t* out = moved - VM_VAR_ITEM_SIZE;
    ScriptValue* item = VM_Var(out);
    *item = ScriptValue::Real(0.0);
    if (NegativeIndex(ctx, operandWord, access))
        return out;
    g_ArrayBoundsError.flag = false;
    if (!ReadVariable(ctx, access, item)) {
        const char* name = Code_Variable_GetName(access.id);
        if (g_ArrayBoundsError.flag) {
            const ArrayBoundsError& bounds = g_ArrayBoundsError;
            VM_RuntimeError(ctx, "Push :: Execution Error - Variable Index [%d,%d] out of range [%d,%d] - %d.%s(%d,%d)",
                            bounds.row, bounds.column, bounds.rowCount, bounds.rowLength, access.instance, name,
                            access.id, access.index);
        } else if (TargetMissing(access) && access.instance >= VM_INSTANCE_ID_BASE) {
            VM_RuntimeError(ctx, "Push :: Execution Error - instance %d does not exist (reading %s)", access.instance,
                            name);
        } else if (TargetMissing(access)) {
            VM_RuntimeError(ctx, "Push :: Execution Error - no instance of object %d exists (reading %s)",
                            access.instance, name);
        } else {
            VM_RuntimeError(ctx, "Push :: Execution Error - Variable Get %d.%s(%d, %d)", access.instance, name,
                            access.id, access.index);
        }
    }
    return out;
}

// A copy of a text through the memory manager (nullptr stays nullptr).
char* CopyText(const char* text)
{
    return text != nullptr ? MEM_STRDUP(text) : nullptr;
}

// The value of pop by its written type; false for a type that cannot be stored.
bool MakeStoredValue(uint8_t type, uint8_t* p, ScriptValue* value)
{
    switch (type) {
    case VM_TYPE_DOUBLE:
        *value = ScriptValue::Real(VM_LoadDouble(p));
        return true;
    case VM_TYPE_INT:
        *value = ScriptValue::Real(VM_LoadInt(p));
        return true;
    case VM_TYPE_LONG:
        *value = ScriptValue::Real(static_cast<double>(VM_LoadLong(p)));
        return true;
    case VM_TYPE_BOOL:
        *value = ScriptValue::Real(VM_LoadInt(p) != 0 ? 1.0 : 0.0);
        return true;
    case VM_TYPE_STRING:
        *value = ScriptValue::Undefined();
        value->kind = VALUE_STRING;
        value->text = VM_LoadText(p);
        return true;
    case VM_TYPE_VAR:
        memcpy(static_cast<void*>(value), p, sizeof(ScriptValue));
        return true;
    default:
        return false;
    }
}

struct ShuffleAt {
    uint32_t offset;
    VMShuffle* shuffle;
    bool found;
};

void TakeShuffleAt(uint32_t offset, const VMShuffle& shuffle, void* user)
{
    auto* wanted = static_cast<ShuffleAt*>(user);
    if (offset == wanted->offset) {
        *wanted->shuffle = shuffle;
        wanted->found = true;
    }
}

// The shuffle in this machine's layout: recorded when its code was verified, else resolved from
// the running code.
bool FindShuffle(uint32_t word, VMContext* ctx, VMShuffle* shuffle)
{
    const uint32_t offset = ctx->pc - 4;  // the word carries no operand
    if (VM_FindShuffle(ctx->code + offset, word, shuffle))
        return true;
    ShuffleAt wanted{offset, shuffle, false};
    VM_ResolveShuffles(ctx->code, static_cast<int32_t>(ctx->codeLength), TakeShuffleAt, &wanted, nullptr, 0);
    return wanted.found;
}

// pop with first type 15: moves the top item down past other items, then drops items from the
// top (VM_Shuffle.h). It never reaches below the running call's floor.
uint8_t* Shuffle(uint32_t word, uint8_t* sp, VMContext* ctx)
{
    VMShuffle shuffle;
    if (!FindShuffle(word, ctx, &shuffle)) {
        VM_RuntimeError(ctx, "Pop :: Execution Error - Instruction malformed");
        return sp;
    }
    const uint32_t size = g_VMStackItemSize[VM_WordSecondType(word)];
    if (!VM_StackHolds(ctx, sp, size + shuffle.distance))
        return VM_StackUnderflow(ctx, sp);
    if (size != 0 && shuffle.distance != 0) {
        uint8_t item[VM_VAR_ITEM_SIZE];
        memcpy(item, sp, size);
        memmove(sp, sp + size, shuffle.distance);
        memcpy(sp + shuffle.distance, item, size);
    }
    if (!VM_StackHolds(ctx, sp, shuffle.lift))
        return VM_StackUnderflow(ctx, sp);
    return sp + shuffle.lift;
}

// push of an item written in the code (d, l, f, i, b, s, a watch text, e).
[[gnu::noinline]] uint8_t* PushConstant(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx)
{
    const uint8_t type = VM_WordFirstType(word);
    if (g_VMStackItemSize[type] == 0 && type != VM_TYPE_E)
        return sp;
    uint8_t* moved = VM_StackReserve(ctx, sp, VM_SLOT_SIZE);
    if (moved == nullptr)
        return sp;
    uint8_t* out = moved - VM_SLOT_SIZE;
    switch (type) {
    case VM_TYPE_DOUBLE:
    case VM_TYPE_LONG:
        memcpy(out, operand, 8);
        break;
    case VM_TYPE_FLOAT:
        VM_StoreFloat(out, VM_Load<float>(operand));
        break;
    case VM_TYPE_INT:
    case VM_TYPE_BOOL:
        VM_StoreInt(out, VM_Load<int32_t>(operand));
        break;
    case VM_TYPE_STRING:
        VM_StoreText(out, CopyText(Script_GameString(VM_Load<int32_t>(operand))));
        break;
    case VM_TYPE_WATCH: {
        const int32_t index = VM_Load<int32_t>(operand);
        const bool inside = index >= 0 && index < s_watchStringCount;
        VM_StoreText(out, CopyText(inside ? s_watchStrings[index] : nullptr));
        break;
    }
    default:  // e
        VM_StoreInt(out, VM_WordImmediate(word));
        break;
    }
    return out;
}

// pop into a variable (form v: the target's items above the value; form i: the value on top),
// and the shuffle (form e). Every store the element fast path declined: out of line, so the
// handler's element path does not pay for its frame.
[[gnu::noinline]] uint8_t* PopVariable(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx)
{
    const uint8_t form = VM_WordFirstType(word);
    if (form == VM_TYPE_E)
        return Shuffle(word, sp, ctx);
    if (form != VM_TYPE_VAR && form != VM_TYPE_INT) {
        VM_RuntimeError(ctx, "Pop :: Execution Error - Instruction malformed");
        return sp;
    }
    const uint8_t valueType = VM_WordSecondType(word);
    const uint32_t valueSize = g_VMStackItemSize[valueType];
    const uint32_t operandWord = VM_Load<uint32_t>(operand);
    if (!VM_StackHolds(ctx, sp, TargetBytes(operandWord) + valueSize))
        return VM_StackUnderflow(ctx, sp);
    VariableAccess access;
    uint8_t* valueAt;
    uint8_t* end;
    if (form == VM_TYPE_VAR) {  // the target's items above the value
        valueAt = TakeTarget(word, operandWord, sp, &access);
        end = valueAt + valueSize;
    } else {  // the value on top
        valueAt = sp;
        end = TakeTarget(word, operandWord, sp + valueSize, &access);
    }
    if (NegativeIndex(ctx, operandWord, access)) {
        VM_FreeItem(valueType, valueAt);
        return end;
    }
    ScriptValue value;
    if (!MakeStoredValue(valueType, valueAt, &value)) {
        VM_FreeItem(valueType, valueAt);
        VM_RuntimeError(ctx, "Pop :: Execution Engine");
        return end;
    }
    g_ArrayBoundsError.flag = false;
    const bool stored = WriteVariable(ctx, access, &value);
    if (g_ArrayBoundsError.flag)
        VM_RuntimeError(ctx, "Pop :: Execution Error - Variable index out of range %s",
                        Code_Variable_GetName(access.id));
    else if (!stored)
        VM_RuntimeError(ctx, "Pop :: Execution Error - Variable set failed %s - read only variable?",
                        Code_Variable_GetName(access.id));
    ScriptValue::Free(&value);
    return end;
}

}  // namespace

void VM_SetWatchStrings(const char* const* texts, int32_t count)
{
    s_watchStrings = count > 0 ? texts : nullptr;
    s_watchStringCount = texts != nullptr && count > 0 ? count : 0;
}

int32_t VM_WatchStringCount()
{
    return s_watchStringCount;
}

uint8_t* VM_OpPush(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx)
{
    const uint8_t type = VM_WordFirstType(word);
    if (type == VM_TYPE_VAR) {
        if (uint8_t* done = VMFastArray::PushElement(sp, operand, ctx))
            return done;
        return PushVariable(word, sp, operand, ctx);
    }
    return PushConstant(word, sp, operand, ctx);
}

uint8_t* VM_OpPop(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx)
{
    if (uint8_t* done = VMFastArray::PopElement(word, sp, operand, ctx))
        return done;
    return PopVariable(word, sp, operand, ctx);
}

uint8_t* VM_OpDup(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* ctx)
{
    const uint8_t type = VM_WordFirstType(word);
    const int32_t count = VM_WordImmediate(word) + 1;
    const uint32_t size = g_VMStackItemSize[type];
    if (count <= 0 || size == 0 || type == VM_TYPE_WATCH)
        return sp;
    const bool copiesTop = type == VM_TYPE_VAR || type == VM_TYPE_STRING;
    // A block of `count` items, or `count` copies of the top one.
    const uint32_t taken = copiesTop ? size : size * static_cast<uint32_t>(count);
    if (!VM_StackHolds(ctx, sp, taken))
        return VM_StackUnderflow(ctx, sp);
    const uint32_t pushed = size * static_cast<uint32_t>(count);
    uint8_t* moved = VM_StackReserve(ctx, sp, pushed);
    if (moved == nullptr)
        return sp;
    uint8_t* out = moved - pushed;
    if (!copiesTop) {
        memcpy(out, moved, pushed);
        return out;
    }
    for (int32_t i = 0; i < count; ++i) {
        uint8_t* copy = out + static_cast<uint32_t>(i) * size;
        if (type == VM_TYPE_VAR) {
            ScriptValue* value = VM_Var(copy);
            *value = ScriptValue::Undefined();
            ScriptValue::Copy(value, VM_Var(moved));
        } else {
            VM_StoreText(copy, CopyText(VM_LoadText(moved)));
        }
    }
    return out;
}

uint8_t* VM_OpPopz(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* ctx)
{
    const uint8_t type = VM_WordFirstType(word);
    const uint32_t size = g_VMStackItemSize[type];
    if (size == 0 || type == VM_TYPE_WATCH)
        return sp;
    if (!VM_StackHolds(ctx, sp, size))
        return VM_StackUnderflow(ctx, sp);
    VM_FreeItem(type, sp);
    return sp + size;
}
