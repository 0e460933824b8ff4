// The tile array of a room: ids, finding by point and by layer (edges and depth 0), removal in
// place, layer changes, the depth order, and the scrolling of backgrounds.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "Room/Room_Main.h"

namespace {

RoomTile Tile(float x, float y, int32_t width, int32_t height, float depth, float xscale = 1, float yscale = 1)
{
    RoomTile tile;
    tile.x = x;
    tile.y = y;
    tile.width = width;
    tile.height = height;
    tile.depth = depth;
    tile.xscale = xscale;
    tile.yscale = yscale;
    return tile;
}

class RoomTilesTest : public ::testing::Test {
protected:
    void SetUp() override { m_savedId = Room_GetLastTileId(); }
    void TearDown() override { Room_SetLastTileId(m_savedId); }

    std::vector<float> Depths() const
    {
        std::vector<float> depths;
        for (const RoomTile& tile : m_room.tiles)
            depths.push_back(tile.depth);
        return depths;
    }

    CGameRoom m_room;
    int32_t m_savedId = 0;
};

TEST_F(RoomTilesTest, AddGivesNewIdsAndGrowsByTen)
{
    Room_SetLastTileId(10000000);
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_EQ(m_room.AddTile(Tile(0, 0, 16, 16, 0)), i);
    EXPECT_EQ(m_room.tiles.capacity(), 10u);
    EXPECT_EQ(m_room.AddTile(Tile(0, 0, 16, 16, 0)), 10);
    EXPECT_EQ(m_room.tiles.capacity(), 20u);
    EXPECT_EQ(m_room.tiles[0].id, 10000001);
    EXPECT_EQ(m_room.tiles[10].id, 10000011);
    EXPECT_EQ(m_room.tileCache, 10);
    EXPECT_EQ(m_room.FindTile(10000005), 4);
    EXPECT_EQ(m_room.FindTile(10000005), 4);  // from the cache
    EXPECT_EQ(m_room.FindTile(5), -1);
}

TEST_F(RoomTilesTest, UsedUpIdsRefuseTheTile)
{
    Room_SetLastTileId(INT32_MAX - 1);
    EXPECT_EQ(m_room.AddTile(Tile(0, 0, 16, 16, 0)), 0);
    EXPECT_EQ(m_room.tiles[0].id, INT32_MAX);
    EXPECT_EQ(m_room.AddTile(Tile(0, 0, 16, 16, 0)), -1);
    EXPECT_EQ(m_room.TileCount(), 1);
    EXPECT_EQ(Room_GetLastTileId(), INT32_MAX);
    EXPECT_EQ(m_room.AddTileEntry(0, 0, 0, 16, 16, 0, 0, 0, 1, 1, 0xFFFFFFFF), -1);
    EXPECT_TRUE(m_room.Entry() == nullptr || m_room.Entry()->tiles.empty());
}

// One 16 by 16 tile at (0, 0) of a depth, asked at a point from either side.
TEST_F(RoomTilesTest, FindAndDeleteAtPointDifferAtDepthZeroAndEdges)
{
    struct Case {
        float depth;
        int32_t x, y;
        bool foreground;
        bool found;
        bool deleted;
    } const cases[] = {
        {0, 5, 5, false, true, true},    {0, 5, 5, true, false, true},   {-1, 5, 5, true, true, true},
        {-1, 5, 5, false, false, false}, {3, 5, 5, true, false, false},  {3, 16, 5, false, false, true},
        {3, 5, 16, false, false, true},  {3, 0, 0, false, true, true},   {3, 17, 5, false, false, false},
        {3, -1, 5, false, false, false}, {3, 15, 15, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth << " at " << c.x << "," << c.y << " fg "
                                        << c.foreground);
        CGameRoom room;
        room.AddTile(Tile(0, 0, 16, 16, c.depth));
        EXPECT_EQ(room.FindTileAt(c.x, c.y, c.foreground), c.found ? 0 : -1);
        room.DeleteTilesAt(c.x, c.y, c.foreground);
        EXPECT_EQ(room.TileCount(), c.deleted ? 0 : 1);
    }
}

TEST_F(RoomTilesTest, MirroredTileCoversItsArea)
{
    // Scale -1 and negative width both put the tile to the left of its x.
    m_room.AddTile(Tile(32, 0, 16, 16, 0, -1, 1));
    m_room.AddTile(Tile(64, 0, -16, 16, 0));
    EXPECT_EQ(m_room.FindTileAt(20, 5, false), 0);
    EXPECT_EQ(m_room.FindTileAt(32, 5, false), -1);
    EXPECT_EQ(m_room.FindTileAt(50, 5, false), 1);
    EXPECT_EQ(m_room.FindTileInLayer(0, 20, 5), 0);
    m_room.DeleteTilesAt(64, 16, false);
    EXPECT_EQ(m_room.TileCount(), 1);
}

TEST_F(RoomTilesTest, FindInLayerTakesNearestCentreFirstOfEqual)
{
    m_room.AddTile(Tile(0, 0, 32, 32, 5));  // centre (16, 16)
    m_room.AddTile(Tile(8, 8, 16, 16, 5));  // centre (16, 16): equal, later
    m_room.AddTile(Tile(10, 10, 4, 4, 5));  // centre (12, 12)
    m_room.AddTile(Tile(10, 10, 4, 4, 6));  // other layer
    EXPECT_EQ(m_room.FindTileInLayer(5, 16, 16), 0);
    EXPECT_EQ(m_room.FindTileInLayer(5, 12, 12), 2);
    EXPECT_EQ(m_room.FindTileInLayer(6, 12, 12), 3);
    EXPECT_EQ(m_room.FindTileInLayer(5, 32, 16), -1);
    EXPECT_EQ(m_room.FindTileInLayer(7, 12, 12), -1);
}

TEST_F(RoomTilesTest, RemovalKeepsOrderAndFreesAnEmptyArray)
{
    for (float depth : {1.f, 2.f, 1.f, 3.f, 1.f})
        m_room.AddTile(Tile(0, 0, 16, 16, depth));
    const int32_t lastId = m_room.tiles[4].id;
    m_room.DeleteTile(-1);
    m_room.DeleteTile(5);
    EXPECT_EQ(m_room.TileCount(), 5);
    m_room.DeleteTile(1);
    EXPECT_EQ(Depths(), (std::vector<float>{1, 1, 3, 1}));
    // The tile found last was the removed end: the cache must not reach past the array.
    EXPECT_EQ(m_room.FindTile(lastId), 3);
    m_room.DeleteTile(3);
    EXPECT_EQ(m_room.FindTile(lastId), -1);
    m_room.DeleteTileLayer(1);
    EXPECT_EQ(Depths(), (std::vector<float>{3}));
    m_room.DeleteTileLayerAt(3, 16, 5);  // right edge: outside
    EXPECT_EQ(m_room.TileCount(), 1);
    m_room.DeleteTileLayerAt(3, 15, 5);
    EXPECT_EQ(m_room.TileCount(), 0);
    EXPECT_EQ(m_room.tiles.capacity(), 0u);
}

TEST_F(RoomTilesTest, DeletingWhileSearchingEndsWithNoneLeft)
{
    for (int32_t i = 0; i < 25; ++i)
        m_room.AddTile(Tile(static_cast<float>(i % 3), 0, 16, 16, static_cast<float>(i % 2)));
    int32_t removed = 0;
    for (int32_t at; (at = m_room.FindTileAt(2, 2, false)) >= 0 && removed < 100; ++removed)
        m_room.DeleteTile(at);
    EXPECT_EQ(removed, 25);
    EXPECT_EQ(m_room.TileCount(), 0);
    EXPECT_EQ(m_room.GetTile(0), nullptr);
    EXPECT_EQ(m_room.FindTile(1), -1);
}

TEST_F(RoomTilesTest, LayerChangesTouchOnlyThatDepth)
{
    m_room.AddTile(Tile(0, 0, 16, 16, 10));
    m_room.AddTile(Tile(0, 0, 16, 16, 20));
    m_room.HideTileLayer(10);
    EXPECT_EQ(m_room.tiles[0].visible, 0);
    EXPECT_EQ(m_room.tiles[1].visible, 1);
    m_room.ShowTileLayer(10);
    EXPECT_EQ(m_room.tiles[0].visible, 1);
    m_room.ShiftTileLayer(20, 4, -2);
    EXPECT_EQ(m_room.tiles[1].x, 4);
    EXPECT_EQ(m_room.tiles[1].y, -2);
    EXPECT_EQ(m_room.tiles[0].x, 0);
    m_room.SetTileLayerDepth(20, 10);
    EXPECT_EQ(Depths(), (std::vector<float>{10, 10}));
    m_room.ClearTiles();
    EXPECT_EQ(m_room.TileCount(), 0);
    EXPECT_EQ(m_room.tileCache, -1);
}

TEST_F(RoomTilesTest, SortIsStableAndLeavesOrderedArraysAlone)
{
    struct Case {
        std::vector<float> depths;
        std::vector<float> sorted;
        std::vector<int32_t> order;  // the original positions, in the result
    } const cases[] = {
        {{5, 3, 3, 1}, {5, 3, 3, 1}, {0, 1, 2, 3}},
        {{1, 5, 1, 5}, {5, 5, 1, 1}, {1, 3, 0, 2}},
        {{-2, 0, 7}, {7, 0, -2}, {2, 1, 0}},
        {{}, {}, {}},
    };
    for (const Case& c : cases) {
        CGameRoom room;
        for (float depth : c.depths)
            room.AddTile(Tile(0, 0, 1, 1, depth));
        std::vector<int32_t> ids;
        for (const RoomTile& tile : room.tiles)
            ids.push_back(tile.id);
        room.SortTiles();
        ASSERT_EQ(room.TileCount(), static_cast<int32_t>(c.sorted.size()));
        for (size_t i = 0; i < c.sorted.size(); ++i) {
            EXPECT_EQ(room.tiles[i].depth, c.sorted[i]) << i;
            EXPECT_EQ(room.tiles[i].id, ids[static_cast<size_t>(c.order[i])]) << i;
        }
    }
    // Depths that do not compare neither crash nor lose tiles.
    CGameRoom room;
    for (float depth : {1.f, NAN, 3.f, NAN, 2.f})
        room.AddTile(Tile(0, 0, 1, 1, depth));
    room.SortTiles();
    EXPECT_EQ(room.TileCount(), 5);
}

TEST_F(RoomTilesTest, EveryBackgroundScrollsVisibleOrNot)
{
    m_room.backgrounds[0].visible = 1;
    m_room.backgrounds[0].hspeed = 2.5f;
    m_room.backgrounds[7].vspeed = -3;
    for (int32_t step = 0; step < 4; ++step)
        m_room.ScrollBackgrounds();
    EXPECT_FLOAT_EQ(m_room.backgrounds[0].x, 10);
    EXPECT_FLOAT_EQ(m_room.backgrounds[7].y, -12);
    EXPECT_FLOAT_EQ(m_room.backgrounds[3].x, 0);
    EXPECT_EQ(m_room.GetBackground(8), nullptr);
    EXPECT_EQ(m_room.GetView(-1), nullptr);
}

}  // namespace
