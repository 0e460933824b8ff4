// The entry of a list of names that holds a given name, found in constant time however long the
// list grows: for a list that gives each name a number by its place and only grows or is cut back
// to its first entries. The list keeps the texts; the index keeps, per name, the entry's number
// and the name's hash in one flat array (open addressing, linear probing, at most half full), so
// that a lookup mostly reads one place of it and compares only the text whose hash matches. The
// names come from data files and game folders: the hash is keyed per process
// (Support_KeyedHash.h), so that no list of names made to share their hashes' low bits piles them
// into one run of slots.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "Support/Support_KeyedHash.h"

class CSupportNameIndex {
public:
    // The number of the entry named `name`, whose Hash is `hash`, -1 when none is; `nameAt(number)`
    // gives an entry's name. A caller that adds the name when it is missing hashes it once for both.
    template <typename NameAt> int32_t Find(const char* name, uint32_t hash, const NameAt& nameAt) const
    {
        if (m_slots.empty())
            return -1;
        for (size_t i = hash & Mask();; i = (i + 1) & Mask()) {
            const Slot& slot = m_slots[i];
            if (slot.number < 0)
                return -1;
            if (slot.hash == hash && std::strcmp(nameAt(slot.number), name) == 0)
                return slot.number;
        }
    }

    template <typename NameAt> int32_t Find(const char* name, const NameAt& nameAt) const
    {
        return Find(name, Hash(name), nameAt);
    }

    // Adds entry `number` for a name of Hash `hash` that the index does not hold yet.
    void Add(uint32_t hash, int32_t number)
    {
        if ((m_count + 1) * 2 > m_slots.size())
            Resize(m_slots.empty() ? kFirstSlots : m_slots.size() * 2);
        Place(Slot{hash, number});
        ++m_count;
    }

    // Keeps the entries numbered below `count` only.
    void Truncate(int32_t count)
    {
        std::vector<Slot> old;
        old.swap(m_slots);
        m_slots.assign(old.size(), Slot{});
        m_count = 0;
        for (const Slot& slot : old) {
            if (slot.number >= 0 && slot.number < count) {
                Place(slot);
                ++m_count;
            }
        }
    }

    // The hash the index places a name by.
    static uint32_t Hash(const char* name) { return static_cast<uint32_t>(Support_KeyedHash(name)); }

private:
    struct Slot {
        uint32_t hash = 0;
        int32_t number = -1;  // -1: empty
    };

    static constexpr size_t kFirstSlots = 64;

    size_t Mask() const { return m_slots.size() - 1; }

    void Place(const Slot& entry)
    {
        size_t i = entry.hash & Mask();
        while (m_slots[i].number >= 0)
            i = (i + 1) & Mask();
        m_slots[i] = entry;
    }

    void Resize(size_t slots)
    {
        std::vector<Slot> old;
        old.swap(m_slots);
        m_slots.assign(slots, Slot{});
        for (const Slot& slot : old) {
            if (slot.number >= 0)
                Place(slot);
        }
    }

    std::vector<Slot> m_slots;  // a power of two of them
    size_t m_count = 0;
};
