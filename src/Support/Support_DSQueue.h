// The script queue (ds_queue): the live values are slots head .. tail - 1, oldest first. Values
// enter at tail and leave at head by copy; once more than 16 slots and more than half of the used
// slots lie before head, the live values move to the front, so a queue that values flow through
// does not grow without bound. Main thread only.
#pragma once

#include "Value/Code_Value.h"
#include "Support/Support_DSSlots.h"

#include <cstdint>

class CDS_Queue {
public:
    CDS_Queue() = default;
    virtual ~CDS_Queue() = default;
    CDS_Queue(const CDS_Queue&) = delete;
    CDS_Queue& operator=(const CDS_Queue&) = delete;

    // Copies the value in at the tail; false (nothing enqueued) when the queue cannot grow.
    bool Enqueue(const ScriptValue* value);
    // Hands the oldest value to `out` (a valid value, released first) and empties its slot; false
    // and `out` untouched when the queue is empty.
    bool Dequeue(ScriptValue* out);
    // The oldest value (the next to leave); nullptr when empty.
    const ScriptValue* Head() const;
    // Replaces the element `fromHead` places behind the head (0: the head) with a copy of the
    // value; false, nothing changed, outside the queue.
    bool ReplaceAt(int32_t fromHead, const ScriptValue* value);
    // The newest value; nullptr when empty.
    const ScriptValue* Tail() const;
    bool Empty() const { return m_head == m_tail; }
    int32_t Size() const { return m_tail - m_head; }
    // Releases every value; head and tail become 0, the slot block and its capacity are kept.
    void Clear();
    // Becomes a copy of `other` with the same head, tail and values; nullptr clears.
    void CopyFrom(const CDS_Queue* other);

    // The layout, for the text form: Capacity() slots, the live ones HeadIndex() .. TailIndex() - 1;
    // every other slot holds the real 0 (or undefined after a clear).
    int32_t HeadIndex() const { return m_head; }
    int32_t TailIndex() const { return m_tail; }
    int32_t Capacity() const { return m_slots.Capacity(); }
    const ScriptValue* Slots() const { return m_slots.Items(); }

    // The text form (Support_DSText.h): a new hexadecimal text (MEM_FREE); nullptr when too large.
    char* WriteToText() const;
    // Replaces the whole content with that of a text of WriteToText: its head, tail and capacity,
    // every slot outside head .. tail - 1 the real 0. False, with the queue unchanged, for the text
    // of another container or a damaged one.
    bool ReadFromText(const char* text);

private:
    static constexpr int32_t kGrowth = 16;
    // Compaction starts once head is above this and above half of tail.
    static constexpr int32_t kCompactAfter = 16;

    int32_t m_tail = 0;
    int32_t m_head = 0;
    CDsSlots m_slots;
};
