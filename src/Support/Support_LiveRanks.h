// The live slots of an array with holes, counted in a Fenwick tree: the n-th live slot is found,
// a slot appended or a slot emptied, each in time logarithmic in the slots. It lets an array that
// leaves holes where elements were removed still be read by position among the live elements.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

class CLiveRanks {
public:
    // Counts `slots` slots, slot i live when `live(i)`.
    template <typename Live> void Build(size_t slots, Live live)
    {
        m_tree.assign(slots + 1, 0);
        for (size_t i = 1; i <= slots; ++i) {
            m_tree[i] += live(i - 1) ? 1 : 0;
            const size_t parent = i + (i & (~i + 1));
            if (parent <= slots)
                m_tree[parent] += m_tree[i];
        }
    }

    // A slot added at the end.
    void Append(bool live)
    {
        if (m_tree.empty())
            m_tree.push_back(0);
        const size_t i = m_tree.size();
        // Node i counts the slots (i - lowbit(i), i]: this one and those before it in that range.
        m_tree.push_back((live ? 1 : 0) + Prefix(i - 1) - Prefix(i - (i & (~i + 1))));
    }

    // A live slot emptied.
    void Remove(size_t slot)
    {
        for (size_t i = slot + 1; i < m_tree.size(); i += i & (~i + 1))
            m_tree[i] -= 1;
    }

    // The slot of the live element at position `rank` (from 0); Slots() when there are fewer.
    size_t Select(size_t rank) const
    {
        const size_t slots = Slots();
        if (rank >= slots)
            return slots;
        size_t at = 0;
        uint32_t left = static_cast<uint32_t>(rank) + 1;
        for (size_t step = std::bit_floor(slots); step > 0; step >>= 1) {
            if (at + step <= slots && m_tree[at + step] < left) {
                at += step;
                left -= m_tree[at];
            }
        }
        return at;  // the slot at index at + 1 of the tree, or Slots() when none is left
    }

    size_t Slots() const { return m_tree.empty() ? 0 : m_tree.size() - 1; }
    void Clear() { std::vector<uint32_t>().swap(m_tree); }

private:
    // Live slots among the first `count`.
    uint32_t Prefix(size_t count) const
    {
        uint32_t sum = 0;
        for (size_t i = count; i > 0; i -= i & (~i + 1))
            sum += m_tree[i];
        return sum;
    }

    std::vector<uint32_t> m_tree;  // 1-based; m_tree[0] unused
};
