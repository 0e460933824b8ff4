// The oldest node of each key of a chained hash table (CHash), found in constant time however
// long the table's chains grow. A table whose bucket count is fixed (its walk order depends on
// it) keeps one beside it, so a lookup no longer walks a long chain; the table itself, and so its
// walk order, is untouched. The owner reports every node appended and every node about to leave.
// Open addressing with linear probing; the slot array doubles at half load. A large slot array
// lies in page blocks (Support_ZeroedArray.h): a map of many keys regrows it cheaply.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "Support/Support_ZeroedArray.h"

template <typename Node> class CHashKeyIndex {
public:
    // The oldest node with the key, or nullptr.
    Node* Find(int32_t key) const
    {
        if (m_slots.empty())
            return nullptr;
        for (size_t i = Home(key);; i = (i + 1) & Mask()) {
            const Slot& slot = m_slots[i];
            if (slot.node == nullptr)
                return nullptr;
            if (slot.key == key)
                return slot.node;
        }
    }

    // A node was appended at the end of its chain: it is the oldest of its key when the key had
    // none.
    void Added(Node* node)
    {
        if ((m_count + 1) * 2 > m_slots.size())
            Grow();
        size_t i = Home(node->key);
        for (; m_slots[i].node != nullptr; i = (i + 1) & Mask()) {
            if (m_slots[i].key == node->key)
                return;
        }
        m_slots[i] = Slot{node->key, node};
        ++m_count;
    }

    // A node is about to leave its table; `next` is the next node of the same key along its chain
    // (nullptr when none), which becomes the oldest when `node` was.
    void Removing(const Node* node, Node* next)
    {
        if (m_slots.empty())
            return;
        size_t i = Home(node->key);
        for (; m_slots[i].node != nullptr; i = (i + 1) & Mask()) {
            if (m_slots[i].key == node->key)
                break;
        }
        if (m_slots[i].node != node)
            return;
        if (next != nullptr) {
            m_slots[i].node = next;
            return;
        }
        Erase(i);
    }

    void Clear()
    {
        m_slots = CZeroedArray<Slot>();
        m_count = 0;
    }

private:
    // All zero bytes: an empty slot.
    struct Slot {
        int32_t key;
        Node* node;
    };

    size_t Mask() const { return m_slots.size() - 1; }
    // Keys are hashes already; the multiply spreads keys that differ only in high bits.
    size_t Home(int32_t key) const { return (static_cast<uint32_t>(key) * 2654435761u) & Mask(); }

    void Grow()
    {
        CZeroedArray<Slot> old(std::move(m_slots));
        m_slots = CZeroedArray<Slot>(old.empty() ? 16 : old.size() * 2);
        for (const Slot& slot : old) {
            if (slot.node == nullptr)
                continue;
            size_t i = Home(slot.key);
            while (m_slots[i].node != nullptr)
                i = (i + 1) & Mask();
            m_slots[i] = slot;
        }
    }

    // Empties slot `hole`, moving back the entries of its probe run that may no longer be reached.
    void Erase(size_t hole)
    {
        for (size_t j = (hole + 1) & Mask(); m_slots[j].node != nullptr; j = (j + 1) & Mask()) {
            const size_t home = Home(m_slots[j].key);
            // The entry stays when its home lies cyclically in (hole, j].
            const bool stays = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
            if (!stays) {
                m_slots[hole] = m_slots[j];
                hole = j;
            }
        }
        m_slots[hole] = Slot{0, nullptr};
        --m_count;
    }

    CZeroedArray<Slot> m_slots;
    size_t m_count = 0;
};
