// The tile array of a room: adding, finding, removing, layer changes and the depth order.
#include <algorithm>
#include <cmath>

#include "Room/Room_Main.h"

namespace {

constexpr size_t kTileGrowth = 10;

// The area a tile covers, its edges in order whatever the sign of its size or scale.
struct TileArea {
    double left, top, right, bottom;
};

TileArea AreaOf(const RoomTile& tile)
{
    const double x0 = tile.x;
    const double y0 = tile.y;
    const double x1 = x0 + static_cast<double>(tile.width) * tile.xscale;
    const double y1 = y0 + static_cast<double>(tile.height) * tile.yscale;
    return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

// Right and bottom edges excluded.
bool HoldsHalfOpen(const RoomTile& tile, double x, double y)
{
    const TileArea a = AreaOf(tile);
    return x >= a.left && x < a.right && y >= a.top && y < a.bottom;
}

bool HoldsClosed(const RoomTile& tile, double x, double y)
{
    const TileArea a = AreaOf(tile);
    return x >= a.left && x <= a.right && y >= a.top && y <= a.bottom;
}

}  // namespace

void CGameRoom::ScrollBackgrounds()
{
    for (RoomBackground& background : backgrounds) {
        background.x += background.hspeed;
        background.y += background.vspeed;
    }
}

RoomTile* CGameRoom::GetTile(int32_t index)
{
    return index >= 0 && index < TileCount() ? &tiles[static_cast<size_t>(index)] : nullptr;
}

int32_t CGameRoom::AddTile(const RoomTile& tile)
{
    const int32_t id = Room_NextTileId();
    if (id < 0)
        return -1;
    if (tiles.size() == tiles.capacity())
        tiles.reserve(tiles.capacity() + kTileGrowth);
    tiles.push_back(tile);
    tiles.back().id = id;
    tileCache = TileCount() - 1;
    return tileCache;
}

int32_t CGameRoom::FindTile(int32_t id)
{
    if (const RoomTile* cached = GetTile(tileCache); cached != nullptr && cached->id == id)
        return tileCache;
    for (int32_t i = 0; i < TileCount(); ++i) {
        if (tiles[static_cast<size_t>(i)].id == id) {
            tileCache = i;
            return i;
        }
    }
    return -1;
}

int32_t CGameRoom::FindTileAt(int32_t x, int32_t y, bool foreground) const
{
    for (int32_t i = 0; i < TileCount(); ++i) {
        const RoomTile& tile = tiles[static_cast<size_t>(i)];
        if ((tile.depth < 0) == foreground && HoldsHalfOpen(tile, x, y))
            return i;
    }
    return -1;
}

int32_t CGameRoom::FindTileInLayer(float depth, float x, float y) const
{
    int32_t found = -1;
    float nearest = 0;
    for (int32_t i = 0; i < TileCount(); ++i) {
        const RoomTile& tile = tiles[static_cast<size_t>(i)];
        if (tile.depth != depth || !HoldsHalfOpen(tile, x, y))
            continue;
        const float dx = tile.x + static_cast<float>(tile.width) * tile.xscale / 2 - x;
        const float dy = tile.y + static_cast<float>(tile.height) * tile.yscale / 2 - y;
        const float distance = dx * dx + dy * dy;
        if (found < 0 || distance < nearest) {
            found = i;
            nearest = distance;
        }
    }
    return found;
}

namespace {

// Removes the tiles `remove` picks, keeping the others in order; an emptied array is freed.
template <typename Pick> void RemoveTiles(std::vector<RoomTile>& tiles, int32_t& cache, Pick remove)
{
    const auto end = std::remove_if(tiles.begin(), tiles.end(), remove);
    if (end == tiles.end())
        return;
    tiles.erase(end, tiles.end());
    if (tiles.empty())
        std::vector<RoomTile>().swap(tiles);
    if (cache >= static_cast<int32_t>(tiles.size()))
        cache = -1;
}

}  // namespace

void CGameRoom::DeleteTile(int32_t index)
{
    if (GetTile(index) == nullptr)
        return;
    tiles.erase(tiles.begin() + index);
    if (tiles.empty())
        std::vector<RoomTile>().swap(tiles);
    if (tileCache >= TileCount())
        tileCache = -1;
}

void CGameRoom::DeleteTilesAt(int32_t x, int32_t y, bool foreground)
{
    RemoveTiles(tiles, tileCache, [x, y, foreground](const RoomTile& tile) {
        const bool side = foreground ? tile.depth <= 0 : tile.depth >= 0;
        return side && HoldsClosed(tile, x, y);
    });
}

void CGameRoom::HideTileLayer(float depth)
{
    for (RoomTile& tile : tiles)
        if (tile.depth == depth)
            tile.visible = 0;
}

void CGameRoom::ShowTileLayer(float depth)
{
    for (RoomTile& tile : tiles)
        if (tile.depth == depth)
            tile.visible = 1;
}

void CGameRoom::ShiftTileLayer(float depth, float dx, float dy)
{
    for (RoomTile& tile : tiles) {
        if (tile.depth == depth) {
            tile.x += dx;
            tile.y += dy;
        }
    }
}

void CGameRoom::SetTileLayerDepth(float depth, float newDepth)
{
    for (RoomTile& tile : tiles)
        if (tile.depth == depth)
            tile.depth = newDepth;
}

void CGameRoom::DeleteTileLayer(float depth)
{
    RemoveTiles(tiles, tileCache, [depth](const RoomTile& tile) { return tile.depth == depth; });
}

void CGameRoom::DeleteTileLayerAt(float depth, float x, float y)
{
    RemoveTiles(tiles, tileCache,
                [depth, x, y](const RoomTile& tile) { return tile.depth == depth && HoldsHalfOpen(tile, x, y); });
}

void CGameRoom::ClearTiles()
{
    std::vector<RoomTile>().swap(tiles);
    tileCache = -1;
}

void CGameRoom::SortTiles()
{
    const size_t count = tiles.size();
    size_t i = 1;
    while (i < count && !(tiles[i].depth > tiles[i - 1].depth))
        ++i;
    if (i >= count)
        return;
    // Insertion sort: stable, and safe with depths that do not compare (NaN stays put).
    for (; i < count; ++i) {
        const RoomTile moving = tiles[i];
        size_t at = i;
        while (at > 0 && tiles[at - 1].depth < moving.depth) {
            tiles[at] = tiles[at - 1];
            --at;
        }
        tiles[at] = moving;
    }
}
