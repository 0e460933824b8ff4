// The tile array of a room: ids, finding by point and by layer (edges and depth 0), removal in
// place, layer changes, the depth order, and the scrolling of backgrounds.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "Base/Base_CommandLineOptions.h"
#include "Code/Code_Error.h"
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

TEST_F(RoomTilesTest, AddGivesNewIdsAndFindsThemById)
{
    Room_SetLastTileId(10000000);
    for (int32_t i = 0; i < 11; ++i) {
        const RoomTile* added = m_room.AddTile(Tile(static_cast<float>(i), 0, 16, 16, 0));
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added, m_room.GetTile(i));
    }
    EXPECT_EQ(m_room.GetTile(0)->id, 10000001);
    EXPECT_EQ(m_room.GetTile(10)->id, 10000011);
    ASSERT_NE(m_room.FindTile(10000005), nullptr);
    EXPECT_EQ(m_room.FindTile(10000005), m_room.GetTile(4));
    EXPECT_EQ(m_room.FindTile(10000005)->x, 4);
    EXPECT_EQ(m_room.FindTile(5), nullptr);
    EXPECT_EQ(m_room.GetTile(11), nullptr);
    EXPECT_EQ(m_room.GetTile(-1), nullptr);
}

// Every growth of the array at least half again its size: adding n tiles copies O(n) tiles.
TEST_F(RoomTilesTest, TheArrayGrowsGeometrically)
{
    size_t capacity = m_room.tiles.Capacity();
    int32_t growths = 0;
    for (int32_t i = 0; i < 5000; ++i) {
        m_room.AddTile(Tile(0, 0, 16, 16, 0));
        const size_t now = m_room.tiles.Capacity();
        if (now != capacity) {
            EXPECT_GE(now, capacity + capacity / 2) << "after " << i + 1 << " tiles";
            capacity = now;
            ++growths;
        }
    }
    EXPECT_LE(growths, 25);
}

// The last id is given without a word; past it each tile is refused with a run-time error that
// does not end the game.
TEST_F(RoomTilesTest, UsedUpIdsRefuseTheTile)
{
    const uint8_t showErrors = g_Options.showErrors;
    g_Options.showErrors = 0;
    Error_ResetState();
    const auto refusal = [] {
        const std::string shown = Error_Occurred() ? Error_GetLastShown() : "";
        const bool told = shown.find("Tile ids are used up: no more tiles can be added.") != std::string::npos;
        const bool ended = Error_IsQuitting();
        Error_ResetState();
        return told && !ended;
    };
    testing::internal::CaptureStdout();
    Room_SetLastTileId(INT32_MAX - 1);
    ASSERT_NE(m_room.AddTile(Tile(0, 0, 16, 16, 0)), nullptr);
    EXPECT_EQ(m_room.GetTile(0)->id, INT32_MAX);
    EXPECT_FALSE(Error_Occurred());
    EXPECT_EQ(m_room.AddTile(Tile(0, 0, 16, 16, 0)), nullptr);
    EXPECT_TRUE(refusal());
    EXPECT_EQ(m_room.TileCount(), 1);
    EXPECT_EQ(Room_GetLastTileId(), INT32_MAX);
    EXPECT_EQ(m_room.AddTileEntry(0, 0, 0, 16, 16, 0, 0, 0, 1, 1, 0xFFFFFFFF), -1);
    EXPECT_TRUE(refusal());
    EXPECT_TRUE(m_room.Entry() == nullptr || m_room.Entry()->tiles.empty());
    testing::internal::GetCapturedStdout();
    g_Options.showErrors = showErrors;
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
        EXPECT_EQ(room.FindTileAt(c.x, c.y, c.foreground), c.found ? room.GetTile(0) : nullptr);
        room.DeleteTilesAt(c.x, c.y, c.foreground);
        EXPECT_EQ(room.TileCount(), c.deleted ? 0 : 1);
    }
}

TEST_F(RoomTilesTest, MirroredTileCoversItsArea)
{
    // Scale -1 and negative width both put the tile to the left of its x.
    m_room.AddTile(Tile(32, 0, 16, 16, 0, -1, 1));
    m_room.AddTile(Tile(64, 0, -16, 16, 0));
    EXPECT_EQ(m_room.FindTileAt(20, 5, false), m_room.GetTile(0));
    EXPECT_EQ(m_room.FindTileAt(32, 5, false), nullptr);
    EXPECT_EQ(m_room.FindTileAt(50, 5, false), m_room.GetTile(1));
    EXPECT_EQ(m_room.FindTileInLayer(0, 20, 5), m_room.GetTile(0));
    m_room.DeleteTilesAt(64, 16, false);
    EXPECT_EQ(m_room.TileCount(), 1);
}

TEST_F(RoomTilesTest, FindInLayerTakesNearestCentreFirstOfEqual)
{
    m_room.AddTile(Tile(0, 0, 32, 32, 5));  // centre (16, 16)
    m_room.AddTile(Tile(8, 8, 16, 16, 5));  // centre (16, 16): equal, later
    m_room.AddTile(Tile(10, 10, 4, 4, 5));  // centre (12, 12)
    m_room.AddTile(Tile(10, 10, 4, 4, 6));  // other layer
    EXPECT_EQ(m_room.FindTileInLayer(5, 16, 16), m_room.GetTile(0));
    EXPECT_EQ(m_room.FindTileInLayer(5, 12, 12), m_room.GetTile(2));
    EXPECT_EQ(m_room.FindTileInLayer(6, 12, 12), m_room.GetTile(3));
    EXPECT_EQ(m_room.FindTileInLayer(5, 32, 16), nullptr);
    EXPECT_EQ(m_room.FindTileInLayer(7, 12, 12), nullptr);
}

TEST_F(RoomTilesTest, RemovalKeepsOrderAndFreesAnEmptyArray)
{
    for (float depth : {1.f, 2.f, 1.f, 3.f, 1.f})
        m_room.AddTile(Tile(0, 0, 16, 16, depth));
    const int32_t lastId = m_room.GetTile(4)->id;
    EXPECT_FALSE(m_room.DeleteTile(-1));
    EXPECT_FALSE(m_room.DeleteTile(lastId + 1));
    EXPECT_EQ(m_room.TileCount(), 5);
    EXPECT_TRUE(m_room.DeleteTile(m_room.GetTile(1)->id));
    EXPECT_EQ(Depths(), (std::vector<float>{1, 1, 3, 1}));
    EXPECT_EQ(m_room.FindTile(lastId), m_room.GetTile(3));
    EXPECT_TRUE(m_room.DeleteTile(lastId));
    EXPECT_EQ(m_room.FindTile(lastId), nullptr);
    EXPECT_FALSE(m_room.DeleteTile(lastId));
    m_room.DeleteTileLayer(1);
    EXPECT_EQ(Depths(), (std::vector<float>{3}));
    m_room.DeleteTileLayerAt(3, 16, 5);  // right edge: outside
    EXPECT_EQ(m_room.TileCount(), 1);
    m_room.DeleteTileLayerAt(3, 15, 5);
    EXPECT_EQ(m_room.TileCount(), 0);
    EXPECT_EQ(m_room.tiles.Capacity(), 0u);
}

TEST_F(RoomTilesTest, DeletingWhileSearchingEndsWithNoneLeft)
{
    for (int32_t i = 0; i < 25; ++i)
        m_room.AddTile(Tile(static_cast<float>(i % 3), 0, 16, 16, static_cast<float>(i % 2)));
    int32_t removed = 0;
    for (const RoomTile* at; (at = m_room.FindTileAt(2, 2, false)) != nullptr && removed < 100; ++removed)
        m_room.DeleteTile(at->id);
    EXPECT_EQ(removed, 25);
    EXPECT_EQ(m_room.TileCount(), 0);
    EXPECT_EQ(m_room.GetTile(0), nullptr);
    EXPECT_EQ(m_room.FindTile(1), nullptr);
}

TEST_F(RoomTilesTest, LayerChangesTouchOnlyThatDepth)
{
    m_room.AddTile(Tile(0, 0, 16, 16, 10));
    m_room.AddTile(Tile(0, 0, 16, 16, 20));
    m_room.HideTileLayer(10);
    EXPECT_EQ(m_room.GetTile(0)->visible, 0);
    EXPECT_EQ(m_room.GetTile(1)->visible, 1);
    m_room.ShowTileLayer(10);
    EXPECT_EQ(m_room.GetTile(0)->visible, 1);
    m_room.ShiftTileLayer(20, 4, -2);
    EXPECT_EQ(m_room.GetTile(1)->x, 4);
    EXPECT_EQ(m_room.GetTile(1)->y, -2);
    EXPECT_EQ(m_room.GetTile(0)->x, 0);
    m_room.SetTileLayerDepth(20, 10);
    EXPECT_EQ(Depths(), (std::vector<float>{10, 10}));
    m_room.ClearTiles();
    EXPECT_EQ(m_room.TileCount(), 0);
    EXPECT_EQ(m_room.tiles.Capacity(), 0u);
}

TEST_F(RoomTilesTest, SortIsStableAndLeavesOrderedArraysAlone)
{
    struct Case {
        std::vector<float> depths;
        std::vector<int32_t> order;  // the original positions, in the result
    } const cases[] = {
        {{5, 3, 3, 1}, {0, 1, 2, 3}},
        {{1, 5, 1, 5}, {1, 3, 0, 2}},
        {{-2, 0, 7}, {2, 1, 0}},
        {{}, {}},
        // A depth that does not compare stays put, and no tile moves past it.
        {{1, NAN, 3, NAN, 2, 5}, {0, 1, 2, 3, 5, 4}},
        {{1, 3, NAN, 0, 4}, {1, 0, 2, 4, 3}},
        {{NAN, 2, 1}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depths.size() << " depths from " << (c.depths.empty() ? 0 : c.depths[0]));
        CGameRoom room;
        for (float depth : c.depths)
            room.AddTile(Tile(0, 0, 1, 1, depth));
        std::vector<int32_t> ids;
        for (const RoomTile& tile : room.tiles)
            ids.push_back(tile.id);
        room.SortTiles();
        ASSERT_EQ(room.TileCount(), static_cast<int32_t>(c.order.size()));
        for (size_t i = 0; i < c.order.size(); ++i) {
            const RoomTile* tile = room.GetTile(static_cast<int32_t>(i));
            EXPECT_EQ(tile->id, ids[static_cast<size_t>(c.order[i])]) << i;
            EXPECT_EQ(room.FindTile(tile->id), tile) << i;
        }
    }
}

// Tiles 1..n with x = id, removed in an order that mixes ends and middle while positions are read
// in between and tiles are added after: positions always count the tiles left, in the order they
// were added, and every id finds its own tile, through the closing of the holes and after it.
TEST_F(RoomTilesTest, RemovalsInMixedOrderKeepPositionsAndIds)
{
    Room_SetLastTileId(0);
    constexpr int32_t kTiles = 300;
    for (int32_t i = 1; i <= kTiles; ++i)
        m_room.AddTile(Tile(static_cast<float>(i), 0, 16, 16, 0));
    std::vector<int32_t> removals;
    for (int32_t id = kTiles; id >= 1; id -= 3)
        removals.push_back(id);  // from the end, every third
    for (int32_t id = 2; id <= kTiles; id += 6)
        removals.push_back(id);  // from the start
    for (int32_t id = 1; id <= kTiles; id += 2)
        removals.push_back(id);  // odd ids, some already gone
    std::vector<bool> present(kTiles + 1, true);
    auto expectAll = [&](const char* when) {
        SCOPED_TRACE(when);
        int32_t position = 0;
        for (int32_t id = 1; id <= kTiles; ++id) {
            const RoomTile* found = m_room.FindTile(id);
            ASSERT_EQ(found != nullptr, present[static_cast<size_t>(id)]) << id;
            if (found == nullptr)
                continue;
            EXPECT_EQ(found->x, static_cast<float>(id));
            ASSERT_EQ(m_room.GetTile(position), found) << "position " << position;
            ++position;
        }
        EXPECT_EQ(m_room.TileCount(), position);
        EXPECT_EQ(m_room.GetTile(position), nullptr);
    };
    for (size_t i = 0; i < removals.size(); ++i) {
        const int32_t id = removals[i];
        EXPECT_EQ(m_room.DeleteTile(id), present[static_cast<size_t>(id)]) << id;
        present[static_cast<size_t>(id)] = false;
        if (i % 17 == 0)
            expectAll("while removing");
    }
    expectAll("after removing");
    // New tiles go after the others, with the next ids, and are found among the holes' neighbours.
    const int32_t before = m_room.TileCount();
    for (int32_t i = 0; i < 5; ++i) {
        const RoomTile* added = m_room.AddTile(Tile(-1, 0, 16, 16, 0));
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->id, kTiles + 1 + i);
        EXPECT_EQ(m_room.GetTile(before + i), added);
        EXPECT_EQ(m_room.FindTile(kTiles + 1 + i), added);
    }
    EXPECT_TRUE(m_room.DeleteTile(kTiles + 3));
    EXPECT_EQ(m_room.GetTile(before + 2)->id, kTiles + 4);
    EXPECT_EQ(m_room.TileCount(), before + 4);
}

// A damaged data file or saved game can give two tiles one id: the id finds the first of them, and
// once that is removed, the next.
TEST_F(RoomTilesTest, ASharedIdFindsTheFirstTileThatHasIt)
{
    for (float x : {1.f, 2.f, 3.f}) {
        RoomTile tile = Tile(x, 0, 16, 16, 0);
        tile.id = 7;
        m_room.tiles.Append(tile);
        tile.id = 8;
        m_room.tiles.Append(tile);
    }
    for (float x : {1.f, 2.f, 3.f}) {
        ASSERT_NE(m_room.FindTile(7), nullptr);
        EXPECT_EQ(m_room.FindTile(7)->x, x);
        EXPECT_TRUE(m_room.DeleteTile(7));
    }
    EXPECT_EQ(m_room.FindTile(7), nullptr);
    EXPECT_FALSE(m_room.DeleteTile(7));
    ASSERT_EQ(m_room.TileCount(), 3);
    m_room.SetTileLayerDepth(0, 4);
    m_room.SortTiles();
    EXPECT_EQ(m_room.FindTile(8)->x, 1);
    m_room.DeleteTileLayerAt(4, 1.5f, 1);
    EXPECT_EQ(m_room.FindTile(8)->x, 2);
}

// A copy of a room with holes in its tiles has the same tiles and finds its own.
TEST_F(RoomTilesTest, ARoomCopyHasItsOwnTiles)
{
    Room_SetLastTileId(0);
    for (int32_t i = 1; i <= 6; ++i)
        m_room.AddTile(Tile(static_cast<float>(i), 0, 16, 16, 0));
    m_room.DeleteTile(2);
    m_room.DeleteTile(5);
    ASSERT_NE(m_room.GetTile(1), nullptr);  // positions read while the holes are there
    CGameRoom copy;
    copy.Assign(&m_room, false);
    ASSERT_EQ(copy.TileCount(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        const RoomTile* tile = copy.GetTile(i);
        EXPECT_EQ(tile->id, m_room.GetTile(i)->id);
        EXPECT_EQ(copy.FindTile(tile->id), tile);
        EXPECT_NE(tile, m_room.GetTile(i));
    }
    copy.DeleteTile(1);
    EXPECT_EQ(copy.TileCount(), 3);
    EXPECT_EQ(m_room.TileCount(), 4);
    EXPECT_NE(m_room.FindTile(1), nullptr);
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
