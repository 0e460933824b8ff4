/*
 * Works out from one instruction word alone how far the next one lies.
 */
#include "Code/VM_Legacy.h"

#include "VM/VM_Format.h"

namespace {

constexpr uint8_t kLastDataType = VM_TYPE_STRING;

}  // namespace

uint32_t VM_LegacyInstructionSize(uint32_t word)
{
    const uint8_t opcode = VM_WordOpcode(word);
    if (word < VM_LEGACY_FIRST_INSTRUCTION_WORD || opcode == VM_OP_BREAK || (opcode & VM_OPCODE_HAS_OPERAND) == 0)
        return 4;
    const uint8_t type = VM_WordFirstType(word);
    // A double takes 4 + 8 = 12 bytes, a float 4 + 4 = 8.
    return 4 + (type <= kLastDataType ? static_cast<uint32_t>(VM_OperandSize(type)) : 0);
}
