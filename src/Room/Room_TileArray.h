// The tiles of a room in their drawing order, with an index from tile id to place, so that adding
// a tile, finding one by id and removing one by id take constant time (amortised) however many
// tiles the room holds. Removing leaves a hole in the array; the holes are closed up when they come
// to outnumber the tiles, when the tiles are sorted, and when the last tile goes (which frees the
// array). Positions seen from outside count tiles only, as if the holes were never there: while
// there are holes, the tile at a position is found through a count of live places (built when a
// position is first asked for). Two tiles may share an id (a damaged data file or saved game): an
// id then finds the first of them in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Support/Support_LiveRanks.h"

struct RoomTile {
    float x = 0, y = 0;
    int32_t background = -1;
    int32_t left = 0, top = 0, width = 0, height = 0;
    float depth = 0;
    int32_t id = 0;
    float xscale = 1, yscale = 1;
    int32_t blend = 0xFFFFFF;
    float alpha = 1;
    uint8_t visible = 1;
};

class CRoomTileArray {
    struct Place {
        RoomTile tile;
        bool live = true;
    };

public:
    // Walks the tiles in order, stepping over the holes.
    template <typename PlaceT, typename TileT> class Walk {
    public:
        Walk(PlaceT* at, PlaceT* end) : m_at(at), m_end(end) { Skip(); }
        TileT& operator*() const { return m_at->tile; }
        TileT* operator->() const { return &m_at->tile; }
        Walk& operator++()
        {
            ++m_at;
            Skip();
            return *this;
        }
        bool operator==(const Walk& other) const { return m_at == other.m_at; }

    private:
        void Skip()
        {
            while (m_at != m_end && !m_at->live)
                ++m_at;
        }
        PlaceT* m_at;
        PlaceT* m_end;
    };
    using Iterator = Walk<Place, RoomTile>;
    using ConstIterator = Walk<const Place, const RoomTile>;

    int32_t Count() const { return m_live; }
    // Places the array has room for, holes included.
    size_t Capacity() const { return m_places.capacity(); }
    // The tile at a position (0 the first drawn), nullptr outside 0..Count() - 1.
    RoomTile* At(int32_t index);
    // The first tile with the id, nullptr when none.
    RoomTile* Find(int32_t id);
    // Appends a copy with the id it has; nullptr (nothing added) when the array cannot take more.
    RoomTile* Append(const RoomTile& tile);
    // Removes the first tile with the id; false when none has it.
    bool Remove(int32_t id);
    // Removes every tile `pick` says yes to; the others keep their order.
    template <typename Pick> void RemoveIf(Pick pick)
    {
        bool removed = false;
        for (Place& place : m_places) {
            if (place.live && pick(static_cast<const RoomTile&>(place.tile))) {
                place.live = false;
                --m_live;
                removed = true;
            }
        }
        if (removed)
            Compact();
    }
    // Empties the array and frees its memory.
    void Clear();
    // Puts the tiles in order of descending depth, equal depths keeping their order; a depth that
    // does not compare (NaN) stays where it is and no tile moves past it. An array in order already
    // keeps its places.
    void SortByDepth();

    Iterator begin() { return {m_places.data(), m_places.data() + m_places.size()}; }
    Iterator end() { return {m_places.data() + m_places.size(), m_places.data() + m_places.size()}; }
    ConstIterator begin() const { return {m_places.data(), m_places.data() + m_places.size()}; }
    ConstIterator end() const { return {m_places.data() + m_places.size(), m_places.data() + m_places.size()}; }

private:
    // Where the first tile of an id lies, and how many live tiles have the id.
    struct IdPlace {
        uint32_t place;
        uint32_t count;
    };

    // Closes the holes (freeing the array when no tile is left) and indexes the ids anew.
    void Compact();
    void IndexIds();
    void IndexId(uint32_t place);

    std::vector<Place> m_places;
    std::unordered_map<int32_t, IdPlace> m_ids;
    int32_t m_live = 0;
    CLiveRanks m_ranks;         // counts m_places while m_ranksKept
    bool m_ranksKept = false;
};
