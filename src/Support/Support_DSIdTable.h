// An id table of script containers of one kind: an id is an index into the table, a live entry
// holds the container. New ids take the first free entry, else a new one at the end, so ids are
// reused lowest first and never move. An index is reserved first and filled afterwards; a reserved
// entry is not free, so two threads reserving at the same time get different ids. Every operation
// holds the table's lock. The table stores pointers only: destroying containers is its users' job.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <mutex>
#include <vector>

#include "Support/Support_FreeSlots.h"

template <typename T> class CDsIdTable {
public:
    // Reserves an index; -1 when the table cannot grow.
    int32_t NewIndex()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        const size_t index = m_free.Take(m_entries.size(), [this](size_t slot) {
            return m_entries[slot].item == nullptr && !m_entries[slot].reserved;
        });
        if (index < m_entries.size()) {
            m_entries[index].reserved = true;
            return static_cast<int32_t>(index);
        }
        if (m_entries.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max()))
            return -1;
        m_entries.push_back(Entry{nullptr, true});
        return static_cast<int32_t>(m_entries.size() - 1);
    }

    // Fills a reserved entry; false (nothing stored) for a null item or an entry not reserved.
    bool Store(int32_t index, T* item)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (item == nullptr || !InRange(index))
            return false;
        Entry& entry = m_entries[static_cast<size_t>(index)];
        if (!entry.reserved || entry.item != nullptr)
            return false;
        entry.item = item;
        entry.reserved = false;
        return true;
    }

    // The item of an id; nullptr outside the table, for an empty or a reserved entry.
    T* Get(int32_t index) const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return InRange(index) ? m_entries[static_cast<size_t>(index)].item : nullptr;
    }

    // Empties the entry (dropping a reservation) and hands back the item it held (nullptr when none).
    T* Release(int32_t index)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (!InRange(index))
            return nullptr;
        Entry& entry = m_entries[static_cast<size_t>(index)];
        T* item = entry.item;
        if (item != nullptr || entry.reserved)
            m_free.GiveBack(static_cast<size_t>(index));
        entry = Entry{};
        return item;
    }

    // Empties every entry, lowest id first, handing each item held to `destroy` once its entry is
    // empty (an item that destroys others through the table finds them or finds them gone), then
    // forgets the entries: ids start from 0 again.
    template <typename Destroy> void DestroyAll(Destroy destroy)
    {
        for (int32_t index = 0; index < Count(); ++index) {
            if (T* item = Release(index))
                destroy(item);
        }
        std::lock_guard<std::mutex> hold(m_lock);
        m_entries.clear();
        m_free.Clear();
    }

    // Entries in use so far, empty ones included.
    int32_t Count() const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return static_cast<int32_t>(m_entries.size());
    }

private:
    struct Entry {
        T* item = nullptr;
        bool reserved = false;
    };

    bool InRange(int32_t index) const { return index >= 0 && static_cast<size_t>(index) < m_entries.size(); }

    mutable std::mutex m_lock;
    std::vector<Entry> m_entries;
    CLowestFreeSlots m_free;  // the empty entries below the end
};
