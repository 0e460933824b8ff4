// A table of particle records (types, or the parts of a system) whose ids are its slots: a record
// is in use or free, and a new record takes the lowest free slot, found without a scan of the
// table, else a slot appended.
#pragma once

#include <cstddef>
#include <vector>

#include "Support/Support_FreeSlots.h"

template <typename Record> class CParticleTable {
public:
    size_t size() const { return m_records.size(); }
    bool empty() const { return m_records.empty(); }
    Record& operator[](size_t slot) { return m_records[slot]; }
    const Record& operator[](size_t slot) const { return m_records[slot]; }
    auto begin() { return m_records.begin(); }
    auto end() { return m_records.end(); }
    auto begin() const { return m_records.begin(); }
    auto end() const { return m_records.end(); }

    // The lowest free slot, holding a new record (all defaults) in use.
    size_t Take()
    {
        const size_t slot = m_free.Take(m_records.size(), [this](size_t at) { return m_records[at].inUse != 1; });
        if (slot == m_records.size())
            m_records.emplace_back();
        m_records[slot] = Record{};
        m_records[slot].inUse = 1;
        return slot;
    }

    // Marks the record of a slot in use free.
    void Free(size_t slot)
    {
        if (slot >= m_records.size() || m_records[slot].inUse != 1)
            return;
        m_records[slot].inUse = 0;
        m_free.GiveBack(slot);
    }

    // Empties the table and frees its memory: ids start from 0 again.
    void Clear()
    {
        std::vector<Record>().swap(m_records);
        m_free.Clear();
    }

private:
    std::vector<Record> m_records;
    CLowestFreeSlots m_free;
};
