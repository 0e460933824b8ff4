// The tile builtins seen on the back buffer: a tile of the current room changed by each tile_set_*
// builtin and each layer builtin, then the room drawn.
#include "Function/GraphicsScriptTestSupport.h"

#include <memory>
#include <string>
#include <vector>

#include "Background/Background_Class.h"
#include "Background/Background_Table.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_Window.h"
#include "Room/Room_Draw.h"
#include "Room/Room_Main.h"
#include "Run/Run_State.h"
#include "Graphics/PixelColours.h"

namespace {

class TileBuiltins : public GraphicsScriptTest {
protected:
    void SetUp() override
    {
        GraphicsScriptTest::SetUp();
        if (!m_started)
            return;
        GR_Surface_FreeAll();
        GR_ApplicationSurface = GR_ApplicationSurfaceState{};
        GR_Window_ResetViewMappings();
        std::vector<std::unique_ptr<CGameRoom>> states;
        states.push_back(std::make_unique<CGameRoom>());
        states[0]->width = kSize;
        states[0]->height = kSize;
        states[0]->colour = 0;
        states[0]->showColour = 1;
        Run_ReplaceRoomStates(std::move(states), 0);
        const int32_t white = Background_AddEmpty();
        Background_Get(white)->CreateColour(16, 16, 0xFFFFFF, true);
        const int32_t blue = Background_AddEmpty();
        Background_Get(blue)->CreateColour(16, 16, 0xFF0000, true);  // 0xBBGGRR
        const std::string names = "white = " + std::to_string(white) + "; blue = " + std::to_string(blue) + ";";
        Draw(names.c_str());
    }
    void TearDown() override
    {
        if (m_started) {
            Run_FreeRoomStates();
            Background_FreeAll();
            GR_Surface_FreeAll();
            GR_ApplicationSurface = GR_ApplicationSurfaceState{};
            GR_Window_ResetViewMappings();
        }
        GraphicsScriptTest::TearDown();
    }
};

TEST_F(TileBuiltins, EachSetterAndLayerBuiltinShowsInTheDrawnRoom)
{
    // Source run after `t = tile_add(white, 0, 0, 16, 16, 8, 8, 0);` (a white 16 x 16 tile over
    // 8..24 on both axes, depth 0) and what the drawn room shows.
    const ScreenCase cases[] = {
        {"", {{16, 16, kRgbWhite}, {8, 8, kRgbWhite}, {24, 24, kRgbBlack}, {40, 40, kRgbBlack}}},
        {"tile_set_position(t, 32, 30);", {{16, 16, kRgbBlack}, {40, 38, kRgbWhite}, {33, 29, kRgbBlack}}},
        {"tile_set_region(t, 0, 0, 8, 4);", {{12, 10, kRgbWhite}, {12, 12, kRgbBlack}, {16, 10, kRgbBlack}}},
        {"tile_set_background(t, blue);", {{16, 16, kRgbBlue}}},
        {"tile_set_background(t, 99);", {{16, 16, kRgbBlack}}},  // names no background: not drawn
        {"tile_set_visible(t, false);", {{16, 16, kRgbBlack}}},
        {"tile_set_visible(t, false); tile_set_visible(t, true);", {{16, 16, kRgbWhite}}},
        {"tile_set_scale(t, 2, 0.5);", {{38, 14, kRgbWhite}, {38, 17, kRgbBlack}, {41, 10, kRgbBlack}}},
        {"tile_set_blend(t, 16711680);", {{16, 16, kRgbBlue}}},
        {"tile_set_depth(t, 50); tile_layer_hide(50);", {{16, 16, kRgbBlack}}},
        {"tile_layer_hide(0);", {{16, 16, kRgbBlack}}},
        {"tile_layer_hide(0); tile_layer_show(0);", {{16, 16, kRgbWhite}}},
        {"tile_layer_shift(0, 16, -8);", {{16, 16, kRgbBlack}, {32, 8, kRgbWhite}}},
        {"tile_layer_depth(0, 7); tile_layer_hide(7);", {{16, 16, kRgbBlack}}},
        {"tile_layer_delete(0);", {{16, 16, kRgbBlack}}},
        {"tile_layer_delete_at(0, 16, 16);", {{16, 16, kRgbBlack}}},
        {"tile_layer_delete_at(0, 40, 40);", {{16, 16, kRgbWhite}}},  // nothing there
        {"tile_delete(t);", {{16, 16, kRgbBlack}}},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.source);
        Run_CurrentRoom()->ClearTiles();
        Draw((std::string("t = tile_add(white, 0, 0, 16, 16, 8, 8, 0); ") + c.source).c_str());
        EXPECT_EQ(TakeError(), "");
        Room_Draw();
        ExpectProbes(c.probes, 2);
    }
}

// Ids, positions and counts as scripts read them while tiles are deleted and added: a deleted id
// is gone and not given again, positions close up, a new tile comes last with the next id, and the
// drawn room shows the tiles deepest first.
TEST_F(TileBuiltins, IdsAndPositionsHoldThroughDeletesAndAdds)
{
    Draw("a = tile_add(white, 0, 0, 16, 16, 0, 0, 10); b = tile_add(blue, 0, 0, 16, 16, 0, 0, 5);"
         "c = tile_add(white, 0, 0, 16, 16, 32, 0, 20); tile_delete(b);"
         "d = tile_add(blue, 0, 0, 16, 16, 8, 8, 15);"
         "n = tile_get_count(); p0 = tile_get_id(0); p1 = tile_get_id(1); p2 = tile_get_id(2); p3 = tile_get_id(3);"
         "gone = tile_exists(b); kept = tile_exists(d); at = tile_find(40, 5, false); ids = tile_get_ids();"
         "i0 = ids[0]; i2 = ids[2];");
    EXPECT_EQ(TakeError(), "");
    const double a = WorldReal(m_self, "a");
    EXPECT_EQ(WorldReal(m_self, "b"), a + 1);
    EXPECT_EQ(WorldReal(m_self, "c"), a + 2);
    EXPECT_EQ(WorldReal(m_self, "d"), a + 3);
    EXPECT_EQ(WorldReal(m_self, "n"), 3);
    EXPECT_EQ(WorldReal(m_self, "p0"), a);
    EXPECT_EQ(WorldReal(m_self, "p1"), a + 2);
    EXPECT_EQ(WorldReal(m_self, "p2"), a + 3);
    EXPECT_EQ(WorldReal(m_self, "p3"), -1);
    EXPECT_EQ(WorldReal(m_self, "gone"), 0);
    EXPECT_EQ(WorldReal(m_self, "kept"), 1);
    EXPECT_EQ(WorldReal(m_self, "at"), a + 2);
    EXPECT_EQ(WorldReal(m_self, "i0"), a);
    EXPECT_EQ(WorldReal(m_self, "i2"), a + 3);
    // Deepest first: the white tile (10) over the blue one (15) where they overlap.
    Room_Draw();
    ExpectProbes({{4, 4, kRgbWhite}, {12, 12, kRgbWhite}, {20, 20, kRgbBlue}, {40, 4, kRgbWhite}}, 2);
    Draw("p0 = tile_get_id(0); p1 = tile_get_id(1); p2 = tile_get_id(2);");
    EXPECT_EQ(WorldReal(m_self, "p0"), a + 2);
    EXPECT_EQ(WorldReal(m_self, "p1"), a + 3);
    EXPECT_EQ(WorldReal(m_self, "p2"), a);
    Draw("tile_delete(b);");
    EXPECT_NE(TakeError().find("Tile does not exist."), std::string::npos);
    EXPECT_EQ(Run_CurrentRoom()->TileCount(), 3);
}

// Tile ids count on from 10,000,000, past 2^24 (16,777,216) in a long game: each id still names its
// own tile, and deleting one leaves its neighbours.
TEST_F(TileBuiltins, IdsPastFloatPrecisionNameTheirOwnTile)
{
    const int32_t savedId = Room_GetLastTileId();
    Room_SetLastTileId(20000000);
    Draw("a = tile_add(white, 0, 0, 16, 16, 1, 0, 0); b = tile_add(white, 0, 0, 16, 16, 2, 0, 0);"
         "c = tile_add(white, 0, 0, 16, 16, 3, 0, 0); xa = tile_get_x(a); xb = tile_get_x(b); xc = tile_get_x(c);"
         "tile_set_alpha(a, 0.5); tile_delete(b); ea = tile_exists(a); eb = tile_exists(b); ec = tile_exists(c);");
    Room_SetLastTileId(savedId);
    EXPECT_EQ(TakeError(), "");
    EXPECT_EQ(WorldReal(m_self, "a"), 20000001);
    for (const char* name : {"xa", "xb", "xc"})
        EXPECT_EQ(WorldReal(m_self, name), name[1] - 'a' + 1) << name;
    EXPECT_EQ(WorldReal(m_self, "ea"), 1);
    EXPECT_EQ(WorldReal(m_self, "eb"), 0);
    EXPECT_EQ(WorldReal(m_self, "ec"), 1);
    EXPECT_EQ(Run_CurrentRoom()->FindTile(20000001)->alpha, 0.5f);
    EXPECT_EQ(Run_CurrentRoom()->FindTile(20000003)->alpha, 1.0f);
}

TEST_F(TileBuiltins, AlphaBlendsTheTileOverTheRoom)
{
    Draw("t = tile_add(white, 0, 0, 16, 16, 8, 8, 0); tile_set_alpha(t, 0.5);");
    Room_Draw();
    EXPECT_TRUE(NearPixel(Pixel(16, 16), 0x808080, 3, false));
}

}  // namespace
