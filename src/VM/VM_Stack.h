// The value stack of the virtual machine: the room checks of pushes and pops, growth of the block
// and the typed access to items. Items lie in 8-byte slots: a 32-bit integer, a boolean word and
// a float sit in the low half of their slot; a variable takes two slots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Value/Code_Value.h"
#include "VM/VM_Exec.h"
#include "VM/VM_Format.h"

// Grows the block so that `bytes` more fit below sp, moving the stack (sp, the frame) with it.
// Answers the new sp, or nullptr after reporting a stack overflow (the stack is then unchanged).
uint8_t* VM_StackGrow(VMContext* ctx, uint8_t* sp, uint32_t bytes);

// Makes room for `bytes` more below sp: the (possibly moved) sp, or nullptr after an overflow
// error. Any pointer into the stack taken before must be recomputed from the answer.
inline uint8_t* VM_StackReserve(VMContext* ctx, uint8_t* sp, uint32_t bytes)
{
    if (sp - ctx->stackBase >= static_cast<ptrdiff_t>(bytes))
        return sp;
    return VM_StackGrow(ctx, sp, bytes);
}

// Whether the running call's part of the stack holds at least `bytes` above sp.
inline bool VM_StackHolds(const VMContext* ctx, const uint8_t* sp, uint32_t bytes)
{
    return ctx->frame - sp >= static_cast<ptrdiff_t>(bytes);
}

// Reports that an instruction takes more than the stack holds; answers sp for the handler.
uint8_t* VM_StackUnderflow(VMContext* ctx, uint8_t* sp);

// The distance of a stack position from the block's end, which survives the block's moves, and
// back.
inline uint32_t VM_StackDistance(const VMContext* ctx, const uint8_t* p)
{
    return static_cast<uint32_t>(ctx->stackBase + ctx->stackSize - p);
}
inline uint8_t* VM_StackAt(const VMContext* ctx, uint32_t distance)
{
    return ctx->stackBase + ctx->stackSize - distance;
}

// One block per nesting level of machine runs, kept (at its grown size) for the next run of that
// level; data is nullptr until the level first runs.
struct VMStackBlock {
    uint8_t* data;
    uint32_t size;
};
extern VMStackBlock g_VMStackBlocks[VM_MAX_RUN_NESTING];

// VM_StackBlock's way for a level without its block yet, or outside the pool.
uint8_t* VM_StackBlockMake(int32_t level, uint32_t* size);
// The stack block of a nesting level, made or reused; nullptr for a level outside the pool.
// Inline: every run of the machine takes one.
inline uint8_t* VM_StackBlock(int32_t level, uint32_t* size)
{
    if (level >= 0 && level < VM_MAX_RUN_NESTING && g_VMStackBlocks[level].data != nullptr) {
        *size = g_VMStackBlocks[level].size;
        return g_VMStackBlocks[level].data;
    }
    return VM_StackBlockMake(level, size);
}
// Gives every block back (shutdown).
void VM_StackFreeAll();

// Typed slots.
template <typename T> inline T VM_Load(const uint8_t* p)
{
    T value;
    memcpy(&value, p, sizeof(T));
    return value;
}
template <typename T> inline void VM_Store(uint8_t* p, T value)
{
    memcpy(p, &value, sizeof(T));
}

inline double VM_LoadDouble(const uint8_t* p)
{
    return VM_Load<double>(p);
}
inline int64_t VM_LoadLong(const uint8_t* p)
{
    return VM_Load<int64_t>(p);
}
inline int32_t VM_LoadInt(const uint8_t* p)
{
    return VM_Load<int32_t>(p);
}
inline float VM_LoadFloat(const uint8_t* p)
{
    return VM_Load<float>(p);
}
inline char* VM_LoadText(const uint8_t* p)
{
    return VM_Load<char*>(p);
}
inline ScriptValue* VM_Var(uint8_t* p)
{
    return reinterpret_cast<ScriptValue*>(p);
}

inline void VM_StoreDouble(uint8_t* p, double value)
{
    VM_Store<double>(p, value);
}
inline void VM_StoreLong(uint8_t* p, int64_t value)
{
    VM_Store<int64_t>(p, value);
}
// The whole slot is written: the integer sign-extended.
inline void VM_StoreInt(uint8_t* p, int32_t value)
{
    VM_Store<int64_t>(p, value);
}
inline void VM_StoreFloat(uint8_t* p, float value)
{
    uint64_t slot = 0;
    memcpy(&slot, &value, sizeof(value));
    VM_Store<uint64_t>(p, slot);
}
inline void VM_StoreText(uint8_t* p, char* text)
{
    VM_Store<char*>(p, text);
}

// Variable items.
inline void VM_StoreVarReal(uint8_t* p, double value)
{
    ScriptValue* v = VM_Var(p);
    v->real = value;
    v->flags = 0;
    v->kind = VALUE_REAL;
}
inline void VM_StoreVarLong(uint8_t* p, int64_t value)
{
    ScriptValue* v = VM_Var(p);
    v->i64 = value;
    v->flags = 0;
    v->kind = VALUE_INT64;
}
inline void VM_StoreVarInt(uint8_t* p, int32_t value)
{
    ScriptValue* v = VM_Var(p);
    v->bits = 0;
    v->i32 = value;
    v->flags = 0;
    v->kind = VALUE_INT32;
}
// The variable takes over the text.
inline void VM_StoreVarText(uint8_t* p, char* text)
{
    ScriptValue* v = VM_Var(p);
    v->text = text;
    v->flags = 0;
    v->kind = VALUE_STRING;
}

// A variable item that holds another holder's text or array without owning it: the arguments a
// fused statement lends a builtin that only reads them (BuiltinEntry::onlyReads), which the call
// replaces with its result. Releasing such an item leaves what it holds be.
constexpr uint32_t VM_ITEM_LENT = 0x80000000u;
inline bool VM_ItemOwns(const ScriptValue* item)
{
    return (item->Kind() == VALUE_STRING || item->Kind() == VALUE_ARRAY) && (item->flags & VM_ITEM_LENT) == 0;
}

// Releases what an item of the type owns (a text, a variable's text or array reference).
void VM_FreeItem(uint8_t type, uint8_t* p);
