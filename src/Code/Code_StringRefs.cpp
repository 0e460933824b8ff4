/*
 * Steps through bytecode one instruction at a time and ties each string operand to its text, so
 * that a later lookup needs only the operand's offset.
 */
#include "Code/Code_StringRefs.h"

#include <cstring>
#include <utility>
#include <vector>

#include "Code/VM_Legacy.h"
#include "VM/VM_Format.h"

const char* CStringRefTable::Find(uint32_t operandOffset) const
{
    const auto found = m_texts.find(operandOffset);
    return found != m_texts.end() ? found->second : nullptr;
}

int32_t Code_PatchStringRefs(const uint8_t* code, uint32_t length, uint32_t blockOffset, StringLookup lookup,
                             CStringRefTable* table)
{
    // Collected first, so that a bad block leaves the table as it was.
    std::vector<std::pair<uint32_t, const char*>> found;
    for (uint32_t pc = 0; pc < length;) {
        if (length - pc < 4)
            return -1;
        uint32_t word;
        memcpy(&word, code + pc, 4);
        const uint32_t size = VM_LegacyInstructionSize(word);
        // Compared with what remains rather than as pc + size, which could wrap around; pc never
        // passes length, so the subtraction cannot.
        if (size > length - pc)
            return -1;
        if (size == 8 && VM_WordFirstType(word) == VM_TYPE_STRING) {
            int32_t index;
            memcpy(&index, code + pc + 4, 4);
            const char* text = lookup(index);
            if (text == nullptr)
                return -1;
            // The operand follows the 4-byte instruction word: in a block at 100, an instruction
            // at pc 8 is recorded under 112.
            found.emplace_back(blockOffset + pc + 4, text);
        }
        pc += size;
    }
    // An offset recorded before takes the new text, so patching a block again adds no duplicates.
    for (const auto& [offset, text] : found)
        table->Add(offset, text);
    return static_cast<int32_t>(found.size());
}
