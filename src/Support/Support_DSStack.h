// The script stack (ds_stack): values in slots 0 .. count - 1, the top at count - 1. Values enter
// and leave by copy; the slot block grows 16 slots at a time. Main thread only.
#pragma once

#include "Value/Code_Value.h"
#include "Support/Support_DSSlots.h"

#include <cstdint>

class CDS_Stack {
public:
    CDS_Stack() = default;
    virtual ~CDS_Stack() = default;
    CDS_Stack(const CDS_Stack&) = delete;
    CDS_Stack& operator=(const CDS_Stack&) = delete;

    // Copies the value on top; false (nothing pushed) when the stack cannot grow.
    bool Push(const ScriptValue* value);
    // Hands the top value to `out` (a valid value, released first) and empties its slot; false
    // and `out` untouched when the stack is empty.
    bool Pop(ScriptValue* out);
    // The top value; nullptr when empty.
    const ScriptValue* Top() const;
    // Replaces the element `fromTop` places below the top (0: the top) with a copy of the value;
    // false, nothing changed, outside the stack.
    bool ReplaceAt(int32_t fromTop, const ScriptValue* value);
    bool Empty() const { return m_count == 0; }
    int32_t Size() const { return m_count; }
    // Releases every value; the slot block and its capacity are kept for reuse.
    void Clear();
    // Becomes a copy of `other` (values copied, bottom first); nullptr clears.
    void CopyFrom(const CDS_Stack* other);

    // The slots, for the text form: Size() values, bottom first.
    int32_t Capacity() const { return m_slots.Capacity(); }
    const ScriptValue* Slots() const { return m_slots.Items(); }

    // The text form (Support_DSText.h): a new hexadecimal text (MEM_FREE); nullptr when too large.
    char* WriteToText() const;
    // Replaces the whole content with that of a text of WriteToText, the block sized exactly to it.
    // False, with the stack unchanged, for the text of another container or a damaged one.
    bool ReadFromText(const char* text);

private:
    static constexpr int32_t kGrowth = 16;

    int32_t m_count = 0;
    CDsSlots m_slots;
};
