// The oldest node of each key of a chained hash table (CHash), found in constant time however
// long the table's chains grow. A table whose bucket count is fixed (its walk order depends on
// it) keeps one beside it, so a lookup no longer walks a long chain; the table itself, and so its
// walk order, is untouched. The owner searches for a key before appending its node and hands that
// search back when the key was absent (AddAt), so a new key costs one probe of the index; it
// reports every node about to leave (Removing).
//
// Open addressing with linear probing in Robin Hood order: along a probe run, entries lie in
// order of their distance from their home slot, so a search stops at the first entry nearer home
// than the search has come, and the slot array can fill to seven eighths before it doubles. Half
// the memory of a half-full array, which for a map of many keys is most of the cost of the index.
// A large slot array lies in page blocks (Support_ZeroedArray.h).
//
// The keys are CRCs, which anyone can make share any bits they like, all of them distinct: a
// key's home slot comes from its product with an odd multiplier drawn once a process
// (Support_KeyedMultiplier), mixed (Home), so that no list of keys made in advance piles onto one
// probe run. Homes
// from any fixed function of the key can be aimed at, however well it spreads keys made in a row:
// keys on homes in a row, added highest home first, each land near their own home while pushing
// the entries before them ever further from theirs, and a run of keys one a home makes every add or
// removal at its start move the whole run. The slot order is never seen: it only finds nodes.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "Support/Support_KeyedHash.h"
#include "Support/Support_ZeroedArray.h"

template <typename Node> class CHashKeyIndex {
public:
    // Where a search for a key ended: the slot holding the key, or the slot the key would take
    // were it added. Valid until the index next changes.
    struct Spot {
        Node* node;      // the oldest node with the key, or nullptr
        size_t slot;     // meaningless while the index has no slots
        uint32_t reach;  // the key's reach at the slot (Slot::reach)
    };

    CHashKeyIndex() : CHashKeyIndex(Support_KeyedMultiplier()) {}
    // An index whose homes come from `multiplier` (odd): a fixed one lets a test make keys share
    // homes.
    explicit CHashKeyIndex(uint64_t multiplier) : m_multiplier(multiplier | 1) {}

    // The oldest node with the key, or nullptr.
    Node* Find(int32_t key) const { return Search(key).node; }

    // The key's slot, else where it would go: a search stops at the first empty slot or entry
    // nearer its home than the search has come, which is where Robin Hood order puts the key.
    // Inline wherever it is used: it is most of the work of a lookup.
    [[gnu::always_inline]] Spot Search(int32_t key) const
    {
        if (m_slots.empty())
            return Spot{nullptr, 0, 1};
        const size_t home = Home(key);
        // The first kNear slots are all read and tested without a branch each: how far a search
        // goes differs from key to key, and a loop's exit would be guessed wrong most times. A
        // slot ends the search when its entry is nearer home than the search has come (the key is
        // absent) or holds the key; the first such slot answers. They wrap round the array's end.
        uint32_t found = 0;
        uint32_t nearer = 0;
        for (uint32_t k = 0; k < kNear; ++k) {
            const Slot& slot = m_slots[(home + k) & Mask()];
            found |= static_cast<uint32_t>(slot.key == key) << k;
            nearer |= static_cast<uint32_t>(slot.reach < k + 1) << k;
        }
        if (const uint32_t ended = found | nearer; ended != 0) {
            const auto k = static_cast<uint32_t>(std::countr_zero(ended));
            const size_t i = (home + k) & Mask();
            // An empty slot reads as key 0: nearer wins there, as it comes first in Walk.
            return Spot{(nearer >> k & 1) != 0 ? nullptr : m_slots[i].node, i, k + 1};
        }
        return Walk(key, (home + kNear) & Mask(), kNear + 1);
    }

    // Search slot by slot from the key's home, for a key that is most likely absent (one being
    // added): its search mostly ends at its first slot or the next, which a loop reads fewer of.
    [[gnu::always_inline]] Spot SearchToAdd(int32_t key) const
    {
        if (m_slots.empty())
            return Spot{nullptr, 0, 1};
        return Walk(key, Home(key), 1);
    }

    // Adds the first node of a key that `spot`, a search for it since which the index has not
    // changed, found absent: the search is not made again unless the slot array doubles first.
    void AddAt(const Spot& spot, Node* node)
    {
        if ((m_count + 1) * 8 > m_slots.size() * 7) {
            Grow();
            Place(Slot{node->key, 1, node}, Home(node->key));
        } else {
            Place(Slot{node->key, spot.reach, node}, spot.slot);
        }
        ++m_count;
    }

    // A node is about to leave its table; `next` is the next node of the same key along its chain
    // (nullptr when none), which becomes the oldest when `node` was.
    void Removing(const Node* node, Node* next)
    {
        const Spot spot = Search(node->key);
        if (spot.node != node)
            return;
        if (next != nullptr) {
            m_slots[spot.slot].node = next;
            return;
        }
        Erase(spot.slot);
    }

    // For checks of the layout, a pass over every slot: the longest reach of an entry (the most
    // slots a search reads), and the longest run of full slots (the most an add or a removal
    // moves entries along).
    uint32_t LongestReach() const
    {
        uint32_t longest = 0;
        for (const Slot& slot : m_slots)
            longest = std::max(longest, slot.reach);
        return longest;
    }
    size_t LongestRun() const
    {
        size_t longest = 0;
        size_t run = 0;
        // Twice round, for a run that wraps round the array's end.
        for (size_t i = 0; i < 2 * m_slots.size(); ++i) {
            run = m_slots[i & Mask()].reach != 0 ? run + 1 : 0;
            longest = std::max(longest, std::min(run, m_slots.size()));
        }
        return longest;
    }

    void Clear()
    {
        m_slots = CZeroedArray<Slot>();
        m_count = 0;
    }

private:
    // All zero bytes: an empty slot. The reach lies in what would be padding, so a search
    // compares it rather than working out the home of every key it passes.
    struct Slot {
        int32_t key;
        uint32_t reach;  // 1 + the slot's distance from the key's home; 0 for an empty slot
        Node* node;
    };

    // Slots a search reads before it goes one by one: most keys lie within them.
    static constexpr uint32_t kNear = 4;
    static constexpr size_t kFirstSlots = 16;

    size_t Mask() const { return m_slots.size() - 1; }

    // The search from slot i, `reach` being the key's reach there.
    [[gnu::always_inline]] Spot Walk(int32_t key, size_t i, uint32_t reach) const
    {
        for (;; i = (i + 1) & Mask(), ++reach) {
            // An empty slot's reach, 0, is below any.
            const Slot& slot = m_slots[i];
            if (slot.reach < reach)
                return Spot{nullptr, i, reach};
            if (slot.key == key)
                return Spot{slot.node, i, reach};
        }
    }
    // The product with the secret multiplier, its high half folded into its low one, then mixed
    // again by a fixed odd multiplier, whose high bits are the home. The fold matters for keys in
    // a row of equal steps (k, k + d, k + 2d, ...), which a CRC's linearity makes as easily as keys
    // sharing bits: the bare product's high bits of such keys are a lattice, and for some
    // multipliers (about one in two hundred) the lattice piles them onto a few probe runs.
    size_t Home(int32_t key) const
    {
        uint64_t mixed = m_multiplier * static_cast<uint32_t>(key);
        mixed ^= mixed >> 32;
        return static_cast<size_t>((mixed * kMixer) >> m_shift);
    }
    static constexpr uint64_t kMixer = 0x9E3779B97F4A7C15ull;

    // Puts an entry whose key is absent at slot i or after, with its reach at i, moving nearer
    // entries on.
    void Place(Slot carried, size_t i)
    {
        for (;; i = (i + 1) & Mask(), ++carried.reach) {
            Slot& slot = m_slots[i];
            if (slot.reach == 0) {
                slot = carried;
                return;
            }
            if (slot.reach < carried.reach)
                std::swap(slot, carried);
        }
    }

    void Grow()
    {
        CZeroedArray<Slot> old(std::move(m_slots));
        static_assert(kFirstSlots >= kNear);
        m_slots = CZeroedArray<Slot>(old.empty() ? kFirstSlots : old.size() * 2);
        m_shift = 64 - std::countr_zero(m_slots.size());
        for (const Slot& slot : old) {
            if (slot.reach != 0)
                Place(Slot{slot.key, 1, slot.node}, Home(slot.key));
        }
    }

    // Empties slot `hole` and moves the rest of its probe run back by one, up to an empty slot or
    // an entry in its home slot, keeping the order of distances.
    void Erase(size_t hole)
    {
        for (size_t j = (hole + 1) & Mask(); m_slots[j].reach > 1; j = (j + 1) & Mask()) {
            m_slots[hole] = m_slots[j];
            --m_slots[hole].reach;
            hole = j;
        }
        m_slots[hole] = Slot{};
        --m_count;
    }

    CZeroedArray<Slot> m_slots;
    size_t m_count = 0;
    uint64_t m_multiplier;
    int m_shift = 64;  // 64 - log2 of the slot count
};
