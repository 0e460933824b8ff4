// The free indices of a table whose lowest free index is given out first: a min-heap, so taking
// the lowest and freeing one cost log n however many entries the table holds.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

class CFreeIndices {
public:
    bool Empty() const { return m_heap.empty(); }
    // The lowest free index; -1 when none is free.
    int32_t Lowest() const { return m_heap.empty() ? -1 : m_heap.front(); }

    // Takes the lowest free index out; -1 when none is free.
    int32_t Take()
    {
        if (m_heap.empty())
            return -1;
        std::pop_heap(m_heap.begin(), m_heap.end(), std::greater<>());
        const int32_t index = m_heap.back();
        m_heap.pop_back();
        return index;
    }

    // An index that became free (its owner keeps each index in here at most once).
    void Add(int32_t index)
    {
        m_heap.push_back(index);
        std::push_heap(m_heap.begin(), m_heap.end(), std::greater<>());
    }

    void Clear() { std::vector<int32_t>().swap(m_heap); }

private:
    std::vector<int32_t> m_heap;
};
