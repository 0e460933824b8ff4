// Branches, calls of builtins, scripts and extension functions, ret and exit.
//
// A script call runs inside the same machine run: its frame saves the caller's state where the
// arguments lay (VM_Frame.h) and the callee's code is swapped in; ret, exit and the end of the
// callee's code swap the caller back.
#include "VM/VM_Call.h"

#include <cstring>
#include <new>

#include "Base/Base_Console.h"
#include "Code/Code_Error.h"
#include "Code/Code_Function.h"
#include "Code/Code_Main.h"
#include "Code/Code_Stop.h"
#include "VM/VM_Error.h"
#include "VM/VM_FastCall.h"
#include "VM/VM_Frame.h"
#include "VM/VM_Handlers.h"
#include "VM/VM_Locals.h"
#include "VM/VM_Stack.h"
#include "Base/Base_CommandLineOptions.h"
#include "Support/Support_MessagePump.h"
#include "Script/Script_Main.h"
#include "Services/Debug.h"
#include "Services/Extension.h"
#include "Support/Support_ShownText.h"

namespace {

// Every branch word executed counts, taken or not.
void CountBranch()
{
    VM_CountBranch();
}

// Pops the boolean word of bt and bf; false after an underflow report.
bool PopCondition(uint8_t** sp, VMContext* ctx, bool* condition)
{
    if (!VM_StackHolds(ctx, *sp, VM_SLOT_SIZE)) {
        VM_StackUnderflow(ctx, *sp);
        return false;
    }
    *condition = VM_LoadInt(*sp) != 0;
    *sp += VM_SLOT_SIZE;
    return true;
}

uint8_t* CallBuiltin(VMContext* ctx, uint8_t* sp, int32_t index, int32_t count)
{
    BuiltinEntry* entry = Code_Function_Get(index);
    if (entry == nullptr || entry->handler == nullptr) {
        VM_RuntimeError(ctx, "DoCall :: Execution Engine - no builtin function %d", index);
        return sp;
    }
    g_CurrentBuiltin = entry;
    if (g_Options.trace)
        DebugConsole.Output("func call = %s\n", entry->name);
    // Bytecode from a data file is not checked by the compiler: a handler never sees fewer
    // arguments than it was registered with.
    if (entry->argCount >= 0 && count < entry->argCount) {
        Error_ShowAction("Wrong number of arguments to function or script.", false);
        ScriptValue zero = ScriptValue::Real(0.0);
        return VM_ReplaceArguments(ctx, sp, count, &zero);
    }
    return VM_RunBuiltin(ctx, sp, entry, index, count);
}

uint8_t* CallExtension(VMContext* ctx, uint8_t* sp, int32_t index, int32_t count)
{
    if (count > CODE_ARGUMENT_SLOTS) {
        VM_RuntimeError(ctx, "Extension function %d called with %d arguments; at most %d can be passed", index, count,
                        CODE_ARGUMENT_SLOTS);
        return sp;
    }
    ScriptValue result = ScriptValue::Real(0.0);
    CallExtensionFunction(index, ctx->self, ctx->other, count, VM_Var(sp), &result);
    return VM_ReplaceArguments(ctx, sp, count, &result);
}

// Enters a script with bytecode: the frame takes the place of the arguments, which move into the
// argument slots.
uint8_t* EnterScript(VMContext* ctx, uint8_t* sp, int32_t index, const CCode* code, int32_t count)
{
    const uint32_t argumentBytes = static_cast<uint32_t>(count) * VM_VAR_ITEM_SIZE;
    if (VM_CALL_FRAME_SIZE > argumentBytes) {
        uint8_t* moved = VM_StackReserve(ctx, sp, VM_CALL_FRAME_SIZE - argumentBytes);
        if (moved == nullptr)
            return sp;
        sp = moved;
    }
    if (g_Options.trace)
        DebugConsole.Output("script call = %s\n", Support_ShownText(Script_GetName(index)).c_str());
    return VM_PushCallFrame(ctx, sp, code, count);
}

uint8_t* CallScript(VMContext* ctx, uint8_t* sp, int32_t index, int32_t count)
{
    const CScript* script = Script_GetScript(index);
    if (script == nullptr) {
        VM_RuntimeError(ctx, "call to non-existent script\n");
        return sp;
    }
    // The argument slots hold 16 values; a call with more is refused rather than cut.
    if (count > CODE_ARGUMENT_SLOTS) {
        VM_RuntimeError(ctx, "Script %s called with %d arguments; a script takes at most %d", Script_GetName(index),
                        count, CODE_ARGUMENT_SLOTS);
        return sp;
    }
    const CCode* code = VM_EnterableCode(script);
    if (code == nullptr) {
        ScriptValue zero = ScriptValue::Real(0.0);
        return VM_ReplaceArguments(ctx, sp, count, &zero);
    }
    if (ctx->callDepth >= VM_MAX_CALL_DEPTH) {
        VM_RuntimeError(ctx, "Stack overflow... %s: script calls nested deeper than %d", Script_GetName(index),
                        VM_MAX_CALL_DEPTH);
        return sp;
    }
    return EnterScript(ctx, sp, index, code, count);
}

// The return item of ret as a variable (which takes over a text the item owns).
ScriptValue ReturnValue(uint8_t type, uint8_t* p)
{
    ScriptValue value = ScriptValue::Real(0.0);
    switch (type) {
    case VM_TYPE_VAR:
        memcpy(static_cast<void*>(&value), p, sizeof(value));
        break;
    case VM_TYPE_DOUBLE:
        value.real = VM_LoadDouble(p);
        break;
    case VM_TYPE_FLOAT:
        value.real = VM_LoadFloat(p);
        break;
    case VM_TYPE_INT:
        value.real = VM_LoadInt(p);
        break;
    case VM_TYPE_LONG:
        value.real = static_cast<double>(VM_LoadLong(p));
        break;
    case VM_TYPE_BOOL:
        value.real = VM_LoadInt(p) != 0 ? 1.0 : 0.0;
        break;
    case VM_TYPE_STRING:
    case VM_TYPE_WATCH:
        value.kind = VALUE_STRING;
        value.text = VM_LoadText(p);
        break;
    default:
        break;
    }
    return value;
}

}  // namespace

uint32_t g_VMBranchesToPump = VM_BRANCHES_PER_PUMP;
uint32_t g_VMNextPumpAt = VM_BRANCHES_PER_PUMP;

uint32_t VM_BranchCount()
{
    return g_VMNextPumpAt - g_VMBranchesToPump;
}

void VM_SetBranchCount(uint32_t count)
{
    // The next multiple of the pump period above the count (the count wraps at 2^32, a multiple).
    g_VMNextPumpAt = (count / VM_BRANCHES_PER_PUMP + 1) * VM_BRANCHES_PER_PUMP;
    g_VMBranchesToPump = g_VMNextPumpAt - count;
}

void VM_PumpMessages()
{
    Support_PumpMessages();
}

uint8_t* VM_Jump(uint32_t word, uint8_t* sp, VMContext* ctx)
{
    // The pc has moved past the branch word (branches carry no operand).
    const int64_t target = static_cast<int64_t>(ctx->pc) - 4 + static_cast<int64_t>(VM_WordBranchOffset(word)) * 4;
    if (target < 0 || target > static_cast<int64_t>(ctx->codeLength)) {
        VM_RuntimeError(ctx, "Malformed code... %s: a branch at %u leaves the code", ctx->unit->name, ctx->pc - 4);
        return sp;
    }
    if (target < static_cast<int64_t>(ctx->pc) && VM_StopsHere(ctx))
        return sp;
    ctx->pc = static_cast<uint32_t>(target);
    return sp;
}

uint8_t* VM_OpBranch(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* ctx)
{
    CountBranch();
    return VM_Jump(word, sp, ctx);
}

uint8_t* VM_OpBranchTrue(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* ctx)
{
    CountBranch();
    bool condition = false;
    if (!PopCondition(&sp, ctx, &condition))
        return sp;
    return condition ? VM_Jump(word, sp, ctx) : sp;
}

uint8_t* VM_OpBranchFalse(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* ctx)
{
    CountBranch();
    bool condition = true;
    if (!PopCondition(&sp, ctx, &condition))
        return sp;
    return condition ? sp : VM_Jump(word, sp, ctx);
}

uint8_t* VM_OpExit(uint32_t, uint8_t* sp, const uint8_t*, VMContext* ctx)
{
    // At call depth 0 the code ends; inside a script call the end of its code returns a real 0.
    ctx->pc = ctx->codeLength;
    return sp;
}

uint8_t* VM_OpRet(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* ctx)
{
    const uint8_t type = VM_WordFirstType(word);
    const uint32_t size = g_VMStackItemSize[type];
    const bool holds = VM_StackHolds(ctx, sp, size);
    if (ctx->callDepth > 0)
        return holds ? VM_ReturnFromCall(ctx, ReturnValue(type, sp)) : VM_StackUnderflow(ctx, sp);
    // At depth 0 the code ends and the return item stays on the stack for the result, which is
    // taken as a variable: an item of another type becomes one in its place.
    ctx->pc = ctx->codeLength;
    if (!holds || type == VM_TYPE_VAR || size == 0)
        return sp;
    ScriptValue value = ReturnValue(type, sp);
    uint8_t* moved = VM_StackReserve(ctx, sp + size, VM_VAR_ITEM_SIZE);
    if (moved == nullptr) {
        ScriptValue::Free(&value);
        return sp + size;
    }
    memcpy(static_cast<void*>(moved - VM_VAR_ITEM_SIZE), &value, sizeof(ScriptValue));
    return moved - VM_VAR_ITEM_SIZE;
}

uint8_t* VM_OpCall(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx)
{
    if (VM_WordFirstType(word) != VM_TYPE_INT) {
        VM_RuntimeError(ctx, "DoCall :: Execution Engine type error");
        return sp;
    }
    const int32_t count = VM_WordImmediate(word);
    const auto id = VM_Load<int32_t>(operand);
    if (count < 0) {
        VM_RuntimeError(ctx, "Malformed code... %s: a call at %u passes %d arguments", ctx->unit->name,
                        ctx->pc - 4 - ctx->operandSize, count);
        return sp;
    }
    if (!VM_StackHolds(ctx, sp, static_cast<uint32_t>(count) * VM_VAR_ITEM_SIZE))
        return VM_StackUnderflow(ctx, sp);
    if (VM_StopsHere(ctx))
        return sp;
    if (id >= FUNCTION_SCRIPT_BASE && id < FUNCTION_EXTENSION_BASE)
        return CallScript(ctx, sp, id - FUNCTION_SCRIPT_BASE, count);
    sp = id >= FUNCTION_EXTENSION_BASE ? CallExtension(ctx, sp, id - FUNCTION_EXTENSION_BASE, count)
                                       : CallBuiltin(ctx, sp, id, count);
    // What the callee raised (an error that ended the game) stops the caller too.
    VM_StopsHere(ctx);
    return sp;
}

uint8_t* VM_ReturnFromCall(VMContext* ctx, const ScriptValue& result)
{
    return VM_PopCallFrame(ctx, result);
}

uint8_t* VM_EndOfScript(VMContext* ctx, uint8_t*)
{
    return VM_ReturnFromCall(ctx, ScriptValue::Real(0.0));
}

void VM_UnwindCalls(VMContext* ctx, uint8_t*)
{
    while (ctx->callDepth > 0)
        VM_ReturnFromCall(ctx, ScriptValue::Real(0.0));
}

const VMCallFrame* CVMFrameWalk::Next()
{
    if (m_left <= 0)
        return nullptr;
    // The with states of a call lie below its frame, each naming the floor below it.
    for (; m_withDepth > 0; --m_withDepth)
        m_floor = VM_StackAt(m_ctx, reinterpret_cast<const VMWithState*>(m_floor)->outer);
    const auto* frame = reinterpret_cast<const VMCallFrame*>(m_floor);
    m_floor += frame->floor;
    m_withDepth = frame->withDepth;
    --m_left;
    return frame;
}
