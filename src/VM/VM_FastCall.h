// Entering and leaving a script call, shared by the call and ret handlers and by the dispatch
// loop, which runs the common case of both inline: a call of a script with bytecode, and ret of a
// variable inside a call. The frame lives on the value stack (VM_Frame.h) and the callee's locals
// come from the pool, so a call allocates nothing once the pool and the stack have grown.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>

#include "Code/Code_Arguments.h"
#include "Code/Code_Function.h"
#include "Code/Code_Stop.h"
#include "VM/VM_Call.h"
#include "VM/VM_Exec.h"
#include "VM/VM_FastPath.h"
#include "VM/VM_Format.h"
#include "VM/VM_Frame.h"
#include "VM/VM_Locals.h"
#include "VM/VM_Stack.h"
#include "Base/Base_CommandLineOptions.h"
#include "Script/Script_Main.h"
#include "Services/Debug.h"

// Profiler category of script calls.
constexpr int32_t VM_PROFILE_SCRIPT = 1;

// The script's bytecode when it can be entered, else nullptr (a script without code returns 0).
inline CCode* VM_EnterableCode(const CScript* script)
{
    CCode* code = script->code;
    if (code == nullptr || code->bytecode == nullptr || code->bytecode->data == nullptr || code->bytecode->size < 4)
        return nullptr;
    return code;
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

    frame->self = ctx->self;
    frame->other = ctx->other;
    frame->code = ctx->code;
    frame->codeBuffer = ctx->codeBuffer;
    frame->lineTable = ctx->lineTable;
    frame->sourceText = ctx->sourceText;
    frame->name = ctx->name;
    frame->locals = ctx->locals;
    frame->pc = ctx->pc;
    frame->codeLength = ctx->codeLength;
    frame->floor = VM_StackDistance(ctx, ctx->frame);
    frame->withDepth = ctx->withDepth;
    frame->profiled = Profiler::IsEnabled();

    ctx->code = code->bytecode->data;
    ctx->codeLength = static_cast<uint32_t>(code->bytecode->size) & ~3u;
    ctx->codeBuffer = code->bytecode;
    ctx->lineTable = code->lineInfo;
    ctx->sourceText = code->sourceCopy;
    ctx->name = code->name != nullptr ? code->name : "";
    ctx->pc = 0;
    ctx->frame = frameAt;
    ctx->withDepth = 0;
    ctx->locals = VM_AllocLocals();
    ++ctx->callDepth;
    if (frame->profiled)
        Profiler::Enter(VM_PROFILE_SCRIPT, code->codeId);
    return frameAt;
}

// Leaves the running call with `result` (which the caller's stack takes over): its with blocks
// end, the caller's state comes back and the result replaces the call's arguments. Answers the
// caller's stack pointer.
inline uint8_t* VM_PopCallFrame(VMContext* ctx, const ScriptValue& result)
{
    if (ctx->withDepth > 0)
        VM_CloseWithBlocks(ctx);
    auto* frame = reinterpret_cast<VMCallFrame*>(ctx->frame);
    // The result takes the frame's last 16 bytes: the frame must be read out first.
    uint8_t* resultAt = ctx->frame + VM_CALL_FRAME_SIZE - VM_VAR_ITEM_SIZE;
    if (frame->profiled)
        Profiler::Leave();
    --ctx->callDepth;
    ctx->self = frame->self;
    ctx->other = frame->other;
    ctx->code = frame->code;
    ctx->codeBuffer = frame->codeBuffer;
    ctx->lineTable = frame->lineTable;
    ctx->sourceText = frame->sourceText;
    ctx->name = frame->name;
    ctx->pc = frame->pc;
    ctx->codeLength = frame->codeLength;
    ctx->withDepth = frame->withDepth;
    ctx->frame = VM_StackAt(ctx, frame->floor);
    VM_ReleaseLocals();
    ctx->locals = frame->locals;
    Code_MoveOutArguments(&frame->arguments, frame->arguments.inUse);
    frame->~VMCallFrame();
    memcpy(static_cast<void*>(resultAt), &result, sizeof(ScriptValue));
    return resultAt;
}

namespace VMFastCall {

// call.i of a script with bytecode, when nothing asks for the handler's other paths (an error,
// the stack growing, the game ending, tracing): the callee is entered and the registers take its
// code. nullptr for the handler, with the context untouched.
inline uint8_t* Call(uint32_t word, uint8_t* sp, const uint8_t* operand, VMRegisters& r, VMContext* ctx)
{
    const int32_t count = VM_WordImmediate(word);
    if (static_cast<uint32_t>(count) > static_cast<uint32_t>(CODE_ARGUMENT_SLOTS) || !VMFast::PassOperand(r, 4))
        return nullptr;
    const uint32_t index = VM_Load<uint32_t>(operand) - static_cast<uint32_t>(FUNCTION_SCRIPT_BASE);
    if (index >= static_cast<uint32_t>(FUNCTION_EXTENSION_BASE - FUNCTION_SCRIPT_BASE))
        return nullptr;
    const uint32_t argumentBytes = static_cast<uint32_t>(count) * VM_VAR_ITEM_SIZE;
    if (!VMFast::Holds(r, sp, argumentBytes) || sp + argumentBytes - r.base < VM_CALL_FRAME_SIZE)
        return nullptr;
    if (ctx->callDepth >= VM_MAX_CALL_DEPTH || g_Options.trace || Code_StopRequested())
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
inline uint8_t* Ret(uint8_t* sp, VMRegisters& r, VMContext* ctx)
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
