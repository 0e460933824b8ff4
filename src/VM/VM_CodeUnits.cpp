/*
 * Keeps the set of registered bytecode buffers, so that a raw address or handle can be turned back
 * into its unit, and tells where instructions start inside one. A buffer must be forgotten before
 * its bytes are freed, because lookups read its fields and dropping its breakpoints may write to
 * its code. Lookups walk the set in no fixed order.
 */
#include "VM/VM_CodeUnits.h"

#include <cstring>
#include <unordered_set>

#include "VM/Code_VMBuffer.h"
#include "VM/VM_Debug.h"
#include "VM/VM_Format.h"

namespace {

// Every buffer's destruction asks: a set keeps that cheap with thousands of units. It is never
// destroyed, so buffers freed late at exit still find it.
std::unordered_set<VMBuffer*>& Units()
{
    static auto* units = new std::unordered_set<VMBuffer*>();
    return *units;
}

uint64_t AddressOf(const uint8_t* bytes)
{
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(bytes));
}

}  // namespace

void VM_RegisterCodeUnit(VMBuffer* code)
{
    if (code == nullptr)
        return;
    Units().insert(code);
}

void VM_ForgetCodeUnit(const VMBuffer* code)
{
    if (code == nullptr)
        return;
    if (code->data != nullptr && code->size > 0 && VM_BreakpointCount() > 0)
        VM_DropBreakpointsIn(code->data, code->data + code->size);
    Units().erase(const_cast<VMBuffer*>(code));
}

VMBuffer* VM_FindCodeUnit(uint64_t handle)
{
    for (VMBuffer* unit : Units()) {
        if (unit->data != nullptr && AddressOf(unit->data) == handle)
            return unit;
    }
    return nullptr;
}

VMBuffer* VM_CodeUnitHolding(uint64_t address, uint32_t* offset)
{
    for (VMBuffer* unit : Units()) {
        if (unit->data == nullptr || unit->size <= 0)
            continue;
        const uint64_t start = AddressOf(unit->data);
        // The first test keeps the unsigned subtraction from wrapping. With start 1000 and size
        // 16, address 1015 gives offset 15 and 1016 lies outside.
        if (address >= start && address - start < static_cast<uint64_t>(unit->size)) {
            if (offset != nullptr)
                *offset = static_cast<uint32_t>(address - start);
            return unit;
        }
    }
    return nullptr;
}

bool VM_IsInstructionStart(const VMBuffer* code, uint32_t offset)
{
    if (code == nullptr || code->data == nullptr)
        return false;
    const uint32_t size = static_cast<uint32_t>(code->size);
    uint32_t at = 0;
    // Instruction lengths vary, so starts are found only by walking from 0. If the first
    // instruction has a 4-byte operand, offset 4 is passed over (0, then 8) and refused.
    while (at + 4 <= size && at < offset) {
        uint32_t word;
        memcpy(&word, code->data + at, 4);
        // An applied break word hides the real instruction; its length must come from the covered
        // word.
        VM_BreakpointCoveredWord(code->data + at, &word);
        at += 4 + VM_WordOperandBytes(word);
    }
    return at == offset && offset + 4 <= size;
}

int32_t VM_CodeUnitCount()
{
    return static_cast<int32_t>(Units().size());
}
