// Calls of builtins and scripts and the ret of a script call, shared by the call and ret handlers
// and by the dispatch loop, which runs the common case inline: a call of a builtin or of a script
// with bytecode, and ret of a variable inside a call. The frame lives on the value stack
// (VM_Frame.h) and the callee's locals come from the pool, so a call allocates nothing once the
// pool and the stack have grown.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>

#include "Code/Code_Arguments.h"
#include "Code/Code_Function.h"
#include "Code/Code_Stop.h"
#include "VM/VM_Call.h"
#include "VM/VM_CodeKinds.h"
#include "VM/VM_Exec.h"
#include "VM/VM_FastPath.h"
#include "VM/VM_Format.h"
#include "VM/VM_Frame.h"
#include "VM/VM_Locals.h"
#include "VM/VM_Stack.h"
#include "Base/Base_CommandLineOptions.h"
#include "Script/Script_Main.h"
#include "Services/Debug.h"

// Profiler categories of builtin and script calls.
constexpr int32_t VM_PROFILE_BUILTIN = 0;
constexpr int32_t VM_PROFILE_SCRIPT = 1;

// Ends the run when the game is being ended (an error ended it, or the system asks the runner to
// end): backward jumps and calls look here, so no loop or recursion outlives the request.
inline bool VM_StopsHere(VMContext* ctx)
{
    if (!Code_StopRequested())
        return false;
    VM_EndRun(ctx);
    return true;
}

// Releases the `count` argument items at sp and pushes the result in their place. Only texts and
// arrays own anything (a lent one does not); the items are abandoned, so nothing else needs
// clearing.
inline uint8_t* VM_ReplaceArguments(VMContext* ctx, uint8_t* sp, int32_t count, ScriptValue* result)
{
    for (int32_t i = 0; i < count; ++i) {
        ScriptValue* item = VM_Var(sp + static_cast<uint32_t>(i) * VM_VAR_ITEM_SIZE);
        if (VM_ItemOwns(item))
            ScriptValue::Free(item);
    }
    sp += static_cast<uint32_t>(count) * VM_VAR_ITEM_SIZE;
    uint8_t* moved = VM_StackReserve(ctx, sp, VM_VAR_ITEM_SIZE);
    if (moved == nullptr) {
        ScriptValue::Free(result);
        return sp;
    }
    uint8_t* out = moved - VM_VAR_ITEM_SIZE;
    memcpy(static_cast<void*>(out), result, sizeof(ScriptValue));
    return out;
}

// Whether a call with `count` arguments reaches the builtin's handler: it has one, and the call
// passes at least as many arguments as the builtin was registered with.
inline bool VM_BuiltinTakes(const BuiltinEntry* entry, int32_t count)
{
    return entry != nullptr && entry->handler != nullptr && (entry->argCount < 0 || count >= entry->argCount);
}

// The row of builtin `index` when a statement may call it itself with `count` arguments: its
// handler takes them and only reads them (BuiltinEntry::onlyReads). Else nullptr.
inline BuiltinEntry* VM_ReadingBuiltin(int32_t index, int32_t count)
{
    BuiltinEntry* entry = Code_Function_Get(index);
    return VM_BuiltinTakes(entry, count) && entry->onlyReads ? entry : nullptr;
}

// After a builtin's handler: true when its error ended the game, which hands its result to no
// code (the run stops at the call); the result is then released and real 0.
inline bool VM_BuiltinEndedGame(ScriptValue* result)
{
    if (!Code_StopRequested())
        return false;
    ScriptValue::Free(result);
    *result = ScriptValue::Real(0.0);
    return true;
}

// Runs a builtin on the `count` arguments at sp (at least as many as it was registered with) and
// puts its result in their place. The context's pc must be past the call instruction.
inline uint8_t* VM_RunBuiltin(VMContext* ctx, uint8_t* sp, BuiltinEntry* entry, int32_t index, int32_t count)
{
    g_CurrentBuiltin = entry;
    ScriptValue result = ScriptValue::Real(0.0);
    {
        ProfilerScope profile(VM_PROFILE_BUILTIN, index);
        entry->handler(&result, ctx->self, ctx->other, count, VM_Var(sp));
    }
    VM_BuiltinEndedGame(&result);
    return VM_ReplaceArguments(ctx, sp, count, &result);
}

// The script's bytecode when it can be entered, else nullptr (a script without code returns 0).
inline CCode* VM_EnterableCode(const CScript* script)
{
    CCode* code = script->code;
    if (code == nullptr || code->bytecode == nullptr || code->bytecode->data == nullptr || code->bytecode->size < 4)
        return nullptr;
    return code;
}

// The view of a script's code, which has bytecode (VM_EnterableCode): the code's own record, made
// up to date.
inline const VMUnitView& VM_UnitOf(const CCode* code)
{
    VMUnitView& unit = code->unitView;
    unit.code = code->bytecode->data;
    unit.codeBuffer = code->bytecode;
    unit.lineTable = code->lineInfo;
    unit.sourceText = code->sourceCopy;
    unit.name = code->name != nullptr ? code->name : "";
    unit.codeLength = static_cast<uint32_t>(code->bytecode->size) & ~3u;
    unit.codeId = code->codeId;
    return unit;
}

// Saves the caller's state in the frame, whose arguments are in the slots already, and makes the
// callee's code, locals and floor the context's. The frame's fields for the return's way back
// into fused statements are the caller's to set.
[[gnu::always_inline]] inline void VM_EnterCallFrame(VMContext* ctx, VMCallFrame* frame, const VMUnitView& unit, bool takesLocals)
{
    frame->self = ctx->self;
    frame->other = ctx->other;
    frame->unit = ctx->unit;
    frame->locals = ctx->locals;
    frame->pc = ctx->pc;
    frame->floor = static_cast<uint32_t>(ctx->frame - reinterpret_cast<uint8_t*>(frame));
    frame->withDepth = ctx->withDepth;
    frame->profiled = Profiler::IsEnabled();

    ctx->code = unit.code;
    ctx->codeLength = unit.codeLength;
    ctx->unit = &unit;
    ctx->pc = 0;
    ctx->frame = reinterpret_cast<uint8_t*>(frame);
    ctx->withDepth = 0;
    ctx->locals = takesLocals ? VM_AllocLocals() : nullptr;
    ++ctx->callDepth;
    if (frame->profiled) [[unlikely]]
        Profiler::Enter(VM_PROFILE_SCRIPT, unit.codeId);
}

// Enters the code of a call whose `count` arguments lie at sp, with room for the frame below
// them already reserved: the frame takes the place of the arguments, which move into the argument
// slots, and the callee's code, locals and floor replace the caller's. The context's pc must be
// past the call instruction. Answers the callee's stack pointer (the frame).
inline uint8_t* VM_PushCallFrame(VMContext* ctx, uint8_t* sp, const CCode* code, int32_t count)
{
    const uint32_t argumentBytes = static_cast<uint32_t>(count) * VM_VAR_ITEM_SIZE;
    uint8_t* frameAt = sp + argumentBytes - VM_CALL_FRAME_SIZE;
    auto* frame = new (frameAt) VMCallFrame;
    // Only the slots in use are saved: the others hold real 0 and are reset on return. The frame
    // overlaps the arguments; they are taken straight from the stack when the saved slots end
    // below them (the frame's other fields are written after), else through a copy.
    const int32_t inUse = g_ArgumentsInUse;
    if (reinterpret_cast<uint8_t*>(&frame->arguments.slots[inUse]) <= sp) {
        Code_MoveInArguments(&frame->arguments, count, VM_Var(sp), inUse);
    } else {
        ScriptValue arguments[CODE_ARGUMENT_SLOTS];
        for (int32_t i = 0; i < count; ++i)
            Code_TakeArgument(&arguments[i], VM_Var(sp + static_cast<uint32_t>(i) * VM_VAR_ITEM_SIZE));
        Code_MoveInArguments(&frame->arguments, count, arguments, inUse);
    }
    frame->kinds = nullptr;
    frame->kindsGeneration = 0;
    frame->resumeOp = nullptr;
    VM_EnterCallFrame(ctx, frame, VM_UnitOf(code), VM_CodeTakesLocals(code->bytecode, VM_MadeCodeKinds(code->bytecode)));
    return frameAt;
}

// The same for `count` arguments that are reals held elsewhere, last first, with the frame at
// frameAt (where arguments on the stack would have ended). The frame's fields for the return's
// way back are the caller's to set.
inline VMCallFrame* VM_PushRealCallFrame(VMContext* ctx, uint8_t* frameAt, const VMUnitView& unit, int32_t count,
                                         const double* lastFirst, bool takesLocals)
{
    auto* frame = new (frameAt) VMCallFrame;
    Code_MoveInReals(&frame->arguments, count, lastFirst, g_ArgumentsInUse);
    VM_EnterCallFrame(ctx, frame, unit, takesLocals);
    return frame;
}

// Leaves the running call with `result` (which the caller's stack takes over): its with blocks
// end, the caller's state comes back and the result replaces the call's arguments. Answers the
// caller's stack pointer.
inline uint8_t* VM_PopCallFrame(VMContext* ctx, const ScriptValue& result)
{
    if (ctx->withDepth > 0) [[unlikely]]
        VM_CloseWithBlocks(ctx);
    auto* frame = reinterpret_cast<VMCallFrame*>(ctx->frame);
    // The result takes the frame's last 16 bytes: the frame must be read out first.
    uint8_t* resultAt = ctx->frame + VM_CALL_FRAME_SIZE - VM_VAR_ITEM_SIZE;
    if (frame->profiled) [[unlikely]]
        Profiler::Leave();
    --ctx->callDepth;
    ctx->self = frame->self;
    ctx->other = frame->other;
    ctx->unit = frame->unit;
    ctx->code = frame->unit->code;
    ctx->pc = frame->pc;
    ctx->codeLength = frame->unit->codeLength;
    ctx->withDepth = frame->withDepth;
    ctx->frame = ctx->frame + frame->floor;
    if (ctx->locals != nullptr)
        VM_ReleaseLocals();
    ctx->locals = frame->locals;
    Code_MoveOutArguments(&frame->arguments, frame->arguments.inUse);
    frame->~VMCallFrame();
    memcpy(static_cast<void*>(resultAt), &result, sizeof(ScriptValue));
    return resultAt;
}

namespace VMFastCall {

// call.i of a builtin with a handler, given at least the arguments it was registered with: run
// as the handler runs it, and the registers reloaded after (the builtin may run code of its own).
inline uint8_t* CallBuiltin(int32_t index, int32_t count, uint8_t* sp, VMRegisters& r, VMContext* ctx)
{
    BuiltinEntry* entry = Code_Function_Get(index);
    if (!VM_BuiltinTakes(entry, count))
        return nullptr;
    ctx->pc = r.pc;
    ctx->operandSize = 4;
    sp = VM_RunBuiltin(ctx, sp, entry, index, count);
    // What the builtin raised (an error that ended the game) stops the caller too.
    VM_StopsHere(ctx);
    VM_LoadRegisters(ctx, &r);
    return sp;
}

// call.i of a builtin (CallBuiltin) or of a script with bytecode, when nothing asks for the
// handler's other paths (an error, the stack growing, the game ending, tracing): the callee is
// entered and the registers take its code. nullptr for the handler, with the context untouched.
[[gnu::always_inline]] inline uint8_t* Call(uint32_t word, uint8_t* sp, const uint8_t* operand, VMRegisters& r, VMContext* ctx)
{
    const int32_t count = VM_WordImmediate(word);
    if (static_cast<uint32_t>(count) > static_cast<uint32_t>(CODE_ARGUMENT_SLOTS) || !VMFast::PassOperand<true>(r, 4))
        return nullptr;
    const uint32_t argumentBytes = static_cast<uint32_t>(count) * VM_VAR_ITEM_SIZE;
    if (!VMFast::Holds(r, sp, argumentBytes) || g_Options.trace || Code_StopRequested())
        return nullptr;
    const auto id = VM_Load<int32_t>(operand);
    if (id >= 0 && id < FUNCTION_SCRIPT_BASE)
        return CallBuiltin(id, count, sp, r, ctx);
    const uint32_t index = static_cast<uint32_t>(id) - static_cast<uint32_t>(FUNCTION_SCRIPT_BASE);
    if (index >= static_cast<uint32_t>(FUNCTION_EXTENSION_BASE - FUNCTION_SCRIPT_BASE))
        return nullptr;
    if (sp + argumentBytes - r.base < VM_CALL_FRAME_SIZE || ctx->callDepth >= VM_MAX_CALL_DEPTH)
        return nullptr;
    const CScript* script = Script_GetScript(static_cast<int32_t>(index));
    const CCode* code = script != nullptr ? VM_EnterableCode(script) : nullptr;
    if (code == nullptr)
        return nullptr;
    ctx->pc = r.pc;
    ctx->operandSize = 4;
    uint8_t* frame = VM_PushCallFrame(ctx, sp, code, count);
    VM_LoadRegisters(ctx, &r);
    return frame;
}

// ret.v inside a script call: the caller's state comes back into the context and the registers.
[[gnu::always_inline]] inline uint8_t* Ret(uint8_t* sp, VMRegisters& r, VMContext* ctx)
{
    if (ctx->callDepth <= 0 || !VMFast::Holds(r, sp, VM_VAR_ITEM_SIZE))
        return nullptr;
    // Field by field: the item was just stored that way, and a whole 16-byte load of it would
    // wait for those stores to reach the cache.
    const ScriptValue* item = VM_Var(sp);
    ScriptValue result;
    result.bits = item->bits;
    result.flags = item->flags;
    result.kind = item->kind;
    uint8_t* out = VM_PopCallFrame(ctx, result);
    VM_LoadRegisters(ctx, &r);
    return out;
}

}  // namespace VMFastCall
