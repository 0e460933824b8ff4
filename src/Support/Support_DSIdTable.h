// An id table of script containers of one kind: an id is an index into the table, a live entry
// holds the container. New ids take the first free entry, else a new one at the end, so ids are
// reused lowest first and never move. An index is reserved first and filled afterwards; a reserved
// entry is not free, so two threads reserving at the same time get different ids. Every change
// holds the table's lock; Get does not, since entries never move and an item is published whole,
// so the builtins' lookup of an id costs no lock. The table stores pointers only: destroying
// containers is its users' job.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <mutex>

#include "Support/Support_FreeSlots.h"
#include "Support/Support_StableSlots.h"

template <typename T> class CDsIdTable {
public:
    // Reserves an index; -1 when the table cannot grow.
    int32_t NewIndex()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        const size_t index = m_free.Take(m_size, [this](size_t slot) {
            const Entry& entry = m_entries.Make(slot);
            return entry.item.load(std::memory_order_relaxed) == nullptr && !entry.reserved;
        });
        if (index < m_size) {
            m_entries.Make(index).reserved = true;
            return static_cast<int32_t>(index);
        }
        if (m_size >= static_cast<size_t>(std::numeric_limits<int32_t>::max()))
            return -1;
        m_entries.Make(m_size).reserved = true;
        return static_cast<int32_t>(m_size++);
    }

    // Fills a reserved entry; false (nothing stored) for a null item or an entry not reserved.
    bool Store(int32_t index, T* item)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (item == nullptr || !InRange(index))
            return false;
        Entry& entry = m_entries.Make(static_cast<size_t>(index));
        if (!entry.reserved || entry.item.load(std::memory_order_relaxed) != nullptr)
            return false;
        entry.reserved = false;
        entry.item.store(item, std::memory_order_release);
        return true;
    }

    // The item of an id; nullptr outside the table, for an empty or a reserved entry. Entries past
    // the end are empty, so no bound is read.
    T* Get(int32_t index) const
    {
        if (index < 0)
            return nullptr;
        const Entry* entry = m_entries.Find(static_cast<size_t>(index));
        return entry != nullptr ? entry->item.load(std::memory_order_acquire) : nullptr;
    }

    // Empties the entry (dropping a reservation) and hands back the item it held (nullptr when none).
    T* Release(int32_t index)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (!InRange(index))
            return nullptr;
        Entry& entry = m_entries.Make(static_cast<size_t>(index));
        T* item = entry.item.exchange(nullptr, std::memory_order_acq_rel);
        if (item != nullptr || entry.reserved)
            m_free.GiveBack(static_cast<size_t>(index));
        entry.reserved = false;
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
        for (size_t index = 0; index < m_size; ++index) {
            Entry& entry = m_entries.Make(index);
            entry.item.store(nullptr, std::memory_order_relaxed);
            entry.reserved = false;
        }
        m_size = 0;
        m_free.Clear();
    }

    // Entries in use so far, empty ones included.
    int32_t Count() const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return static_cast<int32_t>(m_size);
    }

private:
    struct Entry {
        std::atomic<T*> item{nullptr};
        bool reserved = false;  // read and written under the lock only
    };

    bool InRange(int32_t index) const { return index >= 0 && static_cast<size_t>(index) < m_size; }

    mutable std::mutex m_lock;
    CStableSlots<Entry> m_entries;
    size_t m_size = 0;  // entries in use so far, empty ones included
    CLowestFreeSlots m_free;  // the empty entries below the end
};
