// The free slots of a table whose ids are its slots and whose lowest free slot is reused: the
// slots given back wait in a min-heap, so a new record finds the lowest one without a scan of the
// table. The table appends at its end when none waits.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

class CLowestFreeSlots {
public:
    // The lowest slot given back that `isFree(slot)` still calls free, taken out of the heap;
    // `end` (the table's length, where the caller appends) when none is. Slots at or past `end`
    // (the table shrank) and slots no longer free are dropped on the way.
    template <typename IsFree> size_t Take(size_t end, IsFree isFree)
    {
        while (!m_heap.empty()) {
            std::pop_heap(m_heap.begin(), m_heap.end(), std::greater<>());
            const size_t slot = m_heap.back();
            m_heap.pop_back();
            if (slot < end && isFree(slot))
                return slot;
        }
        return end;
    }

    // For a table whose heap holds exactly its free slots: the lowest one taken out, or `end`.
    size_t Take(size_t end)
    {
        return Take(end, [](size_t) { return true; });
    }

    // For such a table: the lowest free slot, left waiting, or `end` when none waits.
    size_t Lowest(size_t end) const { return m_heap.empty() ? end : m_heap.front(); }

    // A slot that has just become free; give each slot back once per time it is freed.
    void GiveBack(size_t slot)
    {
        m_heap.push_back(slot);
        std::push_heap(m_heap.begin(), m_heap.end(), std::greater<>());
    }

    // Forgets every slot and frees the heap (the table was emptied).
    void Clear() { std::vector<size_t>().swap(m_heap); }

    size_t Waiting() const { return m_heap.size(); }

private:
    std::vector<size_t> m_heap;
};
