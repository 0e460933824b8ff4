// The ds_map id table, shared by the main thread and the HTTP worker threads.
#include "Services/DsMapTable.h"

#include "Services/DataWorld.h"

#include <limits>

namespace {
// The table grows by this many entries when it is full.
constexpr size_t kGrowth = 16;
}  // namespace

// Takes no lock itself: the callers already hold m_lock, and locking a std::mutex twice on one
// thread is undefined.
bool CDsMapTable::InRange(int32_t index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_entries.size();
}

// Reuses the lowest free entry before growing. The reserved mark keeps a second thread from
// getting the same id before Store fills it: with 0 and 2 filled and 1 released, the first call
// answers 1 and the next 3.
int32_t CDsMapTable::NewIndex()
{
    std::lock_guard<std::mutex> hold(m_lock);
    for (size_t i = 0; i < m_entries.size(); ++i) {
        Entry& entry = m_entries[i];
        if (entry.map == nullptr && !entry.reserved) {
            entry.reserved = true;
            return static_cast<int32_t>(i);
        }
    }
    // Ids are int32_t, so a table that has used up that range answers -1.
    if (m_entries.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        return -1;
    if (m_entries.size() == m_entries.capacity())
        m_entries.reserve(m_entries.size() + kGrowth);
    m_entries.push_back(Entry{nullptr, true});
    return static_cast<int32_t>(m_entries.size() - 1);
}

// Succeeds once per reservation; afterwards the non-null map marks the entry as taken. On false
// the table has not kept the pointer.
bool CDsMapTable::Store(int32_t index, CDS_Map* map)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (map == nullptr || !InRange(index))
        return false;
    Entry& entry = m_entries[static_cast<size_t>(index)];
    if (!entry.reserved || entry.map != nullptr)
        return false;
    entry.map = map;
    entry.reserved = false;
    return true;
}

// Also nullptr for an id that is reserved but not yet filled.
CDS_Map* CDsMapTable::Get(int32_t index) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return InRange(index) ? m_entries[static_cast<size_t>(index)].map : nullptr;
}

// Deletes nothing: the caller receives the map. Releasing an unfilled reservation answers nullptr
// but still frees the id.
CDS_Map* CDsMapTable::Release(int32_t index)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (!InRange(index))
        return nullptr;
    Entry& entry = m_entries[static_cast<size_t>(index)];
    CDS_Map* map = entry.map;
    entry = Entry{};
    return map;
}

// Counts free and reserved entries too, so it bounds the ids and does not drop after Release.
int32_t CDsMapTable::Count() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return static_cast<int32_t>(m_entries.size());
}

CDsMapTable& Ds_MapTable()
{
    static CDsMapTable table;
    return table;
}

int32_t Ds_MapNewIndex()
{
    return Ds_MapTable().NewIndex();
}

bool Ds_MapStore(int32_t index, CDS_Map* map)
{
    return Ds_MapTable().Store(index, map);
}

CDS_Map* Ds_MapGet(int32_t index)
{
    return Ds_MapTable().Get(index);
}

CDS_Map* Ds_MapRelease(int32_t index)
{
    return Ds_MapTable().Release(index);
}

int32_t Ds_MapCount()
{
    return Ds_MapTable().Count();
}
