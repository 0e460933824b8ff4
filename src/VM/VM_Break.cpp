// Break words: the array index check that generated code and data-file bytecode carry after each
// index of an access, and the debugger's breakpoints with their table.
#include <cstring>

#include "Value/Code_Value.h"
#include "VM/VM_CodeKinds.h"
#include "VM/VM_CodeUnits.h"
#include "VM/VM_Debug.h"
#include "VM/VM_Error.h"
#include "VM/VM_Handlers.h"
#include "VM/VM_Stack.h"
#include "Services/Debug.h"
#include "VM/Code_VMBuffer.h"

namespace {

struct Breakpoint {
    uint32_t word;     // the instruction word the break word covers
    uint8_t* address;  // nullptr: a free slot
};

// Shared by all units and keyed by absolute code address, so an entry must be dropped before its
// block is freed.
Breakpoint s_breakpoints[VM_BREAKPOINT_SLOTS];

uint32_t ReadWord(const uint8_t* address)
{
    uint32_t word;
    memcpy(&word, address, 4);
    return word;
}

void WriteWord(uint8_t* address, uint32_t word)
{
    memcpy(address, &word, 4);
    // Moving the code generation on makes the tables of kinds stale; without it a run could still
    // dispatch by the kind of the word just replaced.
    VM_CodeChanged();
}

// A null address would match a free slot, so callers rule it out first.
Breakpoint* Find(const uint8_t* address)
{
    for (Breakpoint& slot : s_breakpoints) {
        if (slot.address == address)
            return &slot;
    }
    return nullptr;
}

// A breakpoint: the instruction it covers runs after the stop, with the break words removed.
uint8_t* StopAtBreakpoint(uint8_t* sp, VMContext* ctx)
{
    Profiler::SetPaused(true);
    // The pc has already passed the break word: a break at offset 8 arrives with pc 12 and goes
    // back to 8, the instruction still to be run.
    ctx->pc -= 4;
    VM_RemoveBreakpoints();
    VM_DebugStop(ctx);
    Profiler::SetPaused(false);

    const uint32_t at = ctx->pc;
    const uint32_t word = ReadWord(ctx->code + at);
    if (VM_IsStopWord(word)) {
        // A break word of the code itself, not one of the table: the stop was all it does.
        ctx->pc = at + 4;
        VM_ApplyBreakpoints();
        return sp;
    }
    // The covered instruction runs from the word just read, and only then do the break words
    // return, so the next pass stops here again.
    sp = VM_DispatchAt(ctx, sp, word, at);
    VM_ApplyBreakpoints();
    return sp;
}

}  // namespace

// Only records the breakpoint; VM_ApplyBreakpoints writes the break word. A duplicate is refused
// because reading the address again could save the break word itself as the covered one. A full
// table leaves the request unrecorded, without a report.
void VM_SetBreakpoint(uint8_t* address)
{
    if (address == nullptr || Find(address) != nullptr)
        return;
    for (int32_t i = 0; i < VM_MAX_BREAKPOINTS; ++i) {
        Breakpoint& slot = s_breakpoints[i];
        if (slot.address == nullptr) {
            slot = Breakpoint{ReadWord(address), address};
            return;
        }
    }
}

void VM_ClearBreakpoint(uint8_t* address)
{
    Breakpoint* slot = address != nullptr ? Find(address) : nullptr;
    if (slot == nullptr)
        return;
    // A recorded breakpoint may not be applied at the moment; then the code already holds its own
    // word and nothing is written.
    if (ReadWord(address) == VM_BREAKPOINT_WORD)
        WriteWord(address, slot->word);
    *slot = Breakpoint{0, nullptr};
}

// Safe to repeat, since the covered words were saved when the breakpoints were set and are not
// read again here.
void VM_ApplyBreakpoints()
{
    for (const Breakpoint& slot : s_breakpoints) {
        if (slot.address != nullptr)
            WriteWord(slot.address, VM_BREAKPOINT_WORD);
    }
}

// Restores the code but keeps the entries, so VM_ApplyBreakpoints can put them back.
void VM_RemoveBreakpoints()
{
    for (const Breakpoint& slot : s_breakpoints) {
        if (slot.address != nullptr)
            WriteWord(slot.address, slot.word);
    }
}

int32_t VM_BreakpointCount()
{
    int32_t count = 0;
    for (const Breakpoint& slot : s_breakpoints)
        count += slot.address != nullptr ? 1 : 0;
    return count;
}

// Writes nothing to the code: break words must be removed beforehand, as their covered words are
// lost with the entries.
void VM_ClearBreakpoints()
{
    for (Breakpoint& slot : s_breakpoints)
        slot = Breakpoint{0, nullptr};
}

bool VM_SetBreakpointAt(uint64_t address)
{
    uint32_t offset = 0;
    VMBuffer* unit = VM_CodeUnitHolding(address, &offset);
    // A break word over an operand would change the instruction's data instead of stopping, so
    // only instruction starts are accepted.
    if (unit == nullptr || !VM_IsInstructionStart(unit, offset))
        return false;
    uint8_t* at = unit->data + offset;
    if (Find(at) != nullptr)
        return true;
    VM_SetBreakpoint(at);
    // VM_SetBreakpoint returns nothing; searching again tells whether a slot was free.
    return Find(at) != nullptr;
}

void VM_ClearBreakpointAt(uint64_t address)
{
    for (Breakpoint& slot : s_breakpoints) {
        if (slot.address != nullptr && reinterpret_cast<uintptr_t>(slot.address) == address) {
            VM_ClearBreakpoint(slot.address);
            return;
        }
    }
}

// The range excludes `end`. The bytes must still be readable and writable, as clearing may restore
// words in them.
void VM_DropBreakpointsIn(const uint8_t* begin, const uint8_t* end)
{
    for (Breakpoint& slot : s_breakpoints) {
        if (slot.address != nullptr && slot.address >= begin && slot.address < end)
            VM_ClearBreakpoint(slot.address);
    }
}

// On false `word` is left untouched, so a caller can load it with the code's word beforehand.
bool VM_BreakpointCoveredWord(const uint8_t* address, uint32_t* word)
{
    const Breakpoint* slot = address != nullptr ? Find(address) : nullptr;
    if (slot == nullptr)
        return false;
    *word = slot->word;
    return true;
}

uint8_t* VM_OpBreak(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* ctx)
{
    const int32_t code = VM_WordImmediate(word);
    if (code == VM_BREAK_ARRAY_CHECK) {
        // The index on top is tested and left there.
        if (!VM_StackHolds(ctx, sp, VM_SLOT_SIZE))
            return VM_StackUnderflow(ctx, sp);
        const int32_t index = VM_LoadInt(sp);
        // Valid indices run from 0 to ARRAY_ROW_STRIDE - 1; the stride itself is refused.
        if (index < 0)
            VM_RuntimeError(ctx, "Array index must be +'ve");
        else if (index >= ARRAY_ROW_STRIDE)
            VM_RuntimeError(ctx, "Array index must be < %d", ARRAY_ROW_STRIDE);
        return sp;
    }
    if (code == 0)
        return StopAtBreakpoint(sp, ctx);
    // Any other break code has no effect.
    return sp;
}
