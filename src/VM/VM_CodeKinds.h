// The dispatch kind of every word position of a code unit, made once per bytecode buffer: the
// kind of the instruction at that position (none when its operand would pass the code's end), or
// the fused kind where a fused statement starts (VM_Fused.h); then one entry for the position
// just past the end. Breakpoints patch code words, so patching a word moves the code generation
// on and every table is made again before its next use.
#pragma once

#include <cstdint>

#include "VM/VM_Debug.h"
#include "VM/VM_Exec.h"

extern uint32_t g_VMCodeGeneration;
// Moves on whenever a code unit's table is made, a code word is patched, a bytecode buffer goes
// or the script table changes: what a call resolved its script to holds while it stands. Never 0.
extern uint32_t g_VMUnitGeneration;

inline void VM_CodeUnitsChanged()
{
    if (++g_VMUnitGeneration == 0)
        g_VMUnitGeneration = 1;
}

// Called whenever a code word is patched, or the builtin table the tables decoded ids by is emptied.
inline void VM_CodeChanged()
{
    ++g_VMCodeGeneration;
    VM_CodeUnitsChanged();
}

// Makes (or makes again) the buffer's table; nullptr when it cannot be made.
const uint8_t* VM_MakeCodeKinds(VMBuffer* buffer);

// The buffer's table when it is made and current, else nullptr.
inline const uint8_t* VM_MadeCodeKinds(const VMBuffer* buffer)
{
    const VMBufferKinds& kinds = buffer->kinds;
    if (kinds.table != nullptr && kinds.data == buffer->data && kinds.size == buffer->size &&
        kinds.generation == g_VMCodeGeneration)
        return kinds.table.get();
    return nullptr;
}

// Whether a run or a call of the buffer's code takes a list of locals: unless its table of kinds
// (madeKinds, or nullptr when it is not made) says that no instruction names a local (a debugger
// may look at any run's locals).
inline bool VM_CodeTakesLocals(const VMBuffer* buffer, const uint8_t* madeKinds)
{
    return madeKinds == nullptr || buffer->kinds.usesLocals || g_VMDebugActive;
}

// The table of the running code unit, or nullptr when the context's code is not its buffer's.
inline const uint8_t* VM_CodeKinds(const VMContext* ctx)
{
    VMBuffer* buffer = ctx->unit->codeBuffer;
    if (buffer == nullptr || buffer->data != ctx->code || ctx->code == nullptr ||
        (static_cast<uint32_t>(buffer->size) & ~3u) != ctx->codeLength)
        return nullptr;
    const uint8_t* made = VM_MadeCodeKinds(buffer);
    return made != nullptr ? made : VM_MakeCodeKinds(buffer);
}
