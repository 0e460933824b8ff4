// The string operands of bytecode resolved to their texts once, at load, and kept in a table
// beside the code (keyed by the operand's offset) instead of being written into the code: a text
// address does not fit the 32-bit operand, and the code stays as the data file holds it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

// The text of a string-table index; nullptr for an index that names no string.
using StringLookup = const char* (*)(int32_t index);

class CStringRefTable {
public:
    // The text recorded for the string operand at `operandOffset`; nullptr when none.
    const char* Find(uint32_t operandOffset) const;
    size_t Count() const { return m_texts.size(); }
    void Clear() { m_texts.clear(); }
    void Add(uint32_t operandOffset, const char* text) { m_texts[operandOffset] = text; }

private:
    std::unordered_map<uint32_t, const char*> m_texts;
};

// Walks one code block (its bytes lie at `blockOffset` of the code) with the older decode and
// records the text of every string operand under the operand's offset. Answers the number of
// operands recorded, or -1 (nothing of the block recorded) when an index names no string or an
// instruction runs past the block's end.
int32_t Code_PatchStringRefs(const uint8_t* code, uint32_t length, uint32_t blockOffset, StringLookup lookup,
                             CStringRefTable* table);
