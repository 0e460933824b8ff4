#include "VM/VM_Debug.h"

#include <cstring>

#include "VM/VM_Exec.h"
#include "VM/VM_Format.h"
#include "VM/VM_Lines.h"
#include "Services/Debug.h"

bool g_VMDebugActive = false;

namespace {

struct StepState {
    bool breakNow = false;
    int32_t mode = VM_STEP_OFF;
    const char* text = nullptr;  // source text at the step's start
    int32_t line = -1;
    int32_t level = 0;  // nesting level of the machine run the step started in
    int32_t depth = 0;  // call depth in that run
};

StepState s_step;
VMStopHandler s_stopHandler = nullptr;

void UpdateActive()
{
    g_VMDebugActive = s_step.breakNow || s_step.mode != VM_STEP_OFF;
}

// Whether the code running in `ctx` is no deeper than where the step started. An event that a
// builtin raises runs as a machine run nested in the caller's, its call depth starting again at 0:
// the nesting level counts first, the call depth only within the same level.
bool NotDeeperThanStart(const VMContext* ctx)
{
    if (ctx->stackLevel != s_step.level)
        return ctx->stackLevel < s_step.level;
    return ctx->callDepth <= s_step.depth;
}

void DebuggerPause(VMContext*)
{
    if (DebugServer_IsPresent())
        Debug_PausedLoop();
}

}  // namespace

int32_t VM_SourceLineAt(const VMContext* ctx, uint32_t offset)
{
    VMLineRecord record;
    if (ctx->unit->sourceText == nullptr || !VMBuffer_FindLine(ctx->unit->lineTable, offset, &record))
        return -1;
    return VM_GetSourceLine(&record, ctx->unit->sourceText);
}

void VM_RequestBreak()
{
    s_step.breakNow = true;
    UpdateActive();
}

void VM_ClearBreakRequest()
{
    s_step.breakNow = false;
    UpdateActive();
}

void VM_SetStepMode(int32_t mode)
{
    s_step.mode = mode < VM_STEP_OFF || mode > VM_STEP_OUT ? VM_STEP_OFF : mode;
    const VMContext* ctx = VM_CurrentContext();
    s_step.text = ctx != nullptr ? ctx->unit->sourceText : nullptr;
    // The instruction the run goes on with: the one a stop waits before, or the one after the
    // builtin that asked.
    s_step.line = ctx != nullptr ? VM_SourceLineAt(ctx, ctx->pc) : -1;
    // Without running code the step starts outside every run: the next code the frame runs is at
    // level 0.
    s_step.level = ctx != nullptr ? ctx->stackLevel : 0;
    s_step.depth = ctx != nullptr ? ctx->callDepth : 0;
    UpdateActive();
}

int32_t VM_GetStepMode()
{
    return s_step.mode;
}

void VM_SetStopHandler(VMStopHandler handler)
{
    s_stopHandler = handler;
}

void VM_DebugCheck(VMContext* ctx)
{
    if (s_step.mode != VM_STEP_OFF && ctx->unit->sourceText != nullptr) {
        // The instruction about to run: the pc has not moved past it yet.
        const int32_t line = VM_SourceLineAt(ctx, ctx->pc);
        const bool moved = ctx->unit->sourceText != s_step.text || line != s_step.line;
        if (moved) {
            const bool notDeeper = NotDeeperThanStart(ctx);
            switch (s_step.mode) {
            case VM_STEP_INTO:
                s_step.breakNow = true;
                break;
            case VM_STEP_OVER:
                s_step.breakNow = s_step.breakNow || notDeeper;
                break;
            case VM_STEP_OUT:
                s_step.breakNow = s_step.breakNow || (notDeeper && ctx->unit->sourceText != s_step.text);
                break;
            default:
                break;
            }
        }
    }
    if (!s_step.breakNow)
        return;
    uint32_t word = 0;
    if (ctx->pc + 4 <= ctx->codeLength)
        memcpy(&word, ctx->code + ctx->pc, 4);
    if (VM_IsStopWord(word)) {
        // The instruction about to run is a breakpoint (or the code's own stop): its stop is the
        // one stop here. Stopping now as well would stop twice before one instruction, the second
        // time with nothing changed.
        s_step.breakNow = false;
        s_step.mode = VM_STEP_OFF;
        UpdateActive();
        return;
    }
    VM_DebugStop(ctx);
}

void VM_DebugStop(VMContext* ctx)
{
    s_step.breakNow = false;
    s_step.mode = VM_STEP_OFF;
    UpdateActive();
    (s_stopHandler != nullptr ? s_stopHandler : DebuggerPause)(ctx);
}
