// The priority queue of the ds_priority builtins: an unordered bag of entries, each a value with a
// priority, from which the entry of lowest or highest priority is taken. Values and priorities are
// stored by copy in two slot blocks (entry i is slot i of both); priorities are ordered by
// DS_CompareValues, and among equal priorities the earliest entry wins.
#pragma once

#include <cstdint>

#include "Value/Code_Value.h"
#include "Support/Support_DSSlots.h"

class CDS_Priority {
public:
    CDS_Priority() = default;
    virtual ~CDS_Priority() = default;
    CDS_Priority(const CDS_Priority&) = delete;
    CDS_Priority& operator=(const CDS_Priority&) = delete;

    // Appends an entry holding copies of the value and the priority; false (nothing added) when
    // the blocks cannot grow.
    bool Add(const ScriptValue* value, const ScriptValue* priority);
    // The first entry whose value compares equal gets a copy of the priority; none: nothing.
    void ChangePriority(const ScriptValue* value, const ScriptValue* priority);
    // The priority of the first entry whose value compares equal, else nullptr.
    const ScriptValue* FindPriority(const ScriptValue* value) const;
    // Removes the first entry whose value compares equal (the last entry takes its place).
    void DeleteValue(const ScriptValue* value);
    // The destination (a valid value, released first) receives the value of the entry of lowest
    // (highest) priority, which leaves the queue; the real 0 when the queue is empty.
    void DeleteMin(ScriptValue* destination);
    void DeleteMax(ScriptValue* destination);
    // The value of the entry of lowest (highest) priority, nullptr when empty.
    const ScriptValue* FindMin() const;
    const ScriptValue* FindMax() const;

    bool Empty() const { return m_count == 0; }
    int32_t Size() const { return m_count; }
    // Releases every entry; the blocks stay for reuse.
    void Clear();
    // Becomes a copy of `other`; nullptr clears.
    void CopyFrom(const CDS_Priority* other);

    // Entry `index` in entry order (for the text form); nullptr out of range.
    const ScriptValue* ValueAt(int32_t index) const;
    const ScriptValue* PriorityAt(int32_t index) const;
    // Replaces the value at `index` (its priority stays); false, nothing changed, outside the queue.
    bool ReplaceValueAt(int32_t index, const ScriptValue* value);

    // The text form (Support_DSText.h): a new hexadecimal text (MEM_FREE); nullptr when too large.
    char* WriteToText() const;
    // Replaces the whole content with that of a text of WriteToText, both blocks sized exactly to it.
    // False, with the queue unchanged, for the text of another container or a damaged one.
    bool ReadFromText(const char* text);

private:
    static constexpr int32_t kGrowth = 16;

    // Index of the first entry whose value compares equal, -1 when none.
    int32_t IndexOfValue(const ScriptValue* value) const;
    // Index of the entry of lowest (sign -1) or highest (sign 1) priority, -1 when empty.
    int32_t ExtremeIndex(int sign) const;
    // Takes the entry of lowest or highest priority into the destination.
    void DeleteExtreme(ScriptValue* destination, int sign);
    // Releases entry `index` and moves the last entry into its place.
    void RemoveAt(int32_t index);

    int32_t m_count = 0;
    CDsSlots m_values;
    CDsSlots m_priorities;
};
