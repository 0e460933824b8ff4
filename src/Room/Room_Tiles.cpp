// The tiles of a room: adding, finding, removing, layer changes and the depth order.
#include <algorithm>

#include "Room/Room_Main.h"

namespace {

// The area a tile covers, its edges in order whatever the sign of its size or scale.
struct TileArea {
    double left, top, right, bottom;
};

TileArea AreaOf(const RoomTile& tile)
{
    // A negative scale or size puts the second corner before the first: x 100, width 32 and xscale
    // -1 give x1 68, and the min and max below turn that into left 68, right 100.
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
    // Two tiles side by side never both hold a point on their common edge, and a tile of zero
    // width or height holds none.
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
    return tiles.At(index);
}

RoomTile* CGameRoom::AddTile(const RoomTile& tile)
{
    RoomTile added = tile;
    // The id the caller filled in is overwritten. A negative new id adds nothing and gives
    // nullptr, as a full array does. The pointer returned leads into the array's storage, so a
    // later append, removal or sort can invalidate it.
    added.id = Room_NextTileId();
    return added.id >= 0 ? tiles.Append(added) : nullptr;
}

RoomTile* CGameRoom::FindTile(int32_t id)
{
    return tiles.Find(id);
}

const RoomTile* CGameRoom::FindTileAt(int32_t x, int32_t y, bool foreground) const
{
    for (const RoomTile& tile : tiles) {
        // Depth 0 counts as background here. Hidden tiles are found too, since visible is not
        // tested.
        if ((tile.depth < 0) == foreground && HoldsHalfOpen(tile, x, y))
            return &tile;
    }
    return nullptr;
}

const RoomTile* CGameRoom::FindTileInLayer(float depth, float x, float y) const
{
    const RoomTile* found = nullptr;
    float nearest = 0;
    for (const RoomTile& tile : tiles) {
        if (tile.depth != depth || !HoldsHalfOpen(tile, x, y))
            continue;
        // Distance runs from the point to the tile's centre: x 10, width 32 and xscale 2 put it at
        // 42. It stays squared, as only the comparison matters.
        const float dx = tile.x + static_cast<float>(tile.width) * tile.xscale / 2 - x;
        const float dy = tile.y + static_cast<float>(tile.height) * tile.yscale / 2 - y;
        const float distance = dx * dx + dy * dy;
        // The strict comparison lets the earlier tile win a tie.
        if (found == nullptr || distance < nearest) {
            found = &tile;
            nearest = distance;
        }
    }
    return found;
}

bool CGameRoom::DeleteTile(int32_t id)
{
    return tiles.Remove(id);
}

void CGameRoom::DeleteTilesAt(int32_t x, int32_t y, bool foreground)
{
    tiles.RemoveIf([x, y, foreground](const RoomTile& tile) {
        // Unlike in FindTileAt, a tile at depth 0 belongs to both sides, and points on the right
        // and bottom edges count.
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
    // Only the depth value changes; the tiles keep their places in the drawing order until
    // SortTiles runs. If newDepth is already in use, the two layers merge and later calls cannot
    // tell them apart.
    for (RoomTile& tile : tiles)
        if (tile.depth == depth)
            tile.depth = newDepth;
}

void CGameRoom::DeleteTileLayer(float depth)
{
    tiles.RemoveIf([depth](const RoomTile& tile) { return tile.depth == depth; });
}

void CGameRoom::DeleteTileLayerAt(float depth, float x, float y)
{
    tiles.RemoveIf([depth, x, y](const RoomTile& tile) { return tile.depth == depth && HoldsHalfOpen(tile, x, y); });
}

void CGameRoom::ClearTiles()
{
    tiles.Clear();
}

void CGameRoom::SortTiles()
{
    tiles.SortByDepth();
}
