// An id table of maps: an id is an index into the table, a live entry holds the map. New ids take
// the first free entry, else a new one at the end, so ids are reused lowest first and never move.
// An index is reserved first and filled afterwards; a reserved entry is not free, so two threads
// reserving at the same time get different ids. Every operation holds the table's lock.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

class CDS_Map;

class CDsMapTable {
public:
    // Reserves an index; -1 when the table cannot grow.
    int32_t NewIndex();
    // Fills a reserved entry; false (nothing stored) for a null map or an entry not reserved.
    bool Store(int32_t index, CDS_Map* map);
    // The map of an id; nullptr outside the table, for an empty or a reserved entry.
    CDS_Map* Get(int32_t index) const;
    // Empties the entry and hands back the map it held (nullptr when none).
    CDS_Map* Release(int32_t index);
    // Entries in use so far, empty ones included.
    int32_t Count() const;

private:
    struct Entry {
        CDS_Map* map = nullptr;
        bool reserved = false;
    };

    bool InRange(int32_t index) const;

    mutable std::mutex m_lock;
    std::vector<Entry> m_entries;
};

// The process-wide ds_map table behind Ds_MapNewIndex and its companions.
CDsMapTable& Ds_MapTable();
