// Helpers shared by the value operations that handle array records directly.
#pragma once

#include <cstdint>

#include "Value/Code_Value.h"

// Arrays nested deeper than this are not walked by the text form and the saved record (a deeper or
// cyclic array prints as "{ ... }" and is saved as an empty array), and a saved record nesting
// deeper is refused, so neither can exhaust the stack.
constexpr int32_t kValueMaxNesting = 1024;

// Drops the holder's reference: clears the owner when it is the holder and frees the record (and
// releases its elements) when no reference is left. Null is ignored.
void ScriptArray_Release(ScriptArray* record, const ScriptValue* holder);

// The element at (row, column), growing the row table and the row as needed; nullptr for a
// negative row or column.
ScriptValue* ScriptArray_Reach(ScriptArray* record, int32_t row, int32_t column);

// Splits a packed index into row and column (truncating division). The index of every element
// there can be is non-negative, and unsigned division by the stride is a multiply and a shift
// without the sign corrections of the signed one.
inline void ScriptArray_SplitIndex(int32_t index, int32_t* row, int32_t* column)
{
    if (index >= 0) {
        const uint32_t whole = static_cast<uint32_t>(index);
        const uint32_t rows = whole / static_cast<uint32_t>(ARRAY_ROW_STRIDE);
        *row = static_cast<int32_t>(rows);
        *column = static_cast<int32_t>(whole - rows * static_cast<uint32_t>(ARRAY_ROW_STRIDE));
        return;
    }
    *row = index / ARRAY_ROW_STRIDE;
    *column = index % ARRAY_ROW_STRIDE;
}

// The records an array walk is inside of, to stop at cycles and at the nesting limit.
class CArrayWalkPath {
public:
    // False (nothing entered) when the record is already on the path or the path is full.
    bool Enter(const ScriptArray* record);
    void Leave() { --m_depth; }

private:
    const ScriptArray* m_records[kValueMaxNesting];
    int32_t m_depth = 0;
};
