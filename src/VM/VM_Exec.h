// The virtual machine: runs the bytecode of one code unit for a pair of instances on a typed value
// stack. Script calls made by the bytecode run inside the same machine run; a builtin called by
// the bytecode may start a nested run (an event, code compiled at run time) with its own context,
// stack block and locals. Main thread only.
//
// The value stack lives in a heap block and grows downwards; the stack pointer addresses the top
// item. An item takes 8 bytes (16 for a variable, a whole ScriptValue), so every item is 8-byte
// aligned. The block may move when it grows: handlers re-read positions after reserving room, and
// call frames and with states record their place as a distance from the block's end.
//
// No instruction takes items from below its floor (VMContext::frame): the call frame of the running
// script call or the state of its innermost with block, so code can neither read nor overwrite
// them; what it leaves above them when it returns or exits is abandoned.
#pragma once

#include <cstdint>

#include "VM/Code_VMBuffer.h"
#include "VM/VM_UnitView.h"

class CGameInstance;
class CVariableList;
struct ScriptValue;

// The self and other of the next run of a run handed on (VM_ExecuteSetupEach); a null self when no
// further instance is to run in the same run.
struct VMNextRunOf {
    CGameInstance* self;
    CGameInstance* other;
};
// What hands a run of one unit over many instances its next self and other. `user` is the caller's.
using VMNextInstance = VMNextRunOf (*)(void* user);

struct VMRunEach {
    VMNextInstance next = nullptr;
    void* user = nullptr;
    int32_t argumentCount = 0;  // the argument count every run starts with
};

// The state of one machine run; it lives in VM_Execute's frame. Every field starts cleared.
struct VMContext {
    VMContext() = default;
    // A run of the unit from its start, without its stack: each field is stored once, where a
    // record cleared first and filled after became a string store that every event run paid.
    VMContext(const VMUnitView* runUnit, CGameInstance* runSelf, CGameInstance* runOther)
        : self(runSelf), other(runOther), code(runUnit->code), unit(runUnit), codeLength(runUnit->codeLength)
    {
    }

    uint8_t* stackBase = nullptr;  // lowest address of the stack block
    CVariableList* locals = nullptr;
    CGameInstance* self = nullptr;
    CGameInstance* other = nullptr;
    uint8_t* code = nullptr;         // the running code unit's bytecode (words read in place)
    uint8_t* frame = nullptr;        // the floor of the running call's items: its innermost with state,
                                     // else its call frame, else (call depth 0) the top slot
    // The running code unit (its bytecode buffer, name, line table and source text), a record
    // that outlives the run: a call keeps only this pointer to its caller's.
    const VMUnitView* unit = &g_VMNoUnit;
    uint32_t stackSize = 0;    // bytes of the stack block
    uint32_t operandSize = 0;  // inline operand bytes of the instruction being executed
    uint32_t pc = 0;           // byte offset of the next instruction
    int32_t callDepth = 0;     // script calls entered and not yet returned in this run
    uint32_t codeLength = 0;   // bytes of the running code
    int32_t stackLevel = 0;    // the run's nesting level: its block of the stack pool
    int32_t withDepth = 0;     // with blocks open in the running call
    bool failed = false;       // a run-time error or a stop request ended the run
    uint32_t stopAt = 0;       // once failed: the offset of the instruction the run ended at
    VMRunEach* each = nullptr;  // the instances still to run the unit, when a walk hands them over
};

// Ends the run at the instruction being executed (the pc is past it and its operand): the pc
// moves to the end of the code and the run counts as failed. The first end counts: its
// instruction is where the stack the run leaves was made (VM_StackRelease.h).
inline void VM_EndRun(VMContext* ctx)
{
    if (!ctx->failed) {
        const uint32_t executed = 4 + ctx->operandSize;
        ctx->stopAt = ctx->pc >= executed ? ctx->pc - executed : 0;
    }
    ctx->pc = ctx->codeLength;
    ctx->failed = true;
}

// The top slot: an empty stack has its stack pointer here, 16 bytes below the block's end.
inline uint8_t* VM_StackTop(const VMContext* ctx)
{
    return ctx->stackBase + ctx->stackSize - 16;
}

// A handler executes one instruction: the word, the stack pointer, the inline operand (the bytes
// after the word) and the context; it answers the new stack pointer.
using VMHandler = uint8_t* (*)(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx);

// Limits of a run. Passing one is a run-time error, never a crash.
constexpr uint32_t VM_STACK_INITIAL_SIZE = 0x4000;
constexpr uint32_t VM_STACK_MAX_SIZE = 0x2000000;  // 32 MB of value stack per run
constexpr int32_t VM_MAX_CALL_DEPTH = 10000;       // script calls nested inside one run
constexpr int32_t VM_MAX_RUN_NESTING = 512;        // machine runs nested through builtins

// The "VM Init" step of the start sequence: registers the error report's view of the machine.
void VM_Init();
// Shutdown: the stack blocks and the locals pool.
void VM_Free();

// Runs the code to its end. The result, when given, receives the variable left on top of the
// stack, if any (it takes over a text the item owns; the caller passes a released value). False
// when a run-time error ended the run (the result is then untouched; outside a watch evaluation
// the error ended the game), or when the run was stopped or never started because the game is
// being ended (Code_Stop.h); what a run so ended held on its stack is given back. Items a program
// that runs to its end leaves below its result are abandoned.
bool VM_Execute(const char* name, CGameInstance* self, CGameInstance* other, VMBuffer* code, ScriptValue* result,
                VMBuffer* lineTable, const char* sourceText);

// The next VM_Execute runs with these locals (a debugger watch sees those of the code it stopped
// in) instead of a fresh list, and leaves them to their owner; nullptr forgets them.
void VM_LendLocalsToNextRun(CVariableList* locals);

// Executes one instruction through the handler of its opcode (the operand read in place). A run
// the handler starts gives the machine back to this one when it ends (VM_ExecuteSetup).
uint8_t* VM_Dispatch(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx);
// Executes `word` as the instruction at offset `at` of the running code (its operand read after
// it there): the pc moves past it and its operand, or the run ends with the error of an operand
// past the code's end. Answers the stack pointer.
uint8_t* VM_DispatchAt(VMContext* ctx, uint8_t* sp, uint32_t word, uint32_t at);

// The run whose handler is executing (the innermost run), or nullptr.
VMContext* VM_CurrentContext();
