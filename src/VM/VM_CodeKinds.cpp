#include "VM/VM_CodeKinds.h"

#include <cstring>
#include <memory>
#include <utility>

#include "VM/VM_FastKind.h"
#include "VM/VM_Fused.h"
#include "VM/VM_Format.h"

uint32_t g_VMCodeGeneration = 0;
uint32_t g_VMUnitGeneration = 1;

namespace {

// Inline operand bytes the fast path of a kind passes over (VMFast::RunKind).
constexpr uint32_t OperandBytes(uint8_t kind)
{
    switch (kind) {
    case VM_FAST_PUSH_SLOT8:
        return 8;
    case VM_FAST_PUSH_INT:
    case VM_FAST_PUSH_VAR:
    case VM_FAST_POP_VAR:
        return 4;
    default:
        return 0;
    }
}

uint8_t SingleKind(const uint8_t* code, uint32_t at)
{
    uint32_t word;
    memcpy(&word, code + at, 4);
    return VM_FastKindOf(word);
}

// Whether a push.v or pop at any word position may name a local: its instance is local, or comes
// from the stack. Every position is looked at, operands too: a false yes only costs a list.
bool MayUseLocals(const uint8_t* code, uint32_t length)
{
    for (uint32_t at = 0; at + 8 <= length; at += 4) {
        uint32_t word;
        memcpy(&word, code + at, 4);
        const uint8_t opcode = VM_WordOpcode(word);
        const uint8_t first = VM_WordFirstType(word);
        if (!(opcode == VM_OP_PUSH && first == VM_TYPE_VAR) && !(opcode == VM_OP_POP && first != VM_TYPE_E))
            continue;
        uint32_t operandWord;
        memcpy(&operandWord, code + at + 4, 4);
        if ((operandWord & VM_VAR_IMMEDIATE_INSTANCE) == 0)
            return true;
        int64_t instance = VM_WordImmediate(word);
        if ((operandWord & VM_VAR_INSTANCE_ID) != 0)
            instance += VM_INSTANCE_ID_BASE;
        if (instance == VM_INSTANCE_LOCAL)
            return true;
    }
    return false;
}

}  // namespace

const uint8_t* VM_MakeCodeKinds(VMBuffer* buffer)
{
    VMBufferKinds& kinds = buffer->kinds;
    const uint32_t length = static_cast<uint32_t>(buffer->size) & ~3u;
    VM_CodeUnitsChanged();
    if (length == 0 || buffer->data == nullptr)
        return nullptr;
    kinds.table = std::make_unique<uint8_t[]>(length / 4 + 1);
    for (uint32_t at = 0; at < length; at += 4) {
        uint8_t kind = SingleKind(buffer->data, at);
        // An operand past the code's end is the other paths' error.
        if (OperandBytes(kind) > length - at - 4)
            kind = VM_FAST_NONE;
        kinds.table[at / 4] = kind;
    }
    kinds.table[length / 4] = VM_FAST_END;
    VMFusedCode fused = VM_FuseCode(buffer->data, length, kinds.table.get(), VM_FAST_FUSED);
    kinds.fused = fused.ops.empty() ? nullptr : std::make_unique<VMFusedCode>(std::move(fused));
    kinds.usesLocals = MayUseLocals(buffer->data, length);
    kinds.data = buffer->data;
    kinds.size = buffer->size;
    kinds.generation = g_VMCodeGeneration;
    return kinds.table.get();
}
