// The tile array: appending, finding and removing by id, positions across the holes, closing the
// holes and the depth sort.
#include "Room/Room_TileArray.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Positions are int32_t and id places uint32_t: the array holds fewer places than either counts.
constexpr size_t kMaxPlaces = INT32_MAX;

}  // namespace

RoomTile* CRoomTileArray::At(int32_t index)
{
    if (index < 0 || index >= m_live)
        return nullptr;
    if (static_cast<size_t>(m_live) == m_places.size())
        return &m_places[static_cast<size_t>(index)].tile;
    if (!m_ranksKept) {
        m_ranks.Build(m_places.size(), [this](size_t place) { return m_places[place].live; });
        m_ranksKept = true;
    }
    const size_t place = m_ranks.Select(static_cast<size_t>(index));
    return place < m_places.size() ? &m_places[place].tile : nullptr;
}

RoomTile* CRoomTileArray::Find(int32_t id)
{
    const auto found = m_ids.find(id);
    return found != m_ids.end() ? &m_places[found->second.place].tile : nullptr;
}

RoomTile* CRoomTileArray::Append(const RoomTile& tile)
{
    if (m_places.size() >= kMaxPlaces)
        return nullptr;
    m_places.push_back(Place{tile, true});
    ++m_live;
    if (m_ranksKept)
        m_ranks.Append(true);
    IndexId(static_cast<uint32_t>(m_places.size() - 1));
    return &m_places.back().tile;
}

bool CRoomTileArray::Remove(int32_t id)
{
    const auto found = m_ids.find(id);
    if (found == m_ids.end())
        return false;
    IdPlace& indexed = found->second;
    const uint32_t place = indexed.place;
    m_places[place].live = false;
    --m_live;
    if (m_ranksKept)
        m_ranks.Remove(place);
    if (--indexed.count == 0) {
        m_ids.erase(found);
    } else {
        // Another tile has the id: the next one in order is now the first.
        uint32_t next = place + 1;
        while (!m_places[next].live || m_places[next].tile.id != id)
            ++next;
        indexed.place = next;
    }
    // Closing the holes costs a pass over the places; once they outnumber the tiles, the removals
    // since the last pass have paid for it.
    if (m_places.size() - static_cast<size_t>(m_live) > static_cast<size_t>(m_live))
        Compact();
    return true;
}

void CRoomTileArray::Clear()
{
    std::vector<Place>().swap(m_places);
    std::unordered_map<int32_t, IdPlace>().swap(m_ids);
    m_live = 0;
    m_ranks.Clear();
    m_ranksKept = false;
}

void CRoomTileArray::SortByDepth()
{
    if (static_cast<size_t>(m_live) != m_places.size())
        Compact();
    const size_t count = m_places.size();
    size_t i = 1;
    while (i < count && !(m_places[i].tile.depth > m_places[i - 1].tile.depth))
        ++i;
    if (i >= count)
        return;
    // A NaN depth compares with nothing: the tiles between two of them sort on their own, which is
    // where an insertion sort that moves a tile only past shallower ones would leave them.
    const auto deeper = [](const Place& a, const Place& b) { return a.tile.depth > b.tile.depth; };
    auto from = m_places.begin();
    while (from != m_places.end()) {
        const auto to = std::find_if(from, m_places.end(), [](const Place& p) { return std::isnan(p.tile.depth); });
        std::stable_sort(from, to, deeper);
        from = to == m_places.end() ? to : to + 1;
    }
    IndexIds();
}

void CRoomTileArray::Compact()
{
    if (m_live == 0) {
        Clear();
        return;
    }
    std::erase_if(m_places, [](const Place& place) { return !place.live; });
    IndexIds();
}

void CRoomTileArray::IndexIds()
{
    m_ids.clear();
    for (size_t place = 0; place < m_places.size(); ++place)
        IndexId(static_cast<uint32_t>(place));
    m_ranks.Clear();
    m_ranksKept = false;
}

// Places are indexed in order, so the first place of an id stays the one recorded.
void CRoomTileArray::IndexId(uint32_t place)
{
    const auto [at, added] = m_ids.try_emplace(m_places[place].tile.id, IdPlace{place, 1});
    if (!added)
        ++at->second.count;
}
